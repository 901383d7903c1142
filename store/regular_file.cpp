#include "store/regular_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

namespace miruka {

const char kNotRegularFileMessage[] = "ﾌｧｲﾙが読めません\r\n通常のﾌｧｲﾙではありません";

namespace {

// The kernel's own file systems: their files call themselves regular but have no size
// of their own (a /proc file is empty to stat and endless or changing to read).
bool OnPseudoFileSystem(int fd)
{
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// Nothing at all at the path: not even a symbolic link pointing nowhere.
bool NothingAt(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace

RegularFile::RegularFile(const std::string& path)
{
    // O_NONBLOCK: a FIFO without a writer would block open() for good.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        refusal_ = errno == ENOENT && NothingAt(path) ? FileRefusal::kMissing : FileRefusal::kCannotOpen;
        return;
    }
    if (fstat(fd, &status_) != 0) {
        close(fd);
        refusal_ = FileRefusal::kCannotOpen;
        return;
    }
    if (!S_ISREG(status_.st_mode) || OnPseudoFileSystem(fd)) {
        close(fd);
        refusal_ = FileRefusal::kNotRegular;
        return;
    }
    // Reads of an ordinary file wait for the disk as usual.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        refusal_ = FileRefusal::kCannotOpen;
        return;
    }
    fd_ = fd;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0) close(fd_);
}

int RegularFile::Release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool RegularFile::ReadAll(std::string& contents)
{
    contents.clear();
    if (fd_ < 0) return false;
    if (status_.st_size > 0) contents.reserve(static_cast<size_t>(status_.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            contents.clear();
            return false;
        }
        if (n == 0) return true;
        contents.append(buffer, static_cast<size_t>(n));
    }
}

std::FILE* OpenRegularStream(const std::string& path, FileRefusal* refusal)
{
    RegularFile file(path);
    std::FILE* stream = file.IsOpen() ? fdopen(file.Descriptor(), "rb") : nullptr;
    if (stream != nullptr) file.Release();
    if (refusal != nullptr) *refusal = stream != nullptr || !file.IsOpen() ? file.Refusal() : FileRefusal::kCannotOpen;
    return stream;
}

bool ReadRegularFile(const std::string& path, std::string& contents, FileRefusal* refusal)
{
    contents.clear();
    RegularFile file(path);
    FileRefusal why = file.Refusal();
    if (file.IsOpen() && !file.ReadAll(contents)) why = FileRefusal::kCannotOpen;
    if (refusal != nullptr) *refusal = why;
    return why == FileRefusal::kNone;
}

}  // namespace miruka
