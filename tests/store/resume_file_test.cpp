/*
 * Checks that an article store survives being saved to a resume file and loaded again, and what
 * becomes of damaged files and failed saves. A test fills a store, then its header through
 * FillHeader, and only then calls SaveResume, because the header record in Scratch(0) carries the
 * article count and the current position. The file is two records of 308 bytes (header, then the
 * article at the current position), N forums of 72 bytes and the articles at 308 bytes each.
 * Damage is done by overwriting or cutting bytes at offsets worked out from that layout, so a
 * change to a record moves the offsets here too.
 */
#include "store/resume_file.h"
#include "store/resume_header.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/store/hand_store.h"

namespace miruka {
namespace {

using testing::AddArticle;
using testing::Num;
using testing::SetText;

// Gives each test a new directory of its own, so the directory listing shows exactly what a save
// left behind.
class ResumeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char dir[] = "/tmp/miruka-resume-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override
    {
        // rmdir takes only an empty directory, so the files go first. Subdirectories are not
        // handled; a test that makes one must remove it itself.
        for (const std::string& name : Files()) ::unlink((dir_ + "/" + name).c_str());
        ::rmdir(dir_.c_str());
    }

    std::string Path(const char* name) const { return dir_ + "/" + name; }

    // Lists the names in whatever order readdir gives them, so compare the result directly only
    // where at most one file is expected. Names with a leading dot are skipped, which drops the
    // "." and ".." entries; a directory that cannot be opened gives an empty list.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir_.c_str())) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            ::closedir(d);
        }
        return names;
    }

    std::string dir_;
};

// A file that cannot be opened gives an empty string, the same as an empty file, so callers check
// the size or compare with known contents.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// Takes the raw memory of a record, so comparisons also cover numbers, padding and the bytes
// behind a text's NUL. n must not exceed the size of the object at p.
std::string RecordBytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// Ten articles over the four mail entries, every field set to something that shows.
void FillTen(ArticleBase& base)
{
    for (int i = 0; i < 10; ++i) {
        Article& a = AddArticle(base, i % 2 ? 12 : 1, i % 4);
        a.readFlag = i % 3 == 0;
        // Only articles 1, 5 and 9 get a mark, each with its own index as the number.
        a.markNo = i % 4 == 1 ? i : 0;
        a.lineCount = 10 + i;
        a.length = 500 + i;
        a.firstLine = 3 * i + 1;
        a.fileIndex = 0;
        a.hitLine = i;
        a.prevHitLine = 999;
        a.hitColumn = 2 * i;
        a.hitLength = 4;
        a.depth = i % 3;
        // Slots 0 to depth hold i and the rest -1: article 5 has depth 2, so slots 0, 1 and 2 are
        // 5 and slots 3 to 19 are -1.
        for (int k = 0; k < 20; ++k) a.ancestors[k] = k <= a.depth ? i : -1;
        SetText(a.number, Num(100 + i).c_str());
        // Each article but the first names the one before it as parent: article 3 has number 103
        // and parent 102.
        SetText(a.parentNumber, i ? Num(99 + i).c_str() : "");
        SetText(a.id, "ABC01234");
        SetText(a.handle, "ミルカ");
        SetText(a.date, "97/05/03");
        SetText(a.time, "21:15");
        SetText(a.title, "題名 title");
    }
}

// Call this after the articles are added, since the header takes the article count from the store.
// A position outside the articles is allowed here; SaveResume deals with it.
void FillHeader(ArticleBase& base, const std::string& log, int position)
{
    ResumeView view;
    view.columnMode = 2;
    view.displayOrder = 5;
    view.currentPosition = position;
    view.noticeDisplay = 1;
    view.forumWidth = 10;
    view.logTime = 123456;
    view.logSize = 7890;
    FillResumeHeader(base, log, view);
}

