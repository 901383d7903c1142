// The rewrite of the logs without their deleted articles: the new text, the backup
// rules, a log whose every article was deleted, logs left alone, and every failure
// leaving the log byte for byte as it was.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <cerrno>

#include "store/display_orders.h"
#include "store/file_steps.h"
#include "store/log_rewrite.h"
#include "tests/store/log_files_fixture.h"

namespace miruka::testing {
namespace {

// Loaded alone, these give articles 0, 1 and 2 for mails 1, 2 and 3, so article i is mail i + 1.
// In the tests with two logs the second log's articles start at index 3.
const std::string kThree = PcvanMail(1) + PcvanMail(2) + PcvanMail(3);

// The count is read from the store at the moment of the call, so a test that adds records must
// raise the store's count first. The fields for a partly loaded log and for the loaded sizes keep
// their defaults; tests of those build their own request.
RewriteResult Rewrite(LoadedStore& s, bool bak = false)
{
    RewriteRequest request;
    request.makeBakFile = bak;
    request.displayOrder = kOrderFile;
    request.count = s.Count();
    return RewriteLogs(*s.store, s.files, request);
}

// Whole seconds. A file that cannot be examined gives -1, which never equals the time SetOldTime
// sets, so a vanished log fails the comparison.
int64_t MTime(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : -1;
}

void SetOldTime(const std::string& path)
{
    // Access time first, then modification time. A moment far in the past makes a later write
    // visible: with whole seconds, a write in the same second as the file's creation would
    // otherwise go unnoticed.
    const struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimes(path.c_str(), times);
}

TEST(LogRewrite, WritesTheLogWithoutItsDeletedArticles)
{
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree)});
    s.At(1).state = kStateDeleted;
    const RewriteResult r = Rewrite(s);
    EXPECT_TRUE(r.finished);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(Bytes(dir / "LOG1.TXT"), PcvanMail(1) + PcvanMail(3));
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(s.Count(), 2);
    // The slot past the new count is empty too, so no stale record of the old third article can be
    // reached.
    EXPECT_EQ(s.store->At(2), nullptr);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"LOG1.TXT"});   // no temporary file left
}

TEST(LogRewrite, KeptArticlesPointIntoTheNewLog)
{
    // A second rewrite and an extract after the first read the right bytes.
    LogDir dir;
    // Mails 1 to 4 are articles 0 to 3. Taking out mail 1 moves the others forward in the file by
    // its length, so offsets left at their old values would make the second rewrite copy the wrong
    // bytes.
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree + PcvanMail(4))});
    s.At(0).state = kStateDeleted;
    ASSERT_TRUE(Rewrite(s).finished);
    s.At(1).state = kStateDeleted;   // mail 3
    ASSERT_TRUE(Rewrite(s).finished);
    EXPECT_EQ(Bytes(dir / "LOG1.TXT"), PcvanMail(2) + PcvanMail(4));
    // Mails 2 and 4 are left, so index 1 is now mail 4. The extract puts an empty line before the
    // article, which a rewrite does not do.
    s.At(1).markNo = 1;
    ExtractRequest request;
    request.output = dir / "OUT.TXT";
    request.count = s.Count();
    ASSERT_TRUE(ExtractMarked(*s.store, s.files, request).ok);
    EXPECT_EQ(Bytes(dir / "OUT.TXT"), "\r\n" + PcvanMail(4));
}

TEST(LogRewrite, KeepsTheClassThreeLineThatAnExtractLeavesOut)
{
    LogDir dir;
    // The page lines lie inside mail 1, which is kept, so they must come back unchanged although
    // an extract drops one of them.
    const std::string paged = PcvanMail(1, "一\r\n  1/  2\r\n次\r\n二\r\n");
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", paged + PcvanMail(2))});
    s.At(1).state = kStateDeleted;
    ASSERT_TRUE(Rewrite(s).finished);
    EXPECT_EQ(Bytes(dir / "LOG1.TXT"), paged);
}

