#pragma once
// File names and what the file system says about them, for the store, the CLI and the
// windows alike. Paths are byte strings (the file system's own names), "/" separated.
#include <cstdint>
#include <string>
#include <vector>

namespace miruka {

// --- names -------------------------------------------------------------------------

// "/" followed by the normalised path ("/a/./b//c/../d" -> "/a/b/d"); a relative path
// is taken from the current directory, so "" is the current directory itself.
std::string AbsolutePath(const std::string& path);

// The directory part with its "/" ("" for a bare name).
std::string DirectoryOf(const std::string& path);
// A directory ending with "/" (the root, and "", become "/").
std::string WithSlash(const std::string& directory);
// The name part replaced by "*" and its extension ("*.*" without one).
void WildcardOf(std::string& path);

bool HasWildcard(const std::string& text);   // contains '*' or '?'
// '*' and '?' matched ignoring ASCII case; "*.*" matches every name, with or without a
// dot. Hidden names are the caller's business.
bool MatchesWildcard(const std::string& pattern, const std::string& name);

// The same file-system object when both exist, else equal absolute normalised paths.
// An empty name names no file: it is the same file as nothing.
bool SameFile(const std::string& a, const std::string& b);

// --- facts -------------------------------------------------------------------------

bool FileExists(const std::string& path);        // an ordinary file
bool DirectoryExists(const std::string& path);
int64_t FileSize(const std::string& path);       // 0 when the file cannot be read
int64_t FileTime(const std::string& path);       // time of the last write; 0 when unknown

struct FileFacts {
    bool exists = false;
    bool ordinary = false;    // an ordinary file
    bool directory = false;
    int64_t size = 0;
    int64_t writeTime = 0;
};
FileFacts FactsOf(const std::string& path);

// What identifies a file's content, to tell later whether anyone changed it: size,
// modification time (to the nanosecond) and inode, of the name itself (a link is not
// followed); `taken` is false when nothing was remembered.
struct FileStamp {
    bool taken = false;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    uint64_t inode = 0;
    static FileStamp Of(const std::string& path);
    bool operator==(const FileStamp& o) const
    {
        return taken == o.taken && size == o.size && mtimeNs == o.mtimeNs && inode == o.inode;
    }
};

// Free space when the file system cannot tell.
constexpr int64_t kFreeSpaceUnknown = -1;
// Bytes free for the user on the file system that holds `path` (a file that does not
// exist yet: its directory; a bare name: the current directory); kFreeSpaceUnknown when
// neither can be asked, which every "is there room" test reads as no room.
int64_t FreeSpace(const std::string& path);

// The file exists and may not be written: no write permission is set on it at all
// (this holds for the superuser too, as a read-only attribute would), or the user has none.
bool IsReadOnly(const std::string& path);

// --- directories -------------------------------------------------------------------

// The names in `directory` ("" is the current one) that are not hidden (a leading "."),
// in the file system's order; false when the directory cannot be read.
bool VisibleNames(const std::string& directory, std::vector<std::string>& names);
// The visible subdirectories of `directory`, sorted by their bytes.
std::vector<std::string> Subdirectories(const std::string& directory);

std::string CurrentDirectory();                       // "/" when it cannot be told
// Makes `directory` current when it can be listed; false leaves the current one.
bool ChangeDirectory(const std::string& directory);
// Creates a directory and its parents (user-only permissions); true when it exists afterwards.
bool MakeDirectories(const std::string& directory);

}  // namespace miruka
