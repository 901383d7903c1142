#pragma once
// Opening the files the program reads (logs, resume files, the registry file, macro and
// definition files) so that no path can hang or fool the reader: the file is opened
// without blocking (a FIFO without a writer, a terminal) and then refused unless it is
// an ordinary file. Devices, FIFOs, sockets, directories and the kernel's pseudo files
// (/proc, /sys: their size says nothing of what they hold) are refused.
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace miruka {

// Why a file could not be had.
enum class FileRefusal {
    kNone,          // open
    kMissing,       // nothing at that path (a dangling symbolic link is not missing)
    kCannotOpen,    // something is there but open() failed (permission, dangling link, ...)
    kNotRegular,    // opened, but not an ordinary file
};

// Text of the message for a file that is not an ordinary file (cp932); its caption is
// the file name, as for the other reading messages.
extern const char kNotRegularFileMessage[];

// A read-only descriptor of an ordinary file, closed with the object.
class RegularFile {
public:
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    // The file's status as fstat gave it after the open.
    const struct stat& Status() const { return status_; }
    FileRefusal Refusal() const { return refusal_; }
    // Reads from the current offset to the end of the file; false on a read error
    // (`contents` is then empty).
    bool ReadAll(std::string& contents);
    // Hands the descriptor over to the caller (who closes it); the object is then closed.
    int Release();

private:
    int fd_ = -1;
    struct stat status_ {};
    FileRefusal refusal_ = FileRefusal::kNone;
};

// An ordinary file opened as a stream for reading ("rb"), for readers that go through a
// file piece by piece; null when it is refused (its reason in `refusal`).
std::FILE* OpenRegularStream(const std::string& path, FileRefusal* refusal = nullptr);

// The whole contents of an ordinary file. False when the file is refused (its reason in
// `refusal`) or a read fails (kCannotOpen); `contents` is then empty.
bool ReadRegularFile(const std::string& path, std::string& contents, FileRefusal* refusal = nullptr);

}  // namespace miruka
