#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace miruka::platform {

namespace {

bool MatchFrom(const char* p, const char* n)
{
    for (; *p; ++p, ++n) {
        if (*p == '*') {
            while (p[1] == '*')
                ++p;
            if (!p[1])
                return true;
            for (const char* k = n; ; ++k) {
                if (MatchFrom(p + 1, k))
                    return true;
                if (!*k)
                    return false;
            }
        }
        if (!*n)
            return false;
        if (*p != '?' && std::toupper(static_cast<unsigned char>(*p)) != std::toupper(static_cast<unsigned char>(*n)))
            return false;
    }
    return !*n;
}

}  // namespace

bool MakeDirectories(const std::string& dir)
{
    std::string path;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!path.empty())
                ::mkdir(path.c_str(), 0700);
        }
        if (i < dir.size())
            path += dir[i];
    }
    return DirectoryExists(dir);
}

std::string UserDirectory(const std::string& belowHome)
{
    const char* home = std::getenv("MIRUKA_HOME");
    std::string dir;
    if (home && *home) {
        dir = home;
    } else {
        const char* user = std::getenv("HOME");
        dir = std::string(user ? user : "/tmp") + "/" + belowHome;
    }
    if (dir.back() != '/')
        dir += '/';
    MakeDirectories(dir);
    return dir;
}

std::string ProgramDirectory() { return UserDirectory(".local/share/miruka"); }

bool FileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool MatchWildcard(const std::string& pattern, const std::string& name)
{
    if (pattern == "*.*")
        return true;
    return MatchFrom(pattern.c_str(), name.c_str());
}

std::vector<std::string> ListMatching(const std::string& directory, const std::string& pattern)
{
    std::vector<std::string> out;
    std::string dir = directory.empty() ? "." : directory;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.empty() || name[0] == '.')
            continue;
        std::string full = dir + (dir.back() == '/' ? "" : "/") + name;
        if (FileExists(full) && MatchWildcard(pattern, name))
            out.push_back(name);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> ExpandWildcard(const std::string& path)
{
    if (!HasWildcard(path))
        return FileExists(path) ? std::vector<std::string>{path} : std::vector<std::string>{};
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::vector<std::string> out;
    for (const std::string& name : ListMatching(dir, path.substr(slash == std::string::npos ? 0 : slash + 1)))
        out.push_back(dir + name);
    return out;
}

int64_t FreeSpaceAt(const std::string& path)
{
    // A file that does not exist yet: its directory, else the root.
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    for (const std::string& p : {path, dir, std::string("/")}) {
        struct statvfs vfs;
        if (!p.empty() && ::statvfs(p.c_str(), &vfs) == 0)
            return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
    }
    return -1;
}

bool IsReadOnly(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0;
}

std::string AbsolutePath(const std::string& path)
{
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char cwd[4096];
        std::string base = ::getcwd(cwd, sizeof cwd) ? cwd : "";
        full = base + "/" + full;
    }
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos)
            j = full.size();
        std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return AbsolutePath(a) == AbsolutePath(b);
}

std::string CreatePrivateTemp(const std::string& directory, const std::string& prefix)
{
    std::string dir = directory.empty() ? ProgramDirectory() : directory;
    if (dir.back() != '/')
        dir += '/';
    std::string tmpl = dir + prefix + "XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());    // O_EXCL, mode 0600
    if (fd < 0)
        return "";
    ::close(fd);
    return name.data();
}

}  // namespace miruka::platform