// The forum entry screen, its notices and tables of contents, with the commands typed
// between them (service lines of class 1, which an extract leaves out): taking out the
// message-corner notices leaves the other articles byte for byte as they lay, with no
// echo before those that follow on one another in the log.
TEST(LogRewrite, KeepsEveryByteOfTheKeptArticlesTheServiceLinesToo)
{
    LogDir dir;
    const std::string original = FixtureLogBytes("nifty_forum_entry");
    ASSERT_FALSE(original.empty());
    LoadedStore s = LoadStore({dir.Write("ENTRY.LOG", original)});
    ASSERT_EQ(s.Count(), 5);
    // A copy, not a reference: after the rewrite index 1 is another article, and the expected text
    // needs the place of the deleted one in the original file.
    const Article deleted = s.At(1);
    // Stops the test if the fixture no longer has the expected article at index 1, since the bytes
    // cut out below would then be the wrong ones.
    ASSERT_EQ(deleted.kind, 20);
    s.At(1).state = kStateDeleted;
    ASSERT_TRUE(Rewrite(s).finished);
    // The article covers length + 1 bytes. With offset 100 and length 49, bytes 100 to 149 go and
    // the rest resumes at 150.
    EXPECT_EQ(Bytes(dir / "ENTRY.LOG"),
              original.substr(0, deleted.offset) + original.substr(deleted.offset + deleted.length + 1));
    EXPECT_EQ(LoadStore({dir / "ENTRY.LOG"}).Count(), 4);
}

// Each rewrite writes the text of the articles it keeps as it found it: what it adds
// after a SIG entry (the menu line) is not added a second time by the next one.
TEST(LogRewrite, ASecondRewriteKeepsTheTextOfTheFirst)
{
    LogDir dir;
    const std::string entries = FixtureLogBytes("pcvan_sig_entry");
    ASSERT_FALSE(entries.empty());
    const std::string log = dir.Write("LOG1.TXT", entries + PcvanMail(1) + PcvanMail(2));
    LoadedStore s = LoadStore({log});
    // Three articles from the fixture and two mails, so index 3 is mail 1. After the first rewrite
    // index 3 is mail 2, the last article in the file.
    ASSERT_EQ(s.Count(), 5);
    s.At(3).state = kStateDeleted;
    ASSERT_TRUE(Rewrite(s).finished);
    const std::string first = Bytes(log);
    ASSERT_NE(first.find("このＳＩＧについて"), std::string::npos);

    // Loaded afresh, so that the second rewrite works on the text the first one wrote. A line
    // added twice would make the result longer than the first text less mail 2.
    LoadedStore again = LoadStore({log});
    ASSERT_EQ(again.Count(), 4);
    again.At(3).state = kStateDeleted;
    ASSERT_TRUE(Rewrite(again).finished);
    EXPECT_EQ(Bytes(log), first.substr(0, first.size() - PcvanMail(2).size()));
}

// A null backupBefore means that no file exists, while an empty string makes a file of zero
// length. The two are separate cases because an existing backup is kept when it holds bytes.
struct BackupCase {
    const char* name;
    bool makeBak;
    const char* backupBefore;   // null: none
    const char* backupAfter;    // null: none; "OLD": the log's old bytes
};

// In the third row the log is still replaced: an earlier backup with content does not stop the
// rewrite, it just stays as it is.
const BackupCase kBackups[] = {
    {"no backup without MakeBAKFile", false, nullptr, nullptr},
    {"backup of the old log", true, nullptr, "OLD"},
    {"a non-empty backup is kept", true, "earlier\r\n", "earlier\r\n"},
    {"an empty backup is replaced", true, "", "OLD"},
};

TEST(LogRewrite, BackupRules)
{
    for (const BackupCase& c : kBackups) {
        SCOPED_TRACE(c.name);
        LogDir dir;
        LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree)});
        if (c.backupBefore != nullptr) dir.Write("LOG1.BAK", c.backupBefore);
        s.At(0).state = kStateDeleted;
        ASSERT_TRUE(Rewrite(s, c.makeBak).finished);
        EXPECT_EQ(Bytes(dir / "LOG1.TXT"), PcvanMail(2) + PcvanMail(3));
        // The marker is compared as a std::string because == on two char pointers would compare
        // addresses, not text.
        if (c.backupAfter == nullptr) EXPECT_FALSE(Exists(dir / "LOG1.BAK"));
        else EXPECT_EQ(Bytes(dir / "LOG1.BAK"), std::string(c.backupAfter) == "OLD" ? kThree : c.backupAfter);
    }
}

