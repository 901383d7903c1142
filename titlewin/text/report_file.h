#pragma once
// What the title list report and the RAM ranking share: the date in their headings,
// the file they are appended to and what can go wrong with it.
#include <cstdio>
#include <string>

namespace miruka {

enum class ReportStatus {
    Written,
    CannotOpen,       // the file can be neither created nor opened for appending
    WriteFailed,      // a write or the close failed (the file may hold part of the report)
    TooManyPosters,   // the ranking would need more than 500 entries
};

// The message box text of a status; empty for Written.
std::string ReportStatusMessage(ReportStatus status);

// Today as "YY/MM/DD", every part two digits with a leading zero.
std::string ReportDate();

// A report file: created when missing, else opened for appending at its end.
class ReportFile {
public:
    explicit ReportFile(const std::string& path);
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    void Write(const std::string& text);
    // Closes the file; Written only when every write and the close succeeded.
    ReportStatus Close();

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

}  // namespace miruka
