// The extract writer: marked articles appended in mark order, the empty first line of
// a new output, articles of the output itself, failures that leave the output as it
// was with the marks kept, and a move that takes every byte of an article along.
#include <gtest/gtest.h>

#include <cerrno>

#include "store/article_extract.h"
#include "store/display_orders.h"
#include "store/file_steps.h"
#include "store/log_rewrite.h"
#include "tests/store/log_files_fixture.h"

namespace miruka::testing {
namespace {

std::string NineMails()
{
    std::string log;
    for (int n = 1; n <= 9; ++n) log += PcvanMail(n);
    return log;
}

ExtractResult Extract(LoadedStore& s, const std::string& output, bool move = false)
{
    ExtractRequest request;
    request.output = output;
    request.move = move;
    request.displayOrder = kOrderFile;
    request.count = s.Count();
    request.currentPosition = 3;
    return ExtractMarked(*s.store, s.files, request);
}

TEST(ArticleExtract, WritesTheArticlesInTheOrderTheyWereMarked)
{
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", NineMails())});
    ASSERT_EQ(s.Count(), 9);
    s.At(4).markNo = 1;   // articles 5, 2, 9 marked in this order
    s.At(1).markNo = 2;
    s.At(8).markNo = 3;
    const ExtractResult r = Extract(s, dir / "OUT.TXT");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(Bytes(dir / "OUT.TXT"), "\r\n" + PcvanMail(5) + PcvanMail(2) + PcvanMail(9));
    EXPECT_EQ(r.written, 3);
    EXPECT_EQ(s.store->CountMarked(), 0);
    EXPECT_EQ(r.currentPosition, 3);          // back in file order, the same article current
    EXPECT_EQ(s.At(3).serial, 3u);
}

TEST(ArticleExtract, AppendsToAnExistingOutputWithoutTheFirstEmptyLine)
{
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", NineMails())});
    dir.Write("OUT.TXT", "before\r\n");
    s.At(0).markNo = 1;
    ASSERT_TRUE(Extract(s, dir / "OUT.TXT").ok);
    EXPECT_EQ(Bytes(dir / "OUT.TXT"), "before\r\n" + PcvanMail(1));
}

TEST(ArticleExtract, AMoveKeepsTheMarksForTheDeletion)
{
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", NineMails())});
    s.At(2).markNo = 1;
    ASSERT_TRUE(Extract(s, dir / "OUT.TXT", true).ok);
    EXPECT_EQ(s.At(2).markNo, 1);
}

TEST(ArticleExtract, AnArticleOfTheOutputItselfIsNotWrittenAndLosesItsMark)
{
    LogDir dir;
    const std::string log = dir.Write("LOG1.TXT", NineMails());
    const std::string other = dir.Write("LOG2.TXT", PcvanMail(7));
    LoadedStore s = LoadStore({log, other});
    s.At(0).markNo = 1;
    s.At(0).state = kStateFiltered;
    s.At(9).markNo = 2;
    ASSERT_TRUE(Extract(s, log).ok);
    EXPECT_EQ(Bytes(log), NineMails() + PcvanMail(7));
    EXPECT_EQ(s.At(0).markNo, 0);
    EXPECT_EQ(s.At(0).state, kStateShown);
}

TEST(ArticleExtract, ReportsTheReadStateRecordsOfReadArticlesOnly)
{
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", NineMails())});
    s.At(1).markNo = 1;
    s.At(2).markNo = 2;
    s.At(2).readFlag = 1;
    std::vector<uint32_t> records;
    ExtractRequest request;
    request.output = dir / "OUT.TXT";
    request.count = s.Count();
    request.readRecord = [&records](const Article& a) { records.push_back(a.serial); };
    ASSERT_TRUE(ExtractMarked(*s.store, s.files, request).ok);
    EXPECT_EQ(records, std::vector<uint32_t>{2});
}

struct ExtractFault {
    const char* name;
    FileStep step;
    int error;
    bool shortWrite;
    bool existingOutput;
    const char* message;
};

const ExtractFault kExtractFaults[] = {
    {"disk full on appending", FileStep::kWrite, ENOSPC, false, true, "ﾌﾘｰｻｲｽﾞが不足です"},
    {"short write then full", FileStep::kWrite, ENOSPC, true, true, "ﾌﾘｰｻｲｽﾞが不足です"},
    {"I/O error on appending", FileStep::kWrite, EIO, false, true, "Could not append open"},
    {"flush fails on appending", FileStep::kFlush, EIO, false, true, "Could not append open"},
    {"close fails on appending", FileStep::kClose, EIO, false, true, "Could not append open"},
    {"disk full in a new output", FileStep::kWrite, ENOSPC, false, false, "ﾌﾘｰｻｲｽﾞが不足です"},
    {"I/O error in a new output", FileStep::kWrite, EIO, false, false, "Could not create open"},
    {"new output cannot be created", FileStep::kCreate, EACCES, false, false, "Could not create open"},
    {"output cannot be opened", FileStep::kCreate, EACCES, false, true, "Could not append open"},
};

TEST(ArticleExtract, AFailureLeavesTheOutputAsItWasAndKeepsTheMarks)
{
    for (const ExtractFault& f : kExtractFaults) {
        SCOPED_TRACE(f.name);
        LogDir dir;
        LoadedStore s = LoadStore({dir.Write("LOG1.TXT", NineMails())});
        if (f.existingOutput) dir.Write("OUT.TXT", "before\r\n");
        s.At(4).markNo = 1;
        s.At(1).markNo = 2;
        FileFaults faults;
        faults.failNth[static_cast<int>(f.step)] = 1;
        faults.error = f.error;
        faults.shortWrite = f.shortWrite;
        SetFileFaults(&faults);
        const ExtractResult r = Extract(s, dir / "OUT.TXT");
        SetFileFaults(nullptr);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, f.message);
        if (f.existingOutput) EXPECT_EQ(Bytes(dir / "OUT.TXT"), "before\r\n");
        else EXPECT_FALSE(Exists(dir / "OUT.TXT"));
        EXPECT_EQ(s.At(4).markNo, 1);
        EXPECT_EQ(s.At(1).markNo, 2);
        EXPECT_EQ(s.At(3).serial, 3u);   // sorted back into the display order
    }
}

TEST(ArticleExtract, ALogThatVanishedOrShrankIsNotCopiedHalf)
{
    LogDir dir;
    const std::string log = dir.Write("LOG1.TXT", NineMails());
    LoadedStore s = LoadStore({log});
    s.At(0).markNo = 1;
    s.At(8).markNo = 2;
    dir.Write("LOG1.TXT", PcvanMail(1) + PcvanMail(2));   // shrank
    ExtractResult r = Extract(s, dir / "OUT.TXT");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Could not open");
    EXPECT_FALSE(Exists(dir / "OUT.TXT"));

    std::remove(log.c_str());   // vanished
    dir.Write("OUT.TXT", "before\r\n");
    r = Extract(s, dir / "OUT.TXT");
    EXPECT_EQ(r.message, "Could not open");
    EXPECT_EQ(Bytes(dir / "OUT.TXT"), "before\r\n");
}

TEST(ArticleExtract, AnOutputThatIsADirectoryIsRefused)
{
    LogDir dir;
    LoadedStore s = LoadStore({dir.Write("LOG1.TXT", NineMails())});
    s.At(0).markNo = 1;
    const ExtractResult r = Extract(s, dir.Path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Could not append open");
}

// The bytes of the article with this serial, as they lie in its log.
std::string ArticleBytes(LoadedStore& s, uint32_t serial)
{
    for (int i = 0; i < s.Count(); ++i) {
        const Article& a = s.At(i);
        if (a.serial == serial) return Bytes(s.files[a.fileIndex]).substr(a.offset, a.length + 1);
    }
    return "";
}

// The news fixture's third article carries a "Path: " line after its Subject: a line
// that ends an article on the screen, but that the reading loop keeps inside it, with
// the rest of the article after it.
TEST(ArticleExtract, AMoveTakesEveryByteOfAnArticleWithAPromptInside)
{
    LogDir dir;
    const std::string original = FixtureLogBytes("news");
    ASSERT_FALSE(original.empty());
    const std::string log = dir.Write("NEWS.LOG", original);
    LoadedStore s = LoadStore({log});
    ASSERT_EQ(s.Count(), 3);
    const std::string article = ArticleBytes(s, 2);
    ASSERT_NE(article.find("Path: news.example.jp!jiro\r\n---\r\n"), std::string::npos);
    ASSERT_EQ(article.substr(article.size() - 14), "テストです。\r\n");

    const std::string others = ArticleBytes(s, 0) + ArticleBytes(s, 1);
    s.At(2).markNo = 1;
    ASSERT_TRUE(Extract(s, dir / "OUT.LOG", true).ok);
    EXPECT_EQ(Bytes(dir / "OUT.LOG"), "\r\n" + s.store->CommandEcho(42, 2) + article);

    // The deletion that follows, made final by the rewrite.
    s.At(2).state = kStateDeleted;
    RewriteRequest rewrite;
    rewrite.count = s.Count();
    ASSERT_TRUE(RewriteLogs(*s.store, s.files, rewrite).finished);
    // What stays is the two other articles under their echo, whole.
    EXPECT_EQ(Bytes(log), s.store->CommandEcho(42, 0) + others);

    LoadedStore moved = LoadStore({dir / "OUT.LOG"});
    ASSERT_EQ(moved.Count(), 1);
    EXPECT_EQ(ArticleBytes(moved, 0), article);
}

// An article that ends with the heading of the next conference (as captured) puts the
// lines after it under that conference: the article written after it gets its own
// command echo again, even when it is the same as the one written before.
TEST(ArticleExtract, AnArticleAfterAConferenceHeadingGetsItsEchoAgain)
{
    LogDir dir;
    const std::string original = FixtureLogBytes("logcut_forum");
    ASSERT_FALSE(original.empty());
    LoadedStore s = LoadStore({dir.Write("FORUM.LOG", original)});
    ASSERT_EQ(s.Count(), 4);
    ASSERT_NE(ArticleBytes(s, 2).find("MES( 4):FORUM12"), std::string::npos);
    s.At(2).markNo = 1;   // the reply, whose text ends with the heading of conference 4
    s.At(0).markNo = 2;   // then a message of its own conference 3
    s.At(3).markNo = 3;   // then the message of conference 4
    const std::string reply = ArticleBytes(s, 2);
    ASSERT_TRUE(Extract(s, dir / "OUT.LOG").ok);
    const std::string out = Bytes(dir / "OUT.LOG");
    EXPECT_EQ(out, "\r\n" + s.store->CommandEcho(12, 2) + reply + s.store->CommandEcho(12, 0) + ArticleBytes(s, 0) +
                       s.store->CommandEcho(12, 3) + ArticleBytes(s, 3));

    LoadedStore back = LoadStore({dir / "OUT.LOG"});
    ASSERT_EQ(back.Count(), 3);
    const char* conferences[] = {"FORUM1", "FORUM1", "FORUM12"};
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(back.store->Forum(back.At(i).forumIndex)->name, conferences[i]) << i;
}

struct NameCase { const char* name; const char* path; bool rejected; };
const NameCase kNames[] = {
    {"bmp is refused", "/tmp/data.bmp", true},
    {"rc has two characters", "/tmp/data.rc", false},
    {"EXE in other case", "/tmp/DATA.EXE", false},
    {"com", "a.com", true},
    {"cpp", "x/y.cpp", true},
    {"no extension", "/tmp/data", false},
    {"a dot in the directory only", "/tmp/my.bmp/data", false},
    {"log", "/tmp/data.log", false},
};

TEST(ArticleExtract, RefusedOutputNames)
{
    for (const NameCase& c : kNames) EXPECT_EQ(RejectedOutputName(c.path), c.rejected) << c.name;
}

TEST(ArticleExtract, TheOutputIsALoadedLogWhenItIsTheSameFile)
{
    LogDir dir;
    const std::string log = dir.Write("LOG1.TXT", "x");
    EXPECT_TRUE(OutputIsLoadedLog(dir.Path() + "./LOG1.TXT", {log}));
    EXPECT_FALSE(OutputIsLoadedLog(dir / "LOG2.TXT", {log}));
}

}  // namespace
}  // namespace miruka::testing
