// Reading and writing resume files (layout in resume_file.h).
#include "store/resume_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "store/article_base.h"
#include "store/file_steps.h"
#include "store/regular_file.h"
#include "store/store_messages.h"

namespace miruka {

namespace {

constexpr size_t kRecordBytes = sizeof(Article);
constexpr size_t kForumBytes = sizeof(ForumEntry);

bool HasNul(const char* field, size_t width) { return std::memchr(field, '\0', width) != nullptr; }

#define MIRUKA_HAS_NUL(record, field) HasNul((record).field, sizeof (record).field)

bool SoundText(const Article& a)
{
    return MIRUKA_HAS_NUL(a, number) && MIRUKA_HAS_NUL(a, parentNumber) && MIRUKA_HAS_NUL(a, destNumber) &&
           MIRUKA_HAS_NUL(a, id) && MIRUKA_HAS_NUL(a, handle) && MIRUKA_HAS_NUL(a, date) &&
           MIRUKA_HAS_NUL(a, time) && MIRUKA_HAS_NUL(a, title);
}

bool SoundRecord(const Article& a, int forums)
{
    return SoundText(a) && a.forumIndex >= 0 && a.forumIndex < forums && a.fileIndex >= 0 &&
           a.fileIndex < kMaxLoadedFiles;
}

bool SoundForum(const ForumEntry& f) { return MIRUKA_HAS_NUL(f, code) && MIRUKA_HAS_NUL(f, name); }

#undef MIRUKA_HAS_NUL

// The header and the last-position record are only read field by field by their
// callers; every text field is ended inside its width so that none can run over.
void EndTexts(Article& a)
{
    a.number[sizeof a.number - 1] = '\0';
    a.parentNumber[sizeof a.parentNumber - 1] = '\0';
    a.destNumber[sizeof a.destNumber - 1] = '\0';
    a.id[sizeof a.id - 1] = '\0';
    a.handle[sizeof a.handle - 1] = '\0';
    a.date[sizeof a.date - 1] = '\0';
    a.time[sizeof a.time - 1] = '\0';
    a.title[sizeof a.title - 1] = '\0';
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A resume file opened for reading; null when there is none to read. One that is not an
// ordinary file (a FIFO would block the reader for good) is refused with its message.
File OpenResume(const std::string& fileName, struct stat& st)
{
    RegularFile opened(fileName);
    if (!opened.IsOpen()) {
        if (opened.Refusal() == FileRefusal::kNotRegular) ShowStoreMessage(kNotRegularFileMessage, fileName);
        return nullptr;
    }
    st = opened.Status();
    File f(::fdopen(opened.Descriptor(), "rb"));
    if (f) opened.Release();
    return f;
}

bool ReadHead(std::FILE* f, Article& header, Article& last)
{
    if (std::fread(&header, kRecordBytes, 1, f) != 1 || std::fread(&last, kRecordBytes, 1, f) != 1) return false;
    EndTexts(header);
    EndTexts(last);
    return true;
}

// Writes `bytes` to a new file beside `fileName` and renames it over `fileName`; on any
// failure the temporary file is removed and `fileName` is untouched.
bool ReplaceFile(const std::string& fileName, const std::vector<char>& bytes)
{
    std::string temp = fileName + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());   // exclusive create, mode 0600
    if (fd < 0) return false;
    bool ok = WriteAllBytes(fd, bytes.data(), bytes.size());
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), fileName.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    const std::string::size_type slash = fileName.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : fileName.substr(0, slash + 1);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {   // the rename itself reaches the disk; best effort
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Records taken for a load that has not replaced the store's yet; those still held when
// the load gives up go back to the pool.
struct TakenRecords {
    explicit TakenRecords(ArticlePool& from) : pool(from) {}
    ~TakenRecords()
    {
        for (Article* a : records) pool.GiveBack(a);
    }
    TakenRecords(const TakenRecords&) = delete;
    TakenRecords& operator=(const TakenRecords&) = delete;

    ArticlePool& pool;
    std::vector<Article*> records;
};

}  // namespace

int ArticleBase::SaveResume(const std::string& fileName)
{
    const int count = SortableCount(count_);
    if (count != count_) return 0;   // an empty slot inside the table: nothing sound to write
    Article& header = Scratch(0);
    const int forums = ForumCount();
    // Nothing is written that LoadResume would call damaged.
    if (forums < 1 || forums > kMaxForums) return 0;
    for (int i = 0; i < count; ++i)
        if (!SoundRecord(*At(i), forums)) return 0;
    header.ancestors[kResumeForumCountSlot] = forums;

    Article last{};
    const int position = header.lineCount;
    if (position >= 0 && position < count) last = *At(position);

    std::vector<char> bytes;
    bytes.reserve(kResumeHeadBytes + kForumBytes * forums + kRecordBytes * count);
    auto put = [&bytes](const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        bytes.insert(bytes.end(), c, c + n);
    };
    put(&header, kRecordBytes);
    put(&last, kRecordBytes);
    for (int i = 0; i < forums; ++i) put(Forum(i), kForumBytes);
    for (int i = 0; i < count; ++i) put(At(i), kRecordBytes);
    return ReplaceFile(fileName, bytes) ? 1 : 0;
}

int ArticleBase::ReadResumeHeader(const std::string& fileName)
{
    Article header{}, last{};
    struct stat st {};
    File f = OpenResume(fileName, st);
    const bool ok = f && ReadHead(f.get(), header, last);
    if (!ok) header = last = Article{};
    Scratch(0) = header;
    Scratch(1) = last;
    return ok ? 1 : 0;
}

int ArticleBase::LoadResume(const std::string& fileName)
{
    Scratch(0) = Article{};
    Scratch(1) = Article{};
    struct stat st {};
    File f = OpenResume(fileName, st);
    if (!f) return kResumeRefused;

    Article header{}, last{};
    if (!ReadHead(f.get(), header, last)) return kResumeRefused;
    const int32_t forums = header.ancestors[kResumeForumCountSlot];
    if (forums < 1 || forums > kMaxForums) return kResumeRefused;

    std::vector<ForumEntry> forumRecords(static_cast<size_t>(forums));
    if (std::fread(forumRecords.data(), kForumBytes, forumRecords.size(), f.get()) != forumRecords.size())
        return kResumeRefused;
    for (const ForumEntry& e : forumRecords)
        if (!SoundForum(e)) return kResumeRefused;

    // Whole records after the forum table; a cut last record and records beyond the
    // limit are left out.
    const int64_t body = static_cast<int64_t>(st.st_size) - kResumeHeadBytes - static_cast<int64_t>(kForumBytes) * forums;
    if (body < 0) return kResumeRefused;
    bool whole = body % static_cast<int64_t>(kRecordBytes) == 0;
    int64_t records = body / static_cast<int64_t>(kRecordBytes);
    if (records > kMaxArticles) {
        records = kMaxArticles;
        whole = false;
    }
    // Everything is allocated before the store is touched, so that a failure leaves it as
    // it was. The records are read in runs: no buffer of the file's size is needed.
    std::vector<std::unique_ptr<ForumEntry>> newForums;
    TakenRecords newArticles(pool_);
    newForums.reserve(forumRecords.size());
    newArticles.records.reserve(static_cast<size_t>(records));
    for (const ForumEntry& e : forumRecords) {
        newForums.emplace_back(new (std::nothrow) ForumEntry(e));
        if (!newForums.back()) return kResumeRefused;
    }
    constexpr size_t kRun = 256;
    std::vector<Article> run(kRun);
    for (size_t left = static_cast<size_t>(records); left > 0;) {
        const size_t want = std::min(kRun, left);
        const size_t got = std::fread(run.data(), kRecordBytes, want, f.get());
        for (size_t i = 0; i < got; ++i) {
            if (!SoundRecord(run[i], forums)) {
                whole = false;
                continue;
            }
            Article* a = pool_.Take(run[i]);
            if (a == nullptr) return kResumeRefused;
            newArticles.records.push_back(a);
        }
        if (got != want) {   // the file shrank while it was read
            whole = false;
            break;
        }
        left -= got;
    }
    f.reset();

    for (ForumEntry*& slot : forums_) {
        delete slot;
        slot = nullptr;
    }
    for (size_t i = 0; i < newForums.size(); ++i) forums_[i] = newForums[i].release();
    lastForum_ = -1;
    for (Article*& slot : articles_) {
        FreeArticle(slot);
        slot = nullptr;
    }
    for (size_t i = 0; i < newArticles.records.size(); ++i) articles_[i] = newArticles.records[i];
    count_ = static_cast<int32_t>(newArticles.records.size());
    newArticles.records.clear();
    header.serial = static_cast<uint32_t>(count_);
    Scratch(0) = header;
    Scratch(1) = last;
    return whole ? kResumeLoaded : kResumePartly;
}

}  // namespace miruka
