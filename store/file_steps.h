#pragma once
// The steps by which the store changes files on disk: creating, writing, flushing and
// closing a file, and linking, renaming and removing names. Every extract and rewrite
// goes through them, so each is one place where a failure is seen (and reported with
// its errno) and one place where a test can make it fail or stop the process.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace miruka {

enum class FileStep : int {
    kCreate = 0,      // creating or opening a file for writing
    kWrite,           // one write() of buffered bytes
    kFlush,           // fsync() of a written file
    kClose,
    kTruncate,        // cutting an output back to its size before a failed append
    kLink,            // a second name (a backup) for the same file
    kRename,
    kRemove,
    kSyncDirectory,   // fsync() of the directory that holds changed names
    kStepCount
};

// Injected failures, for tests. failNth[step] = n makes the n-th call (1-based,
// counted since SetFileFaults) of that step fail with `error`; a short write first
// writes half its bytes. beforeStep runs before every call of every step with the
// step's running count (a test may stop the process there).
struct FileFaults {
    int failNth[static_cast<int>(FileStep::kStepCount)] = {};
    int error = 28;              // ENOSPC
    bool shortWrite = false;     // the failing write writes half its bytes first
    size_t bufferBytes = 0;      // write() size; 0 is the usual 64 KiB
    std::function<void(FileStep step, int n)> beforeStep;
};

// Installs `faults` (owned by the caller, null for none) and restarts the counts.
void SetFileFaults(FileFaults* faults);

// A file written through a buffer. Every failure leaves Error() set (errno) and makes
// later calls fail; nothing is thrown.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // A new file at `path`, created exclusively: fails when any file or link has the name.
    bool CreateNew(const std::string& path, unsigned mode);
    // A new file with a unique name `prefix` + six random characters + `suffix` in the
    // directory `directory` (which ends with "/" or is empty for "."), created exclusively
    // and not through a link, readable and writable by the user only. Path() names it.
    bool CreateUnique(const std::string& directory, const std::string& prefix, const std::string& suffix);
    // An existing file opened for appending at its end; StartSize() is its size then.
    bool OpenAppend(const std::string& path);

    bool Write(const char* bytes, size_t n);
    bool Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
    // Writes the buffer out and asks the disk to hold the bytes (fsync).
    bool Flush();
    bool Close();
    // Gives the file the permission bits `mode`.
    bool SetMode(unsigned mode);
    // Cuts an appended file back to StartSize() (after a failed append).
    bool TruncateToStart();

    const std::string& Path() const { return path_; }
    int64_t StartSize() const { return startSize_; }
    int64_t Size() const { return startSize_ + accepted_; }   // the bytes handed to Write
    int Error() const { return error_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    bool WriteOut();
    bool Fail(int error);

    int fd_ = -1;
    int error_ = 0;
    std::string path_;
    std::string buffer_;
    int64_t startSize_ = 0;
    int64_t accepted_ = 0;
};

// Writes every byte to `fd`, again after an interruption or a short write; false (errno
// set) on a failure. A plain write outside the injected faults, for the program's own
// files (resume files, restored ISH files).
bool WriteAllBytes(int fd, const char* data, size_t size);

// The name steps; each returns 0 or the errno of its failure.
int LinkFile(const std::string& from, const std::string& to);
int RenameFile(const std::string& from, const std::string& to);   // atomic, replacing `to`
int RemoveFile(const std::string& path);
int SyncDirectoryOf(const std::string& path);

}  // namespace miruka