TEST(ResumeHeader, EachViewFieldHasItsPlace)
{
    ArticleBase base;
    FillTen(base);
    base.Scratch(0).hitLine = 77;   // whatever an earlier header left
    // The values go in by member order, so a member added to or moved within ResumeView shifts
    // them. The numbers differ from one another, so that two swapped fields show up below.
    ResumeView view{3, 6, 4, true, true, 1, 12, 1000, 2000};
    FillResumeHeader(base, "/logs/B.LOG", view);
    const Article& h = base.Scratch(0);
    EXPECT_EQ(h.kind, 3) << "column mode";
    EXPECT_EQ(h.state, 6) << "display order";
    EXPECT_EQ(h.serial, 10u) << "article count";
    EXPECT_EQ(h.offset, 1000) << "log time";
    EXPECT_EQ(h.length, 2000) << "log size";
    EXPECT_EQ(h.lineCount, 4) << "current position";
    EXPECT_EQ(h.fileIndex, 0) << "loaded-file count";
    EXPECT_EQ(h.forumIndex, 1) << "ID selection";
    EXPECT_EQ(h.markNo, 1) << "comment tree built";
    EXPECT_STREQ(h.id, "3222");
    EXPECT_STREQ(h.title, "/logs/B.LOG");
    EXPECT_EQ(h.ancestors[0], 1) << "notice display";
    EXPECT_EQ(h.ancestors[1], 12) << "forum width";
    EXPECT_EQ(h.hitLine, 0) << "the other bytes are zero";
}

TEST_F(ResumeFile, FourForumsAndTenArticlesRoundTripByteForByte)
{
    ArticleBase base;
    FillTen(base);
    // FillTen registers no forum; the four are the mail entries a new store already has.
    ASSERT_EQ(base.ForumCount(), 4);
    FillHeader(base, "/logs/A.LOG", 3);
    const std::string file = Path("A.mkw");
    ASSERT_EQ(base.SaveResume(file), 1);

    const std::string bytes = Bytes(file);
    // Two leading records make 616 bytes, four forums 4 × 72 = 288 and ten articles 10 × 308 =
    // 3080, together 3984.
    ASSERT_EQ(bytes.size(), 616u + 288u + 3080u);
    EXPECT_EQ(base.Scratch(0).ancestors[2], 4) << "N goes into the header";
    EXPECT_EQ(bytes.substr(0, 308), RecordBytes(&base.Scratch(0), 308));
    EXPECT_EQ(bytes.substr(308, 308), RecordBytes(base.At(3), 308)) << "the record at the current position";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes.substr(616 + 72 * i, 72), RecordBytes(base.Forum(i), 72));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bytes.substr(904 + 308 * i, 308), RecordBytes(base.At(i), 308));
    EXPECT_EQ(Files(), std::vector<std::string>{"A.mkw"}) << "no temporary file is left";

    ArticleBase back;
    EXPECT_EQ(back.LoadResume(file), kResumeLoaded);
    ASSERT_EQ(back.Count(), 10);
    EXPECT_EQ(back.At(10), nullptr);
    EXPECT_EQ(back.Scratch(0).serial, 10u);
    EXPECT_EQ(RecordBytes(&back.Scratch(0), 308), bytes.substr(0, 308));
    EXPECT_EQ(RecordBytes(&back.Scratch(1), 308), bytes.substr(308, 308));
    ASSERT_EQ(back.ForumCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RecordBytes(back.Forum(i), 72), RecordBytes(base.Forum(i), 72));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(RecordBytes(back.At(i), 308), RecordBytes(base.At(i), 308)) << i;

    // ReadResumeHeader fills the same two scratch records as a full load, here in a store that has
    // seen no other file.
    ArticleBase header;
    EXPECT_EQ(header.ReadResumeHeader(file), 1);
    EXPECT_EQ(RecordBytes(&header.Scratch(0), 308), bytes.substr(0, 308));
    EXPECT_EQ(RecordBytes(&header.Scratch(1), 308), bytes.substr(308, 308));
    EXPECT_EQ(header.Count(), 0) << "the header alone fills no articles";
}

