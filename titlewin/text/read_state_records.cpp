/*
 * Appends a copy of each article the extract reports to a side file kept for the extract's output.
 * The constructor creates that file with a fixed front part, or reopens one whose header names the
 * same output; otherwise the descriptor stays -1 and no callback is installed.
 * ExtractWithReadState hooks Append into the request, and the destructor closes the file once the
 * extract has returned.
 */
#include "titlewin/text/read_state_records.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>

#include "store/file_facts.h"
#include "store/file_steps.h"
#include "store/resume_file.h"
#include "titlewin/text/resume_place.h"

namespace miruka {

namespace {

// An existing file is appended to only when its header names the output.
bool BelongsTo(int fd, const std::string& output)
{
    // A file too short to hold one whole record is refused.
    Article header{};
    if (::pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return false;
    // These bytes come from disk and may lack the NUL that strcasecmp relies on.
    header.id[sizeof header.id - 1] = '\0';
    header.title[sizeof header.title - 1] = '\0';
    const bool tagged = ::strcasecmp(header.id, kReadStateTag) == 0 || ::strcasecmp(header.id, kResumeTag) == 0;
    return tagged && (::strcasecmp(header.title, output.c_str()) == 0 || SameFile(header.title, output));
}

}  // namespace

ReadStateRecords::ReadStateRecords(const std::string& resumDir, const std::string& output, const ArticleBase& store,
                                   const ResumeView& view)
{
    if (NamesInputDir(resumDir) || output.size() > static_cast<size_t>(kResumePathLimit)) return;
    const std::string directory = ResumeDirectory(resumDir, output);
    if (directory.empty() || store.Count() == 0 || store.Forum(0) == nullptr) return;
    file_ = ResumeFileName(directory, output);

    // O_EXCL tells the two cases apart in one step: success means the file is new, so only then
    // may the destructor remove it for want of records.
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        created_ = true;
        ResumeView head = view;
        head.currentPosition = 0;
        Article header = ResumeHeaderRecord(store.Count(), output, head, kReadStateTag);
        header.ancestors[kResumeForumCountSlot] = 1;
        const Article first = *store.At(0);
        const bool ok = WriteAllBytes(fd_, reinterpret_cast<const char*>(&header), sizeof header) &&
                        WriteAllBytes(fd_, reinterpret_cast<const char*>(&first), sizeof first) &&
                        WriteAllBytes(fd_, reinterpret_cast<const char*>(store.Forum(0)), sizeof(ForumEntry));
        // A front part cut short could pass for a usable file at the next extract, so it is
        // removed.
        if (!ok) {
            ::close(fd_);
            ::unlink(file_.c_str());
            fd_ = -1;
        }
        return;
    }
    // Not an ordinary file, or a file of another log: nothing is written into it.
    if (!FileExists(file_)) return;
    // Reading is needed for the header check; O_APPEND puts each record at the end.
    fd_ = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ >= 0 && !BelongsTo(fd_, output)) {
        ::close(fd_);
        fd_ = -1;
    }
}

ReadStateRecords::~ReadStateRecords()
{
    if (fd_ < 0) return;
    ::close(fd_);
    if (created_ && appended_ == 0) ::unlink(file_.c_str());
}

void ReadStateRecords::Append(const Article& a)
{
    if (fd_ < 0) return;
    // The changes go into a copy, so the store's article keeps its mark and state.
    Article record = a;
    record.markNo = 0;
    record.state = kStateShown;
    if (WriteAllBytes(fd_, reinterpret_cast<const char*>(&record), sizeof record)) ++appended_;
}

ExtractResult ExtractWithReadState(ArticleBase& store, const LoadedFileTable& files, ExtractRequest request,
                                   const std::string& resumDir, const ResumeView& loadedLog)
{
    ReadStateRecords records(resumDir, request.output, store, loadedLog);
    // The callback holds a reference to the local object, which outlives the ExtractMarked call
    // below.
    if (records.IsOpen()) request.readRecord = [&records](const Article& a) { records.Append(a); };
    return ExtractMarked(store, files, request);
}

}  // namespace miruka
