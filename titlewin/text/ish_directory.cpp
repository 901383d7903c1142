/*
 * Turns the ISHdir setting into a directory to restore into and builds the command line from it.
 */
#include "titlewin/text/ish_directory.h"

#include "store/file_facts.h"

namespace miruka {

std::string IshRestoreDirectory(const std::string& ishDir)
{
    const std::string directory = DirectoryOf(ishDir);
    // The search starts behind the directory part, so a "." further up does not count.
    const bool namesFile = ishDir.find('.', directory.size()) != std::string::npos && !DirectoryExists(ishDir);
    std::string dir = namesFile ? directory : ishDir;
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string IshLibraryCommandLine(const std::string& tempFile, const std::string& directory)
{
    return tempFile + " /q /f=" + directory;
}

}  // namespace miruka