TEST_F(ResumeFile, LoadingReplacesTheForumTableAndEveryEarlierArticle)
{
    ArticleBase base;
    // Takes index 4, right behind the four mail entries, and so must come back at index 4 after
    // loading.
    base.RegisterForum("FMIRU", "ミルカ", 3);
    FillTen(base);
    FillHeader(base, "/logs/A.LOG", 0);
    ASSERT_EQ(base.SaveResume(Path("A.mkw")), 1);

    ArticleBase target;
    // The target is larger than the file in both tables, 30 articles against 10 and 14 forums
    // against 5, so anything left over from before would show.
    for (int i = 0; i < 30; ++i) AddArticle(target);
    for (int i = 0; i < 10; ++i) target.RegisterForum("X", std::to_string(i).c_str(), 0);
    ASSERT_EQ(target.LoadResume(Path("A.mkw")), kResumeLoaded);
    EXPECT_EQ(target.Count(), 10);
    EXPECT_EQ(target.ForumCount(), 5);
    EXPECT_STREQ(target.Forum(4)->code, "FMIRU");
    // Indexes 10 to 29 held articles before the load, and 30 and 31 lie beyond the old count as
    // well.
    for (int i = 10; i < 32; ++i) EXPECT_EQ(target.At(i), nullptr) << i;
    // Registrations look the forums up in the loaded table, not in the one it replaced.
    EXPECT_EQ(target.RegisterForum("FMIRU", "ミルカ", 0), 4);
    // This pair stood at index 7 of the old table. A lookup that still remembered it would return
    // 7; a new entry goes behind the five loaded ones, at 5.
    EXPECT_EQ(target.RegisterForum("X", "3", 0), 5) << "the replaced table's entries are gone";
    EXPECT_EQ(target.RegisterForum("FMIRU", "ミルカ", 0), 4);
}

// A damaged copy of a good file of 4 forums and 10 articles, and what loading it gives.
struct DamageCase {
    const char* name;
    // Changes the bytes of a good file in place; it may also shorten or lengthen them.
    std::function<void(std::string& bytes)> damage;
    int want;          // ResumeResult
    int wantCount;     // articles in the store afterwards (-1: the store is unchanged)
};

// Writes in the machine's own byte order, as the records are saved straight from memory. The four
// bytes from `at` must already exist in the string.
void PutInt(std::string& bytes, size_t at, int32_t v) { std::memcpy(&bytes[at], &v, 4); }
constexpr size_t kArticles = 904;                                    // 616 + 4 × 72
size_t RecordAt(int i) { return kArticles + 308 * static_cast<size_t>(i); }
// The ancestors array starts at byte 204 of a record, and its third int lies 8 bytes further on.
constexpr size_t kForumCount = 204 + 8;                               // header ancestors[2]

