#pragma once
// When two file names name the same file: the same file-system object when both
// exist, else the same absolute, normalised path.
#include <string>

namespace miruka {

// "/a/./b//c/../d" -> "/a/b/d"; a relative path is taken from the current directory.
std::string NormalisedPath(const std::string& path);

bool SameFile(const std::string& a, const std::string& b);

bool IsOrdinaryFile(const std::string& path);

}  // namespace miruka