TEST(LogRewrite, BackupNames)
{
    // The text from the last dot on is replaced, and a name without a dot gets the ending
    // appended. A dot counts only after the last slash, so the one in "/my.logs/NIFTY" is left
    // alone.
    EXPECT_EQ(BackupName("/log/LOG1.TXT"), "/log/LOG1.BAK");
    EXPECT_EQ(BackupName("/log/a.b.c"), "/log/a.b.BAK");
    EXPECT_EQ(BackupName("/log/NIFTY"), "/log/NIFTY.BAK");
    EXPECT_EQ(BackupName("/my.logs/NIFTY"), "/my.logs/NIFTY.BAK");
}

TEST(LogRewrite, ALogWhoseEveryArticleWasDeletedIsRemoved)
{
    for (bool bak : {false, true}) {
        SCOPED_TRACE(bak ? "with backup" : "without backup");
        LogDir dir;
        // Articles 0 to 2 belong to LOG1 and article 3 is mail 4 in LOG2. Deleting the first three
        // empties one log and leaves the other with nothing to do.
        LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree), dir.Write("LOG2.TXT", PcvanMail(4))});
        for (int i = 0; i < 3; ++i) s.At(i).state = kStateDeleted;
        const RewriteResult r = Rewrite(s, bak);
        EXPECT_TRUE(r.finished);
        EXPECT_FALSE(Exists(dir / "LOG1.TXT"));
        // No empty log stays behind. With a backup the old bytes go on under the backup's name,
        // without one they are gone.
        EXPECT_EQ(Exists(dir / "LOG1.BAK"), bak);
        if (bak) {
            EXPECT_EQ(Bytes(dir / "LOG1.BAK"), kThree);
        }
        EXPECT_EQ(Bytes(dir / "LOG2.TXT"), PcvanMail(4));
        EXPECT_EQ(r.count, 1);
    }
}

TEST(LogRewrite, ALogWithNothingDeletedKeepsItsBytesAndTimestamp)
{
    LogDir dir;
    // Text outside any article (a menu before the first mail) would be lost by a rewrite.
    const std::string untouched = "メニュー\r\n" + PcvanMail(5);
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree), dir.Write("LOG2.TXT", untouched)});
    SetOldTime(dir / "LOG2.TXT");
    s.At(0).state = kStateDeleted;
    // Backups are on, so the missing LOG2.BAK shows that a backup is made just for a log that is
    // to be replaced, not for each log in the store.
    const RewriteResult r = Rewrite(s, true);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(Bytes(dir / "LOG2.TXT"), untouched);
    EXPECT_EQ(MTime(dir / "LOG2.TXT"), 1000000000);
    EXPECT_FALSE(Exists(dir / "LOG2.BAK"));
    // kUntouched is a log without deleted articles; kUnchanged, in the next test, is one that had
    // a deletion but whose new text equals the old.
    EXPECT_EQ(r.logs[1], LogOutcome::kUntouched);
}

TEST(LogRewrite, ANewTextWithTheSameBytesKeepsTheTimestamp)
{
    // The deleted article is a second record of the last mail: the kept articles come
    // out byte for byte as the log was.
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree)});
    Article* copy = s.store->NewArticle(s.At(2));
    copy->serial = 3;
    copy->state = kStateDeleted;
    // The slot is freed before the new pointer goes in, and the count is raised to 4 because
    // Rewrite takes its range from it: with 3 the deleted record at index 3 would not be seen.
    s.store->FreeSlot(3);
    s.store->Slot(3) = copy;
    s.store->SetCount(4);
    SetOldTime(dir / "LOG1.TXT");
    const RewriteResult r = Rewrite(s, true);
    EXPECT_TRUE(r.finished);
    // The kept articles 0 to 2 give exactly the old text, so neither the file nor a backup is
    // written even with backups on. The extra record still leaves the store, hence a count of 3.
    EXPECT_EQ(r.logs[0], LogOutcome::kUnchanged);
    EXPECT_EQ(MTime(dir / "LOG1.TXT"), 1000000000);
    EXPECT_FALSE(Exists(dir / "LOG1.BAK"));
    EXPECT_EQ(r.count, 3);
}