// Damage to the header's forum count or to the forum table refuses the whole file, since the
// articles' position and forum indexes depend on them. Damage to one article costs only that
// article, and the result is kResumePartly. The text cases overwrite a field over its full width,
// such as the title's 81 bytes from 119, so no NUL is left in it. A forum count of 200 would need
// 616 + 200 × 72 = 15016 bytes, far more than the 3984 there are.
const DamageCase kDamage[] = {
    {"empty file", [](std::string& b) { b.clear(); }, kResumeRefused, -1},
    {"header cut short", [](std::string& b) { b.resize(400); }, kResumeRefused, -1},
    {"last-position record cut", [](std::string& b) { b.resize(615); }, kResumeRefused, -1},
    {"forum count 201", [](std::string& b) { PutInt(b, kForumCount, 201); }, kResumeRefused, -1},
    {"forum count negative", [](std::string& b) { PutInt(b, kForumCount, -1); }, kResumeRefused, -1},
    {"forum count huge", [](std::string& b) { PutInt(b, kForumCount, 0x7fffffff); }, kResumeRefused, -1},
    {"forum count 0", [](std::string& b) { PutInt(b, kForumCount, 0); }, kResumeRefused, -1},
    {"forum count beyond the file", [](std::string& b) { PutInt(b, kForumCount, 200); }, kResumeRefused, -1},
    {"forum table cut", [](std::string& b) { b.resize(kArticles - 10); }, kResumeRefused, -1},
    {"forum code without NUL", [](std::string& b) { std::memset(&b[616 + 72], 'C', 16); }, kResumeRefused, -1},
    {"forum name without NUL", [](std::string& b) { std::memset(&b[616 + 16], 'N', 52); }, kResumeRefused, -1},
    {"no articles", [](std::string& b) { b.resize(kArticles); }, kResumeLoaded, 0},
    {"not a whole number of records", [](std::string& b) { b.append(100, 'x'); }, kResumePartly, 10},
    {"last record cut", [](std::string& b) { b.resize(RecordAt(9) + 300); }, kResumePartly, 9},
    {"title without NUL", [](std::string& b) { std::memset(&b[RecordAt(5) + 119], 'T', 81); }, kResumePartly, 9},
    {"number without NUL", [](std::string& b) { std::memset(&b[RecordAt(0) + 36], '9', 10); }, kResumePartly, 9},
    {"parent number without NUL", [](std::string& b) { std::memset(&b[RecordAt(1) + 46], '9', 10); }, kResumePartly, 9},
    {"dest number without NUL", [](std::string& b) { std::memset(&b[RecordAt(1) + 56], '9', 12); }, kResumePartly, 9},
    {"id without NUL", [](std::string& b) { std::memset(&b[RecordAt(2) + 72], 'I', 9); }, kResumePartly, 9},
    {"handle without NUL", [](std::string& b) { std::memset(&b[RecordAt(3) + 81], 'H', 19); }, kResumePartly, 9},
    {"date without NUL", [](std::string& b) { std::memset(&b[RecordAt(4) + 104], '9', 9); }, kResumePartly, 9},
    {"time without NUL", [](std::string& b) { std::memset(&b[RecordAt(9) + 113], '9', 6); }, kResumePartly, 9},
    {"forum index equal to N", [](std::string& b) { PutInt(b, RecordAt(2) + 32, 4); }, kResumePartly, 9},
    {"forum index negative", [](std::string& b) { PutInt(b, RecordAt(2) + 32, -1); }, kResumePartly, 9},
    {"file index 500", [](std::string& b) { PutInt(b, RecordAt(7) + 28, 500); }, kResumePartly, 9},
    {"file index negative", [](std::string& b) { PutInt(b, RecordAt(7) + 28, -2); }, kResumePartly, 9},
};

TEST_F(ResumeFile, DamagedFilesAreRefusedOrReadAsFarAsTheyAreSound)
{
    ArticleBase good;
    FillTen(good);
    FillHeader(good, "/logs/A.LOG", 2);
    ASSERT_EQ(good.SaveResume(Path("good.mkw")), 1);
    const std::string original = Bytes(Path("good.mkw"));

    for (const DamageCase& c : kDamage) {
        std::string bytes = original;
        c.damage(bytes);
        Write(Path("bad.mkw"), bytes);

        ArticleBase store;
        // Three titled articles and a fifth forum differ from the file's ten and four, so a
        // refused load that had already changed something would be noticed.
        for (int i = 0; i < 3; ++i) SetText(AddArticle(store).title, "kept");
        store.RegisterForum("FMIRU", "ミルカ", 1);
        const int result = store.LoadResume(Path("bad.mkw"));
        EXPECT_EQ(result, c.want) << c.name;
        if (c.wantCount < 0) {
            EXPECT_EQ(store.Count(), 3) << c.name;
            EXPECT_EQ(store.ForumCount(), 5) << c.name;
            EXPECT_STREQ(store.At(2)->title, "kept") << c.name;
            EXPECT_STREQ(store.Scratch(0).id, "") << c.name << ": a refused file leaves no tag to accept";
            continue;
        }
        ASSERT_EQ(store.Count(), c.wantCount) << c.name;
        // The count in the header is set to what was really taken: the file says 10, but with one
        // bad record the store must say 9.
        EXPECT_EQ(store.Scratch(0).serial, static_cast<uint32_t>(c.wantCount)) << c.name;
        EXPECT_EQ(store.At(c.wantCount), nullptr) << c.name;
        for (int i = 0; i < store.Count(); ++i) {
            const Article& a = *store.At(i);
            EXPECT_GE(a.forumIndex, 0) << c.name;
            EXPECT_LT(a.forumIndex, store.ForumCount()) << c.name;
            EXPECT_LT(std::strlen(a.title), sizeof a.title) << c.name;
        }
        int kept = 0;
        // kept moves on only at a match, so a dropped record is passed over: with record 5
        // damaged, store article 5 matches file record 6, and kept ends at 9. The second condition
        // stops before At(kept) gives null and before substr is asked for a record beyond a
        // shortened file.
        for (int i = 0; i < 10 && kept < store.Count(); ++i)
            if (RecordBytes(store.At(kept), 308) == bytes.substr(RecordAt(i), 308)) ++kept;
        EXPECT_EQ(kept, store.Count()) << c.name << ": the sound records, in file order";
    }
}

