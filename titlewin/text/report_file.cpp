#include "titlewin/text/report_file.h"

#include "store/text_utils.h"

namespace miruka {

std::string ReportStatusMessage(ReportStatus status)
{
    switch (status) {
    case ReportStatus::Written: return std::string();
    case ReportStatus::CannotOpen: return "Could not append open";
    case ReportStatus::WriteFailed: return "Could not write";
    case ReportStatus::TooManyPosters: return "RamListは500ID迄です";
    }
    return std::string();
}

std::string ReportDate()
{
    std::string date = Today();
    for (char& c : date)
        if (c == ' ') c = '0';
    return date;
}

ReportFile::ReportFile(const std::string& path)
{
    // "ab" creates a missing file and appends to an existing one; it fails on a
    // directory or where the user may not write.
    file_ = std::fopen(path.c_str(), "ab");
}

ReportFile::~ReportFile()
{
    if (file_ != nullptr) std::fclose(file_);
}

void ReportFile::Write(const std::string& text)
{
    if (file_ == nullptr || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

ReportStatus ReportFile::Close()
{
    if (file_ == nullptr) return ReportStatus::CannotOpen;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_ ? ReportStatus::Written : ReportStatus::WriteFailed;
}

}  // namespace miruka