TEST(LogRewrite, AReadOnlyLogIsLeftWithItsMessageAndTheOthersAreWritten)
{
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree), dir.Write("LOG2.TXT", kThree)});
    // A rename over the log needs write permission on the directory, not on the file, so the
    // file's own mode has to be looked at for a read-only log to be left alone.
    chmod((dir / "LOG1.TXT").c_str(), 0444);
    s.At(0).state = kStateDeleted;
    s.At(3).state = kStateDeleted;
    const RewriteResult r = Rewrite(s);
    // A log that is refused does not count as a stop: the message is given, the run goes on to
    // LOG2 and ends as finished.
    EXPECT_TRUE(r.finished);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "ReadOnlyFileですので\r\n削除しません");
    EXPECT_EQ(Bytes(dir / "LOG1.TXT"), kThree);
    EXPECT_EQ(Bytes(dir / "LOG2.TXT"), PcvanMail(2) + PcvanMail(3));
}

TEST(LogRewrite, ALogOnlyPartlyInTheStoreIsLeftWithItsMessage)
{
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree), dir.Write("LOG2.TXT", kThree)});
    s.At(0).state = kStateDeleted;
    s.At(3).state = kStateDeleted;
    RewriteRequest request;
    request.count = s.Count();
    // Logs are counted from 0, so this is LOG2. A rewrite puts out the articles in the store, and
    // those that did not fit there would be lost from the file.
    request.incompleteLog = 1;
    const RewriteResult r = RewriteLogs(*s.store, s.files, request);
    EXPECT_TRUE(r.finished);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "ｱｰﾃｨｸﾙ数が上限を越えたﾌｧｲﾙですので\r\n削除しません");
    EXPECT_EQ(Bytes(dir / "LOG1.TXT"), PcvanMail(2) + PcvanMail(3));
    EXPECT_EQ(Bytes(dir / "LOG2.TXT"), kThree);
}

TEST(LogRewrite, ALinkedLogIsRewrittenWhereItLiesAndTheLinkStays)
{
    LogDir dir;
    const std::string real = dir.Write("REAL.TXT", kThree);
    ASSERT_EQ(symlink(real.c_str(), (dir / "LINK.TXT").c_str()), 0);
    LoadedStore s = LoadStore({dir / "LINK.TXT"});
    s.At(2).state = kStateDeleted;
    // A rename onto the link's own path would put a plain file in the link's place and leave
    // REAL.TXT with the old text, so the new text has to go to the link's target.
    ASSERT_TRUE(Rewrite(s).finished);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a regular file.
    ASSERT_EQ(lstat((dir / "LINK.TXT").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Bytes(real), PcvanMail(1) + PcvanMail(2));
}

TEST(LogRewrite, ALogThatShrankSinceItWasLoadedIsNotWritten)
{
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree)});
    // The store still describes three mails while the file now holds one, so the kept articles 1
    // and 2 point past its end. Writing from those offsets could not give their text.
    dir.Write("LOG1.TXT", PcvanMail(1));
    s.At(0).state = kStateDeleted;
    const RewriteResult r = Rewrite(s);
    // Unlike a read-only log, this one stops the run. No temporary file stays and the store keeps
    // its three records, so the deletion can be tried again.
    EXPECT_FALSE(r.finished);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Could not open");
    EXPECT_EQ(Bytes(dir / "LOG1.TXT"), PcvanMail(1));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"LOG1.TXT"});
    EXPECT_EQ(s.Count(), 3);   // the deletion stays pending
}