TEST_F(ResumeFile, MissingFilesAndDirectoriesAreRefused)
{
    ArticleBase store;
    AddArticle(store);
    EXPECT_EQ(store.LoadResume(Path("none.mkw")), kResumeRefused);
    // On Linux a directory can be opened for reading and only the read itself fails, so this is a
    // different case from the missing file.
    EXPECT_EQ(store.LoadResume(dir_), kResumeRefused);
    EXPECT_EQ(store.ReadResumeHeader(Path("none.mkw")), 0);
    EXPECT_EQ(store.ReadResumeHeader(dir_), 0);
    EXPECT_EQ(store.Count(), 1);
}

// The bytes of a resume file of one article over the four mail entries, written to `file`.
std::string SavedOneArticle(const std::string& file)
{
    ArticleBase base;
    AddArticle(base);
    FillHeader(base, "/logs/A.LOG", 0);
    // A failed save gives an empty string, which the callers' size check catches before they cut
    // into the bytes.
    return base.SaveResume(file) == 1 ? Bytes(file) : std::string();
}

TEST_F(ResumeFile, MoreThanTwentyThousandRecordsKeepTheFirstTwentyThousand)
{
    std::string bytes = SavedOneArticle(Path("big.mkw"));
    ASSERT_EQ(bytes.size(), kArticles + 308);
    const std::string record = bytes.substr(kArticles, 308);
    bytes.reserve(kArticles + 308 * 20002);
    // The saved file already holds one record, so counting from 1 brings it to 20002, two more
    // than the store takes.
    for (int i = 1; i < 20002; ++i) bytes += record;
    Write(Path("big.mkw"), bytes);
    ArticleBase store;
    // The surplus records are sound, but leaving them out still counts as a partial load.
    EXPECT_EQ(store.LoadResume(Path("big.mkw")), kResumePartly);
    EXPECT_EQ(store.Count(), 20000);
    EXPECT_EQ(store.Scratch(0).serial, 20000u);
    EXPECT_EQ(store.At(20000), nullptr);
}

TEST_F(ResumeFile, HeaderTextsAreEndedInsideTheirFields)
{
    std::string bytes = SavedOneArticle(Path("A.mkw"));
    ASSERT_EQ(bytes.size(), kArticles + 308);
    // Fills the title's 81 bytes without a NUL. Unlike an article record, a header with such a
    // text is still accepted: its last byte becomes the NUL, which leaves 80 characters, and
    // likewise 8 of the tag's 9 bytes.
    std::memset(&bytes[119], 'P', 81);   // header title
    std::memset(&bytes[72], 'T', 9);     // header tag
    // The same for the number in the second record, whose 10 bytes leave 9 digits.
    std::memset(&bytes[308 + 36], '1', 10);
    Write(Path("A.mkw"), bytes);

    ArticleBase store;
    ASSERT_EQ(store.ReadResumeHeader(Path("A.mkw")), 1);
    EXPECT_EQ(std::string(store.Scratch(0).title), std::string(80, 'P'));
    EXPECT_EQ(std::string(store.Scratch(0).id), std::string(8, 'T'));
    EXPECT_EQ(std::string(store.Scratch(1).number), std::string(9, '1'));

    // At 500 bytes the header record is whole, but the second record would end at 616. The read
    // fails, and the title taken by the successful call above is gone too.
    Write(Path("A.mkw"), bytes.substr(0, 500));
    EXPECT_EQ(store.ReadResumeHeader(Path("A.mkw")), 0);
    EXPECT_STREQ(store.Scratch(0).title, "") << "a cut header is not half taken";
}

