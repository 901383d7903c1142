#include "store/text_utils.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace miruka {

int64_t FileSize(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_size;
}

int64_t FreeSpace(const std::string& path)
{
    std::string p = path.empty() ? "." : path;
    struct statvfs vfs;
    if (statvfs(p.c_str(), &vfs) != 0) {
        const std::string::size_type slash = p.rfind('/');
        p = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
        if (statvfs(p.c_str(), &vfs) != 0) return 0;
    }
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

}  // namespace miruka
