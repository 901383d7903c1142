// The title window's resume rules without a window: where the file lives, what opening
// a log through it gives for each change of the log or the file, and the merge.
#include "titlewin/text/resume_open.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "store/display_orders.h"
#include "store/file_facts.h"
#include "tests/store/log_files_fixture.h"
#include "titlewin/text/resume_merge.h"
#include "titlewin/text/resume_place.h"
#include "titlewin/text/resume_write.h"

namespace miruka {
namespace {

using testing::Bytes;
using testing::LoadStore;
using testing::LogDir;
using testing::PcvanMail;

struct PlaceCase {
    const char* name;
    const char* resumDir;
    const char* log;
    const char* file;   // "" when resume files are off
};
// Resume files are kept only for $InputDir$, in any case and with whatever follows it, or for a
// path starting with a slash. Only the last extension is replaced by .mkw, and a leading dot does
// not start an extension, so ".cap" becomes ".cap.mkw".
const PlaceCase kPlaces[] = {
    {"$InputDir$ is the log's own directory", "$InputDir$", "/logs/A.TXT", "/logs/A.mkw"},
    {"$InputDir$ is matched ignoring case, the rest ignored", "$inputdir$\\x", "/logs/A.TXT", "/logs/A.mkw"},
    {"an absolute directory", "/resume/", "/logs/A.TXT", "/resume/A.mkw"},
    {"an absolute directory without its slash", "/resume", "/logs/A.TXT", "/resume/A.mkw"},
    {"only the last extension goes", "/r/", "/logs/my.log.txt", "/r/my.log.mkw"},
    {"a name without extension", "/r/", "/logs/LOG", "/r/LOG.mkw"},
    {"a dot-file keeps its name", "/r/", "/logs/.cap", "/r/.cap.mkw"},
    {"a value without a drive is off", "\\RESUME\\", "/logs/A.TXT", ""},
    {"a relative directory is off", "resume/", "/logs/A.TXT", ""},
    {"an empty value is off", "", "/logs/A.TXT", ""},
};

TEST(ResumePlace, DirectoryAndFileName)
{
    for (const PlaceCase& c : kPlaces) {
        const std::string dir = ResumeDirectory(c.resumDir, c.log);
        // An empty directory means off, and then no file name is asked for.
        EXPECT_EQ(dir.empty() ? std::string() : ResumeFileName(dir, c.log), c.file) << c.name;
    }
}

const std::string kOldLog = PcvanMail(1) + PcvanMail(2) + PcvanMail(3);
constexpr int64_t kWritten = 900000000;   // the log's time when the resume file was written

// Public: the case tables change the fixture's files.
class ResumeOpen : public ::testing::Test {
public:
    // Leaves a log of three mails and a resume file written from it: mail 2 read, mail 3 marked,
    // reverse order, mail 2 current. Tests call it again to return to this state after changing
    // the files.
    void SetUp() override
    {
        log_ = dir_.Write("LOG.TXT", kOldLog);
        Touch(log_, kWritten);
        auto s = LoadStore({log_});
        store_ = std::move(s.store);
        // The flags are set while the positions still follow the file, so At(1) is mail 2. After
        // the sort below, At(0) is mail 3.
        store_->At(1)->readFlag = 1;
        store_->At(2)->markNo = 1;
        store_->SortArticles(kOrderReverse, store_->Count());
        view_.columnMode = 2;
        view_.displayOrder = kOrderReverse;
        view_.currentPosition = 1;   // mail 2
        view_.noticeDisplay = 0;
        view_.forumWidth = 20;
        view_.logTime = kWritten;
        view_.logSize = static_cast<int64_t>(kOldLog.size());
        ASSERT_EQ(WriteResume(*store_, log_, dir_.Path(), view_, &file_), ResumeWrite::kWritten);
        ASSERT_EQ(file_, dir_ / "LOG.mkw");
    }
    // Sets whole seconds with no fraction, so a log's time can equal the time kept in the resume
    // file exactly.
    static void Touch(const std::string& path, int64_t seconds)
    {
        struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    ResumeOpening Open() { return Open(log_); }
    // Takes the log's time and size from the disk at the moment of the call, so it sees a case's
    // changes. The resume file is always file_, even for another log.
    ResumeOpening Open(const std::string& log)
    {
        const FileFacts f = FactsOf(log);
        return ReadResumeOf(file_, log, f.writeTime, f.size);
    }
    // The forum count is stored at byte 212 of the header and decides where the article records
    // begin.
    int Forums() const
    {
        int32_t n = 0;
        std::memcpy(&n, Bytes(file_).data() + 212, 4);
        return n;
    }
    // The header and the first title take 2 * 308 = 616 bytes, each forum 72 and each article 308.
    // With one forum, record 2 starts at 616 + 72 + 616 = 1304.
    size_t RecordAt(int i) const { return 616 + 72 * static_cast<size_t>(Forums()) + 308 * static_cast<size_t>(i); }
    // Overwrites n bytes in place. The size of the file stays the same as long as the range lies
    // inside it.
    void Patch(size_t at, const void* bytes, size_t n)
    {
        std::string b = Bytes(file_);
        b.replace(at, n, static_cast<const char*>(bytes), n);
        dir_.Write("LOG.mkw", b);
    }
    void PatchInt(size_t at, int32_t value) { Patch(at, &value, 4); }

    LogDir dir_;
    std::string log_, file_;
    std::unique_ptr<ArticleBase> store_;
    ResumeView view_;
};

TEST_F(ResumeOpen, AnUnchangedLogComesBackWholeWithItsView)
{
    const ResumeOpening r = Open();
    ASSERT_EQ(r.state, kResumeFull);
    EXPECT_EQ(r.view.columnMode, 2);
    EXPECT_EQ(r.view.displayOrder, kOrderReverse);
    EXPECT_EQ(r.view.currentPosition, 1);
    EXPECT_EQ(r.view.noticeDisplay, 0);
    EXPECT_EQ(r.view.forumWidth, 20);
    ASSERT_EQ(r.records->Count(), store_->Count());
    for (int i = 0; i < store_->Count(); ++i)
        EXPECT_EQ(std::memcmp(r.records->At(i), store_->At(i), sizeof(Article)), 0) << i;
    // The last article is the current one, position 1 in the reverse order, which is mail 2.
    EXPECT_EQ(std::memcmp(&r.last, store_->At(1), sizeof(Article)), 0);
    // The selected ID is that of the first title in the order shown, here mail 3.
    EXPECT_EQ(r.selectedId, store_->At(0)->id);
}

// Each case changes the log or its resume file after the write and names what opening
// the log gives.
struct OpenCase {
    const char* name;
    std::function<void(ResumeOpen&)> change;
    int state;
};

TEST_F(ResumeOpen, WhatOpeningGivesForEachChange)
{
    // A later time on the log leads to a merge, whether it grew or shrank. An older time, or the
    // same time with another size, leads to a full parse. Damage divides the same way: a header
    // that is wrong or cut makes the whole file useless and gives a parse, while bad, cut or too
    // many article records still leave something to merge.
    const OpenCase cases[] = {
        {"nothing changed", [](ResumeOpen&) {}, kResumeFull},
        {"the log grew later",
         [](ResumeOpen& t) {
             t.dir_.Write("LOG.TXT", kOldLog + PcvanMail(4));
             t.Touch(t.log_, kWritten + 60);
         },
         kResumeMerge},
        {"the log shrank later",
         [](ResumeOpen& t) {
             t.dir_.Write("LOG.TXT", PcvanMail(1));
             t.Touch(t.log_, kWritten + 60);
         },
         kResumeMerge},
        {"the log is older than its file", [](ResumeOpen& t) { t.Touch(t.log_, kWritten - 60); }, kResumeParse},
        {"same time, another size",
         [](ResumeOpen& t) {
             t.dir_.Write("LOG.TXT", kOldLog + "\r\n");
             t.Touch(t.log_, kWritten);
         },
         kResumeParse},
        {"another tag", [](ResumeOpen& t) { t.Patch(72, "322b", 4); }, kResumeParse},
        {"another log's path", [](ResumeOpen& t) { t.Patch(119 + 1, "x", 1); }, kResumeParse},
        {"a display order out of range", [](ResumeOpen& t) { t.Patch(4, "\x09", 1); }, kResumeParse},
        {"a column mode out of range", [](ResumeOpen& t) { t.PatchInt(0, -1); }, kResumeParse},
        {"a huge forum count", [](ResumeOpen& t) { t.PatchInt(212, 0x7fffffff); }, kResumeParse},
        {"cut inside the header", [](ResumeOpen& t) { t.dir_.Write("LOG.mkw", Bytes(t.file_).substr(0, 300)); },
         kResumeParse},
        {"cut inside the last record",
         [](ResumeOpen& t) { t.dir_.Write("LOG.mkw", Bytes(t.file_).substr(0, t.RecordAt(2) + 100)); }, kResumeMerge},
        {"a record's forum index out of range", [](ResumeOpen& t) { t.PatchInt(t.RecordAt(0) + 32, 5000); },
         kResumeMerge},
        {"a record's text beyond the log's end", [](ResumeOpen& t) { t.PatchInt(t.RecordAt(1) + 12, 1 << 30); },
         kResumeMerge},
        {"a record of another file index", [](ResumeOpen& t) { t.PatchInt(t.RecordAt(1) + 28, 1); }, kResumeMerge},
        {"a hidden title before a shown one", [](ResumeOpen& t) { t.Patch(t.RecordAt(0) + 4, "\x06", 1); },
         kResumeMerge},
        {"records appended past 20000",
         [](ResumeOpen& t) { t.dir_.Write("LOG.mkw", Bytes(t.file_) + std::string(308 * 20001, '\0')); },
         kResumeMerge},
    };
    for (const OpenCase& c : cases) {
        // Each case starts from an intact log and resume file, otherwise the changes would add up.
        SetUp();
        c.change(*this);
        const ResumeOpening r = Open();
        EXPECT_EQ(r.state, c.state) << c.name;
        // A merge works out the current title itself, so the stored position must not be handed
        // on.
        if (r.state == kResumeMerge) EXPECT_EQ(r.view.currentPosition, 0) << c.name;
    }
}

TEST_F(ResumeOpen, ACurrentPositionOutOfRangeBecomesTheFirstTitle)
{
    // 77 is beyond the three titles. A bad position alone does not spoil the file: the opening
    // stays full and only the position falls back to 0.
    PatchInt(24, 77);
    const ResumeOpening r = Open();
    ASSERT_EQ(r.state, kResumeFull);
    EXPECT_EQ(r.view.currentPosition, 0);
}

TEST_F(ResumeOpen, TwoLogsOfOneBaseNameInTwoDirectoriesShareOneFileThatNamesItsLog)
{
    LogDir other;
    // Same text, same time and same base name, so only the path stored in the file can tell the
    // two logs apart.
    const std::string twin = other.Write("LOG.TXT", kOldLog);
    Touch(twin, kWritten);
    EXPECT_EQ(ResumeFileName(dir_.Path(), twin), file_);
    EXPECT_EQ(Open(twin).state, kResumeParse) << "the file belongs to the first log";

    auto s = LoadStore({twin});
    ResumeView view;
    view.logTime = kWritten;
    view.logSize = static_cast<int64_t>(kOldLog.size());
    // Overwrites the file of the first log, which then has to be parsed again.
    ASSERT_EQ(WriteResume(*s.store, twin, dir_.Path(), view), ResumeWrite::kWritten);
    EXPECT_EQ(Open(twin).state, kResumeFull);
    EXPECT_EQ(Open(log_).state, kResumeParse) << "now it names the second";
}

TEST_F(ResumeOpen, WritingIsOffWithoutADirectoryAndRefusedForALongPath)
{
    EXPECT_EQ(WriteResume(*store_, log_, "\\RESUME\\", view_), ResumeWrite::kOff);
    // 1 + 80 + 4 = 85 bytes, more than a resume file accepts for the path of its log.
    const std::string longPath = "/" + std::string(80, 'a') + ".TXT";
    EXPECT_EQ(WriteResume(*store_, longPath, dir_.Path(), view_), ResumeWrite::kPathTooLong);
    // The directory is checked before the length of the path, so a user without resume files never
    // hears about a long path.
    EXPECT_EQ(WriteResume(*store_, longPath, "\\RESUME\\", view_), ResumeWrite::kOff) << "no message when off";
    EXPECT_EQ(WriteResume(*store_, log_, dir_ / "no-such-dir/", view_), ResumeWrite::kFailed);
    ArticleBase empty;
    // A store without articles writes nothing and reports off, not a failure.
    EXPECT_EQ(WriteResume(empty, log_, dir_.Path(), view_), ResumeWrite::kOff);
}

// The merge after the log's parse: flags and marks by date, time, number and ID.
TEST_F(ResumeOpen, TheMergeKeepsTheOldFlagsAndMarksOfAGrownOrChangedLog)
{
    struct MergeCase {
        const char* name;
        std::string log;
        const char* flags;   // per mail 1..9 of the new log in file order: r read, m marked, - neither
        int current;         // the mail current after the merge, 0 for the first in merge order
    };
    // The old state is mail 2 read, mail 3 marked and mail 2 current. Without mail 2 the mark
    // still finds mail 3, now second, and the current title falls back to the first. In the last
    // case mail 7 pushes mail 3 to fourth place and the mark follows it, so articles are matched
    // by what they are and not by position.
    const MergeCase cases[] = {
        {"grown", kOldLog + PcvanMail(4) + PcvanMail(5), "-rm--", 2},
        {"one article removed", PcvanMail(1) + PcvanMail(3) + PcvanMail(6), "-m-", 0},
        {"new ones in between", PcvanMail(1) + PcvanMail(2) + PcvanMail(7) + PcvanMail(3), "-r-m", 2},
    };
    for (const MergeCase& c : cases) {
        SetUp();
        dir_.Write("LOG.TXT", c.log);
        // A later time than the one in the resume file is what makes the opening a merge.
        Touch(log_, kWritten + 60);
        ResumeOpening r = Open();
        ASSERT_EQ(r.state, kResumeMerge) << c.name;
        auto parsed = LoadStore({log_});
        // Carries flags and marks over to the newly parsed articles. The position returned counts
        // in merge order.
        const int position = MergeResume(*parsed.store, parsed.Count(), *r.records, r.last);
        // The expected flags are listed in file order, so the store is sorted that way to read
        // them.
        parsed.store->SortArticles(kOrderFile, parsed.Count());
        std::string flags;
        for (int i = 0; i < parsed.Count(); ++i)
            flags += parsed.At(i).markNo ? 'm' : parsed.At(i).readFlag ? 'r' : '-';
        EXPECT_EQ(flags, c.flags) << c.name;
        // Back to merge order, without which the position would point at another article.
        parsed.store->SortArticles(kOrderResumeMerge, parsed.Count());
        // The number itself is tested only where the first title is expected. Otherwise the title
        // at that position is compared with the last current article below.
        const int want = c.current == 0 ? 0 : position;
        EXPECT_EQ(position, want) << c.name;
        if (c.current != 0) EXPECT_STREQ(parsed.At(position).title, r.last.title) << c.name;
    }
}

}  // namespace
}  // namespace miruka
