#include "titlewin/text/ish_directory.h"

#include "store/text_utils.h"

namespace miruka {

std::string IshRestoreDirectory(const std::string& ishDir)
{
    std::string dir = ishDir.find('.') != std::string::npos ? DirectoryOf(ishDir) : ishDir;
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string IshLibraryCommandLine(const std::string& tempFile, const std::string& directory)
{
    return tempFile + " /q /f=" + directory;
}

}  // namespace miruka