// Ten articles to save where a file of other contents stands.
void TenOverAnOldFile(ArticleBase& base, const std::string& file)
{
    FillTen(base);
    FillHeader(base, "/logs/A.LOG", 0);
    Write(file, "old contents");
}

TEST_F(ResumeFile, SavingReplacesTheOldFileAndFailsWithoutTouchingIt)
{
    ArticleBase base;
    const std::string file = Path("A.mkw");
    TenOverAnOldFile(base, file);
    ASSERT_EQ(base.SaveResume(file), 1);
    EXPECT_EQ(Bytes(file).size(), 3984u);

    // The directory does not exist, so the save cannot begin, and no stray file may appear in the
    // test's directory.
    EXPECT_EQ(base.SaveResume(Path("no/such/dir/A.mkw")), 0);
    EXPECT_EQ(Files(), std::vector<std::string>{"A.mkw"});
}

TEST_F(ResumeFile, AShortWriteIsAFailureAndLeavesNoTrace)
{
    ArticleBase base;
    const std::string file = Path("A.mkw");
    TenOverAnOldFile(base, file);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that SaveResume can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. 1000 bytes
    // hold the 904 in front of the articles but no complete article, so the write starts well and
    // then breaks off.
    small.rlim_cur = 1000;   // the file needs 3984 bytes
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit applies to every file the process
    // writes and has to be lifted first.
    const int result = base.SaveResume(file);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bytes(file), "old contents");
    EXPECT_EQ(Files(), std::vector<std::string>{"A.mkw"});
}

// Saving applies the same rules as loading, but more strictly: where the loader drops one bad
// record, a single bad article makes the whole save fail and the old file stays.
TEST_F(ResumeFile, NothingIsWrittenThatTheReaderWouldCallDamaged)
{
    struct Case {
        const char* name;
        std::function<void(Article&)> spoil;
    };
    // Forum index 4 is the first invalid one, as the store has only the four mail entries, 0 to 3.
    const Case cases[] = {
        {"a file index beyond the loaded-file table", [](Article& a) { a.fileIndex = kMaxLoadedFiles; }},
        {"a negative file index", [](Article& a) { a.fileIndex = -1; }},
        {"a forum index beyond the forum table", [](Article& a) { a.forumIndex = 4; }},
        {"a title without its NUL", [](Article& a) { std::memset(a.title, 'x', sizeof a.title); }},
    };
    for (const Case& c : cases) {
        ArticleBase base;
        const std::string file = Path("A.mkw");
        TenOverAnOldFile(base, file);
        // Article 7 is neither first nor last, nor the one at the current position, so the check
        // has to reach every article and not just the ends.
        c.spoil(*base.At(7));
        EXPECT_EQ(base.SaveResume(file), 0) << c.name;
        EXPECT_EQ(Bytes(file), "old contents") << c.name;
        EXPECT_EQ(Files(), std::vector<std::string>{"A.mkw"}) << c.name;
    }

    ArticleBase base;
    const std::string file = Path("A.mkw");
    TenOverAnOldFile(base, file);
    base.At(7)->fileIndex = kMaxLoadedFiles - 1;
    ASSERT_EQ(base.SaveResume(file), 1) << "the last index of the table is sound";
    // Loading the file again shows that reader and writer draw the line for the file index at the
    // same place.
    ArticleBase back;
    EXPECT_EQ(back.LoadResume(file), kResumeLoaded);
    EXPECT_EQ(back.Count(), 10);
}

TEST_F(ResumeFile, ACurrentPositionOutsideTheTableWritesAnEmptyRecord)
{
    ArticleBase base;
    FillTen(base);
    // The ten articles have indexes 0 to 9, so 10 is the first position without one. The save
    // still succeeds, and the second record is written as 308 zero bytes, which keeps the forum
    // table at its offset of 616.
    FillHeader(base, "/logs/A.LOG", 10);
    ASSERT_EQ(base.SaveResume(Path("A.mkw")), 1);
    EXPECT_EQ(Bytes(Path("A.mkw")).substr(308, 308), std::string(308, '\0'));
}

}  // namespace
}  // namespace miruka
