/*
 * Puts bytes into a directory under a name that appears only once the file is complete.
 * WriteIshFile opens the directory once and works relative to that descriptor: it fills a
 * temporary file, sets mode and time, flushes, closes, then renames. The rename either replaces an
 * entry or tries numbered names until one is free. A failure after the temporary file exists
 * unlinks it and is reported in the result. The name is taken as given, so callers pass it through
 * PlainIshName first.
 */
#include "store/ish_output.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

#include "store/file_steps.h"

namespace miruka {

namespace {

constexpr int kMaxNewNames = 999;

// Owns a descriptor and closes it on every return path; a negative one is left alone. Copying is
// barred, since two owners would close it twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { int fd = fd_; fd_ = -1; return fd; }

private:
    int fd_;
};

// The permission bits a newly made file gets from the user's umask.
mode_t FileMode()
{
    // Read from /proc because umask() can only be queried by changing it for the whole process. A
    // mask of 0022 gives 0644, which is also the fallback.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
    return 0644;
}

// A new file with a random hidden name, created exclusively (never through a link).
int CreateTemp(int dir, std::string* name)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, ".ish-%08x%04x", random(), random() & 0xFFFF);
        const int fd = ::openat(dir, candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *name = candidate;
            return fd;
        }
        // Only a name clash earns another attempt.
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Moves the temporary file to `name` unless something of that name exists.
int RenameNoReplace(int dir, const std::string& from, const std::string& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only these two errors lead to the link fallback. Others, EEXIST above all, stay in errno for
    // the naming loop in WriteIshFile.
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // File systems without the flag: a hard link never replaces either.
    if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) return -1;
    ::unlinkat(dir, from.c_str(), 0);
    return 0;
}

std::string Error(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::string PlainIshName(const std::string& headerName)
{
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole name is kept.
    std::string name = headerName.substr(headerName.rfind('/') + 1);
    for (char& c : name)
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) c = '_';
    if (name.empty() || name == "." || name == "..") return "ISHFILE";
    return name;
}

bool IshNameTaken(const std::string& directory, const std::string& name)
{
    struct stat st;
    return ::fstatat(AT_FDCWD, (directory + "/" + name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

IshWritten WriteIshFile(const std::string& directory, const std::string& name, const std::string& bytes,
                        const int64_t* modified, IshExisting existing)
{
    IshWritten result;
    result.name = name;
    Fd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        result.error = Error("cannot open the directory");
        return result;
    }
    std::string temp;
    Fd file(CreateTemp(dir.get(), &temp));
    if (file.get() < 0) {
        result.error = Error("cannot create a file");
        return result;
    }
    bool written = WriteAllBytes(file.get(), bytes.data(), bytes.size()) && ::fchmod(file.get(), FileMode()) == 0;
    if (written && modified != nullptr) {
        // Set after the bytes, as a later write would move the modification time again.
        const struct timespec times[2] = {{static_cast<time_t>(*modified), 0}, {static_cast<time_t>(*modified), 0}};
        ::futimens(file.get(), times);
    }
    // Flushed before the rename, so that after a crash the final name does not stand for bytes
    // that never reached the disk.
    written = written && ::fsync(file.get()) == 0;
    // release() keeps the destructor from closing the descriptor a second time; close itself can
    // still report a write error.
    if (::close(file.release()) != 0) written = false;
    if (!written) {
        result.error = Error("cannot write");
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return result;
    }

    if (existing == IshExisting::kReplace) {
        if (::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) == 0) {
            result.ok = true;
            return result;
        }
        result.error = Error("cannot replace");
    } else {
        for (int n = 0; n <= kMaxNewNames; ++n) {
            // With A.TXT and A.TXT.1 taken, n = 2 yields A.TXT.2; after NAME.999 the search gives
            // up.
            const std::string candidate = n == 0 ? name : name + "." + std::to_string(n);
            if (RenameNoReplace(dir.get(), temp, candidate) == 0) {
                result.ok = true;
                result.name = candidate;
                return result;
            }
            if (errno != EEXIST) break;
        }
        result.error = errno == EEXIST ? std::string("no free name") : Error("cannot rename");
    }
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return result;
}

}  // namespace miruka