TEST(LogRewrite, BytesAppendedSinceTheLogWasReadAreKept)
{
    LogDir dir;
    const std::string log = dir.Write("LOG1.TXT", kThree);
    LoadedStore s = LoadStore({log});
    dir.Write("LOG1.TXT", kThree + PcvanMail(9));   // the capture program went on writing
    for (int i = 0; i < 3; ++i) s.At(i).state = kStateDeleted;
    RewriteRequest request;
    request.count = s.Count();
    // One entry for each log: its size when it was read. Bytes beyond it belong to no article in
    // the store and are carried over, so the file ends up as mail 9 alone although all three
    // loaded articles are deleted.
    request.loadedSizes = {static_cast<int64_t>(kThree.size())};
    RewriteResult r = RewriteLogs(*s.store, s.files, request);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(Bytes(log), PcvanMail(9));   // not removed: the new capture stays

    LoadedStore shorter = LoadStore({dir.Write("LOG2.TXT", kThree)});
    dir.Write("LOG2.TXT", PcvanMail(1) + PcvanMail(2));
    shorter.At(0).state = kStateDeleted;
    // The request is used again with its loaded size still that of kThree, which LOG2 also had
    // when it was read. The file is now one mail shorter than that, and the rewrite refuses it.
    request.count = shorter.Count();
    r = RewriteLogs(*shorter.store, shorter.files, request);
    EXPECT_FALSE(r.finished);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Could not open");
    EXPECT_EQ(Bytes(dir / "LOG2.TXT"), PcvanMail(1) + PcvanMail(2));
}

TEST(LogRewrite, ALogInADirectoryThatCannotBeWrittenStaysAsItWas)
{
    if (geteuid() == 0) GTEST_SKIP() << "root may write any directory";
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree)});
    s.At(0).state = kStateDeleted;
    // Done after loading, since the new text is first written to a temporary file beside the log
    // and creating that is what must fail here.
    chmod(dir.Path().c_str(), 0555);
    const RewriteResult r = Rewrite(s);
    // Set back before the checks: an ASSERT that fails returns at once and would leave a directory
    // whose files cannot be removed.
    chmod(dir.Path().c_str(), 0755);
    EXPECT_FALSE(r.finished);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].text, "Could not append open");
    EXPECT_EQ(Bytes(dir / "LOG1.TXT"), kThree);
}

// One failing file step and the message it must give. A full disk (ENOSPC) has its own message;
// the other errors in the table share the general one for a log that cannot be written.
struct RewriteFault {
    const char* name;
    FileStep step;
    // Counted from 1 and separately for each kind of step: kWrite with 3 fails the third write,
    // however many other steps came before it.
    int nth;
    int error;
    bool shortWrite;
    bool makeBak;
    const char* message;
};

// With MakeBAKFile the steps are: link log -> backup, rename temp -> log (or, where
// the link fails, rename log -> backup first).
const RewriteFault kRewriteFaults[] = {
    {"temporary file not created", FileStep::kCreate, 1, EACCES, false, false, "Could not append open"},
    {"disk full on the first write", FileStep::kWrite, 1, ENOSPC, false, false, "ﾌﾘｰｻｲｽﾞが不足です"},
    {"disk full on the third write", FileStep::kWrite, 3, ENOSPC, false, false, "ﾌﾘｰｻｲｽﾞが不足です"},
    {"short write, then full", FileStep::kWrite, 2, ENOSPC, true, false, "ﾌﾘｰｻｲｽﾞが不足です"},
    {"I/O error on a write", FileStep::kWrite, 2, EIO, false, false, "Could not append open"},
    {"flush fails", FileStep::kFlush, 1, EIO, false, false, "Could not append open"},
    {"close fails", FileStep::kClose, 1, EIO, false, false, "Could not append open"},
    {"rename over the log refused", FileStep::kRename, 1, EACCES, false, false, "Could not append open"},
    {"rename over the log refused, backup linked", FileStep::kRename, 1, EACCES, false, true, "Could not append open"},
};

TEST(LogRewrite, EveryFailureLeavesTheLogByteIdenticalAndTheDeletionPending)
{
    for (const RewriteFault& f : kRewriteFaults) {
        SCOPED_TRACE(f.name);
        LogDir dir;
        LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree + PcvanMail(4))});
        s.At(1).state = kStateDeleted;
        FileFaults faults;
        faults.failNth[static_cast<int>(f.step)] = f.nth;
        faults.error = f.error;
        faults.shortWrite = f.shortWrite;
        // The third write can fail only if there is one, so the buffer is kept smaller than the
        // text of the three kept mails.
        faults.bufferBytes = 100;   // several writes for one log
        SetFileFaults(&faults);
        const RewriteResult r = Rewrite(s, f.makeBak);
        // The faults are a local object that the file steps reach through a pointer, so it is
        // taken away before the object goes out of scope and before an ASSERT can leave the loop.
        SetFileFaults(nullptr);
        EXPECT_FALSE(r.finished);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0].text, f.message);
        EXPECT_EQ(Bytes(dir / "LOG1.TXT"), kThree + PcvanMail(4));
        // In the last row the backup link already exists when the rename is refused, so it has to
        // be removed again.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"LOG1.TXT"});   // no temp, no backup
        EXPECT_EQ(s.Count(), 4);
        // Even a failed rewrite reorders the store: mail 2 was article 1 and is now article 3,
        // behind mails 1, 3 and 4. Indices taken before the call no longer hold.
        EXPECT_EQ(s.At(3).state, kStateDeleted);   // deleted articles sort last
    }
}

