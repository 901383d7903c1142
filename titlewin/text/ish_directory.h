#pragma once
// The target directory of the ISH restore as the setting ISHdir holds it.
#include <string>

namespace miruka {

// A value whose last part has a "." in it names a file (OUT.TXT): only its directory
// part, up to and including the last "/", is kept, unless the value is a directory
// that exists. A "." further up ("/home/u/my.files/ish") leaves the value whole. The
// result always ends with "/".
std::string IshRestoreDirectory(const std::string& ishDir);

// The command line handed to the outside ISH library: "%s /q /f=%s" with the
// temporary file and the directory.
std::string IshLibraryCommandLine(const std::string& tempFile, const std::string& directory);

}  // namespace miruka
