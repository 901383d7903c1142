/*
 * Names are handled as plain strings, and the file system is asked about them afresh on each call,
 * so an answer holds only for the moment it was taken. FactsOf makes one stat call and the
 * existence, size and time queries each pick a field from it; a caller needing several facts gets
 * a consistent set from FactsOf itself. Failures come back as values such as false, 0 or
 * kFreeSpaceUnknown. ChangeDirectory moves the process's current directory, which changes what
 * every relative name means afterwards.
 */
#include "store/file_facts.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace miruka {

namespace {

bool MatchFrom(const char* p, const char* s)
{
    for (;; ++p, ++s) {
        if (*p == '*') {
            while (*p == '*') ++p;
            if (*p == '\0') return true;
            // The pattern now starts with a character that needs a partner, so the empty rest of
            // the name need not be tried.
            for (; *s != '\0'; ++s)
                if (MatchFrom(p, s)) return true;
            return false;
        }
        // Tested after the star branch, so that "a*" still matches "a".
        if (*s == '\0') return *p == '\0';
        if (*p == '\0') return false;
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*s)))
            return false;
    }
}

bool StatOf(const std::string& path, struct stat& st) { return !path.empty() && ::stat(path.c_str(), &st) == 0; }

}  // namespace

std::string AbsolutePath(const std::string& path)
{
    std::string full = path;
    if (full.empty() || full[0] != '/') full = CurrentDirectory() + "/" + full;
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= full.size()) {
        size_t slash = full.find('/', i);
        if (slash == std::string::npos) slash = full.size();
        const std::string part = full.substr(i, slash - i);
        // ".." is resolved by text alone, without looking at links, and at the root it is dropped:
        // "/../a" gives "/a".
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = slash + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string DirectoryOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WithSlash(const std::string& directory)
{
    if (directory.empty()) return "/";
    return directory.back() == '/' ? directory : directory + "/";
}

void WildcardOf(std::string& path)
{
    const std::string directory = DirectoryOf(path);
    const std::string name = path.substr(directory.size());
    const std::string::size_type dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    if (extension.size() <= 1) extension = ".*";
    path = directory + "*" + extension;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool MatchesWildcard(const std::string& pattern, const std::string& name)
{
    if (pattern == "*.*") return true;
    return MatchFrom(pattern.c_str(), name.c_str());
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return false;
    struct stat sa, sb;
    // Inode numbers are unique only within one device, so both must agree. stat follows links,
    // which makes a link the same file as its target.
    if (StatOf(a, sa) && StatOf(b, sb)) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return AbsolutePath(a) == AbsolutePath(b);
}

FileFacts FactsOf(const std::string& path)
{
    FileFacts facts;
    struct stat st;
    if (!StatOf(path, st)) return facts;
    facts.exists = true;
    facts.ordinary = S_ISREG(st.st_mode);
    facts.directory = S_ISDIR(st.st_mode);
    facts.size = static_cast<int64_t>(st.st_size);
    facts.writeTime = static_cast<int64_t>(st.st_mtime);
    return facts;
}

FileStamp FileStamp::Of(const std::string& path)
{
    FileStamp s;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return s;
    s.taken = true;
    s.size = st.st_size;
    // Widened before multiplying, so the nanosecond count is computed in 64 bits.
    s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.inode = st.st_ino;
    return s;
}

bool FileExists(const std::string& path) { return FactsOf(path).ordinary; }
bool DirectoryExists(const std::string& path) { return FactsOf(path).directory; }
int64_t FileSize(const std::string& path) { return FactsOf(path).size; }
int64_t FileTime(const std::string& path) { return FactsOf(path).writeTime; }

int64_t FreeSpace(const std::string& path)
{
    const std::string directory = DirectoryOf(path);
    // The directory without its slash: "/data/new" gives "/data", "/new" gives "/", and a bare
    // name gives ".".
    const std::string holder = directory.empty() ? "." : directory.size() == 1 ? "/" : directory.substr(0, directory.size() - 1);
    for (const std::string& p : {path.empty() ? std::string(".") : path, holder}) {
        struct statvfs vfs;
        // f_bavail leaves out blocks reserved for the superuser and counts in units of f_frsize.
        if (::statvfs(p.c_str(), &vfs) == 0)
            return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
    }
    return kFreeSpaceUnknown;
}

bool IsReadOnly(const std::string& path)
{
    struct stat st;
    if (!StatOf(path, st)) return false;
    // The permission bits are tested first because access() would let the superuser write even
    // with none of them set.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool VisibleNames(const std::string& directory, std::vector<std::string>& names)
{
    names.clear();
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return false;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '\0' || e->d_name[0] == '.') continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    return true;
}

std::vector<std::string> Subdirectories(const std::string& directory)
{
    std::vector<std::string> names, directories;
    VisibleNames(directory, names);
    // WithSlash would turn "" into the root, so the current directory needs an empty base.
    const std::string base = directory.empty() ? std::string() : WithSlash(directory);
    for (const std::string& name : names)
        if (DirectoryExists(base + name)) directories.push_back(name);
    std::sort(directories.begin(), directories.end());
    return directories;
}

std::string CurrentDirectory()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string("/");
}

bool ChangeDirectory(const std::string& directory)
{
    // chdir needs only search permission; opening the directory first also demands that it can be
    // read.
    DIR* probe = ::opendir(directory.c_str());
    if (probe == nullptr) return false;
    ::closedir(probe);
    return ::chdir(directory.c_str()) == 0;
}

bool MakeDirectories(const std::string& directory)
{
    std::string path;
    for (size_t i = 0; i <= directory.size(); ++i) {
        // For "a/b" this makes "a", then "a/b". Results are ignored because existing parents fail
        // too; the final check decides.
        if ((i == directory.size() || directory[i] == '/') && !path.empty()) ::mkdir(path.c_str(), 0700);
        if (i < directory.size()) path += directory[i];
    }
    return DirectoryExists(directory);
}

}  // namespace miruka
