#pragma once
// The program's own directories and its private temporary files. What a path names and
// what the file system says about it is in store/file_facts.h.
#include <string>

namespace miruka::platform {

// $MIRUKA_HOME, else ~/.local/share/miruka/; created when missing; ends with "/".
std::string ProgramDirectory();
// $MIRUKA_HOME, else ~/<belowHome>/; created when missing; ends with "/".
std::string UserDirectory(const std::string& belowHome);

// Creates a new file exclusively with user-only permissions in `directory` (P when
// empty); returns its path, or "" on failure. The file is left closed and empty.
std::string CreatePrivateTemp(const std::string& directory, const std::string& prefix);

}  // namespace miruka::platform
