#include "titlewin/text/ish_directory.h"

#include <sys/stat.h>

#include "store/text_utils.h"

namespace miruka {

namespace {

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string IshRestoreDirectory(const std::string& ishDir)
{
    const std::string directory = DirectoryOf(ishDir);
    const bool namesFile = ishDir.find('.', directory.size()) != std::string::npos && !IsDirectory(ishDir);
    std::string dir = namesFile ? directory : ishDir;
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string IshLibraryCommandLine(const std::string& tempFile, const std::string& directory)
{
    return tempFile + " /q /f=" + directory;
}

}  // namespace miruka
