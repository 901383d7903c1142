/*
 * Each on-disk change passes through EnterStep before its system call, so a test can count it,
 * watch it or make it fail; WriteAllBytes alone bypasses this. An OutputFile is opened by one of
 * its three opening calls, collects bytes in memory, and hands them to the system when the buffer
 * fills or on Flush or Close. The first error sticks and blocks further writing, so a caller may
 * check only at the end. The name functions keep no state of their own and return an errno. The
 * installed faults and their counts are shared by all files in the process.
 */
#include "store/file_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "store/file_facts.h"

namespace miruka {

namespace {

constexpr size_t kDefaultBuffer = 64 * 1024;

struct FaultState {
    FileFaults* faults = nullptr;
    int counts[static_cast<int>(FileStep::kStepCount)] = {};
};

FaultState& Faults()
{
    static FaultState state;
    return state;
}

// Counts the step and runs the test's hook; returns the injected errno or 0.
int EnterStep(FileStep step)
{
    FaultState& s = Faults();
    if (s.faults == nullptr) return 0;
    const int i = static_cast<int>(step);
    const int n = ++s.counts[i];
    if (s.faults->beforeStep) s.faults->beforeStep(step, n);
    // Counts start at 1, so a failNth entry of 0 never matches.
    return s.faults->failNth[i] == n ? s.faults->error : 0;
}

size_t BufferBytes()
{
    const FaultState& s = Faults();
    if (s.faults != nullptr && s.faults->bufferBytes > 0) return s.faults->bufferBytes;
    return kDefaultBuffer;
}

bool ShortWriteInjected()
{
    const FaultState& s = Faults();
    return s.faults != nullptr && s.faults->shortWrite;
}

}  // namespace

// Only the pointer is kept, so the object must stay alive until another call replaces it.
void SetFileFaults(FileFaults* faults)
{
    FaultState& s = Faults();
    s.faults = faults;
    std::memset(s.counts, 0, sizeof s.counts);
}

// Closes the descriptor without writing the buffer out; bytes not yet flushed are dropped unless
// Close ran first.
OutputFile::~OutputFile()
{
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Fail(int error)
{
    // Keeps the first cause: the EBADF of a later call does not replace an earlier ENOSPC. A zero
    // becomes EIO so that a failure never looks like success.
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    return false;
}

bool OutputFile::CreateNew(const std::string& path, unsigned mode)
{
    path_ = path;
    if (const int e = EnterStep(FileStep::kCreate)) return Fail(e);
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ < 0) return Fail(errno);
    return true;
}

bool OutputFile::CreateUnique(const std::string& directory, const std::string& prefix, const std::string& suffix)
{
    std::string name = directory + prefix + "XXXXXX" + suffix;
    if (const int e = EnterStep(FileStep::kCreate)) {
        path_ = name;
        return Fail(e);
    }
    // mkostemps overwrites the six X's in place, so it needs a writable, null-terminated copy, and
    // the suffix length to find them.
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    // mkostemps creates with O_EXCL (never through an existing name or link), mode 0600.
    fd_ = ::mkostemps(buf.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    path_.assign(buf.data());
    if (fd_ < 0) return Fail(errno);
    return true;
}

bool OutputFile::OpenAppend(const std::string& path)
{
    path_ = path;
    if (const int e = EnterStep(FileStep::kCreate)) return Fail(e);
    // Without O_CREAT a missing file is an error, not a new empty one.
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) return Fail(errno);
    struct stat st;
    if (::fstat(fd_, &st) != 0) return Fail(errno);
    if (!S_ISREG(st.st_mode)) return Fail(EISDIR);
    startSize_ = static_cast<int64_t>(st.st_size);
    return true;
}

bool OutputFile::Write(const char* bytes, size_t n)
{
    if (fd_ < 0 || error_ != 0) return Fail(EBADF);
    buffer_.append(bytes, n);
    accepted_ += static_cast<int64_t>(n);
    // The buffer may exceed the limit before it goes out: 40000 bytes and then 30000 are written
    // together as 70000.
    if (buffer_.size() >= BufferBytes()) return WriteOut();
    return true;
}

bool OutputFile::WriteOut()
{
    size_t done = 0;
    while (done < buffer_.size()) {
        size_t want = buffer_.size() - done;
        if (const int e = EnterStep(FileStep::kWrite)) {
            // A short write puts half of the bytes on disk before the failure.
            if (ShortWriteInjected() && want > 1) {
                const ssize_t w = ::write(fd_, buffer_.data() + done, want / 2);
                (void)w;
            }
            return Fail(e);
        }
        const ssize_t w = ::write(fd_, buffer_.data() + done, want);
        if (w < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        // Treated as a failure, since retrying without progress could loop forever.
        if (w == 0) return Fail(EIO);
        done += static_cast<size_t>(w);   // a short write goes on with the rest
    }
    buffer_.clear();
    return true;
}

bool OutputFile::Flush()
{
    if (fd_ < 0 || error_ != 0) return Fail(EBADF);
    // fsync covers only bytes already given to the system, so the buffer must go out first.
    if (!WriteOut()) return false;
    if (const int e = EnterStep(FileStep::kFlush)) return Fail(e);
    if (::fsync(fd_) != 0) return Fail(errno);
    return true;
}

bool OutputFile::Close()
{
    if (fd_ < 0) return error_ == 0;
    // After an earlier error the buffer is not written again, as part of it may already be on
    // disk.
    const bool written = error_ == 0 && WriteOut();
    int e = EnterStep(FileStep::kClose);
    // The descriptor is closed even when a fault is injected, and the injected error takes
    // precedence over close's own.
    if (::close(fd_) != 0 && e == 0) e = errno;
    fd_ = -1;
    if (e != 0) return Fail(e);
    return written;
}

bool OutputFile::SetMode(unsigned mode)
{
    if (fd_ < 0 || error_ != 0) return Fail(EBADF);
    if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0) return Fail(errno);
    return true;
}

bool OutputFile::TruncateToStart()
{
    // Pending bytes are dropped so that a later Close cannot append them again. error_ is neither
    // checked nor changed, because this is meant to run after a failure, on an open or a closed
    // file.
    buffer_.clear();
    accepted_ = 0;
    if (EnterStep(FileStep::kTruncate) != 0) return false;
    if (fd_ >= 0) return ::ftruncate(fd_, static_cast<off_t>(startSize_)) == 0;
    return ::truncate(path_.c_str(), static_cast<off_t>(startSize_)) == 0;
}

int LinkFile(const std::string& from, const std::string& to)
{
    if (const int e = EnterStep(FileStep::kLink)) return e;
    // Unlike rename, link fails with EEXIST when `to` is already there.
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RenameFile(const std::string& from, const std::string& to)
{
    if (const int e = EnterStep(FileStep::kRename)) return e;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RemoveFile(const std::string& path)
{
    if (const int e = EnterStep(FileStep::kRemove)) return e;
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int SyncDirectoryOf(const std::string& path)
{
    if (const int e = EnterStep(FileStep::kSyncDirectory)) return e;
    std::string dir = DirectoryOf(path);
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The errno is saved before close can change it.
    const int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a directory; the names are still changed.
    return (r == EINVAL || r == EROFS) ? 0 : r;
}

bool WriteAllBytes(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace miruka