TEST(LogRewrite, WhereNoLinkCanBeMadeTheBackupIsARenameThatIsUndoneOnFailure)
{
    {
        LogDir dir;
        LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree)});
        s.At(1).state = kStateDeleted;
        FileFaults faults;
        // Refusing the link brings in the other way to make a backup: the log is renamed to the
        // backup, then the temporary file to the log.
        faults.failNth[static_cast<int>(FileStep::kLink)] = 1;
        faults.error = EPERM;
        SetFileFaults(&faults);
        const RewriteResult r = Rewrite(s, true);
        SetFileFaults(nullptr);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(Bytes(dir / "LOG1.TXT"), PcvanMail(1) + PcvanMail(3));
        EXPECT_EQ(Bytes(dir / "LOG1.BAK"), kThree);
    }
    // If rename 1 fails, the log has not moved. If rename 2 fails, the log already lies under the
    // backup's name and must be moved back, or no LOG1.TXT would be left.
    for (int failingRename : {1, 2}) {
        SCOPED_TRACE(failingRename == 1 ? "log to backup refused" : "temp to log refused");
        LogDir dir;
        LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree)});
        s.At(1).state = kStateDeleted;
        FileFaults faults;
        faults.failNth[static_cast<int>(FileStep::kLink)] = 1;
        faults.failNth[static_cast<int>(FileStep::kRename)] = failingRename;
        // One error value serves both failing steps, the link and the chosen rename.
        faults.error = EPERM;
        SetFileFaults(&faults);
        const RewriteResult r = Rewrite(s, true);
        SetFileFaults(nullptr);
        EXPECT_FALSE(r.finished);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0].text, "Could not append open");
        EXPECT_EQ(Bytes(dir / "LOG1.TXT"), kThree);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"LOG1.TXT"});
    }
}

TEST(LogRewrite, AfterAStopTheLogsAlreadyWrittenLoseTheirDeletedArticles)
{
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", kThree), dir.Write("LOG2.TXT", kThree)});
    s.At(0).state = kStateDeleted;
    s.At(3).state = kStateDeleted;
    FileFaults faults;
    // LOG1's temporary file is the first one created and succeeds, so the run stops with one log
    // replaced and one as it was.
    faults.failNth[static_cast<int>(FileStep::kCreate)] = 2;   // the second log's temporary file
    SetFileFaults(&faults);
    const RewriteResult r = Rewrite(s);
    SetFileFaults(nullptr);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(r.logs[0], LogOutcome::kReplaced);
    EXPECT_EQ(r.logs[1], LogOutcome::kFailed);
    EXPECT_EQ(Bytes(dir / "LOG1.TXT"), PcvanMail(2) + PcvanMail(3));
    EXPECT_EQ(Bytes(dir / "LOG2.TXT"), kThree);
    // Six articles less the one taken out of LOG1. Dropping LOG2's record as well would make the
    // store disagree with the file.
    EXPECT_EQ(s.Count(), 5);   // LOG2's deletion stays for the next rewrite
    // Nothing is marked again: the pending deletion alone makes this run rewrite LOG2, while LOG1
    // has none left and keeps its text.
    ASSERT_TRUE(Rewrite(s).finished);
    EXPECT_EQ(Bytes(dir / "LOG1.TXT"), PcvanMail(2) + PcvanMail(3));
    EXPECT_EQ(Bytes(dir / "LOG2.TXT"), PcvanMail(2) + PcvanMail(3));
}

}  // namespace
}  // namespace miruka::testing
