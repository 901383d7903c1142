// miruka-cli extract and rewrite as a user runs them: written files compared byte for
// byte with the expected files in tests/fixtures/extract, refusals with their messages,
// and extracts of the bundled logs that load back as the same articles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/store/fixture_log.h"
#include "tests/store/log_files_fixture.h"

namespace miruka::testing {
namespace {

// The expected files are kept as UTF-8, while extract writes cp932, so they are converted before
// the bytes are compared. A failed read or conversion fails the test but still returns.
std::string Expected(const std::string& name)
{
    std::string utf8, cp932;
    EXPECT_TRUE(ReadWholeFile(std::string(MIRUKA_FIXTURES) + "/extract/" + name + ".expected", utf8)) << name;
    EXPECT_TRUE(Utf8LogToCp932(utf8, cp932));
    return cp932;
}

// One extract command: options go before the output name and fixtures after it. The expected name
// stands without its folder and its ".expected" ending.
struct ExtractRun {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> fixtures;
    const char* expected;
};

const ExtractRun kRuns[] = {
    {"class-3 line and the line after it left out", {}, {"extract_mail"}, "extract_mail"},
    {"ISH block lines left out", {"--no-ish"}, {"extract_mail"}, "extract_mail_no_ish"},
    {"command echoes before each forum's articles", {}, {"nifty_forum", "pcvan_sig"}, "nifty_forum_pcvan_sig"},
    {"a news article with a Path line after its Subject, written whole", {}, {"news"}, "news"},
    {"only the articles holding the search text", {"--search", "質問"}, {"nifty_forum", "extract_mail"},
     "search_question"},
};

TEST(ExtractCli, WritesTheExpectedFiles)
{
    for (const ExtractRun& run : kRuns) {
        SCOPED_TRACE(run.name);
        // A new directory for each run, so the first extract has to create OUT.TXT and the second
        // finds it there.
        LogDir dir;
        std::vector<std::string> args = {"--sjis", "extract"};
        args.insert(args.end(), run.options.begin(), run.options.end());
        args.push_back(dir / "OUT.TXT");
        for (const std::string& f : run.fixtures) args.push_back(FixtureLogPath(f));
        const CliResult r = RunMirukaCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string expected = Expected(run.expected);
        EXPECT_EQ(Bytes(dir / "OUT.TXT"), expected);

        // A second run appends, without the empty line that starts a new file.
        EXPECT_EQ(RunMirukaCli(args).status, 0);
        // The two bytes left out are the CR LF of that empty line: an expected file of 100 bytes
        // grows to 198.
        EXPECT_EQ(Bytes(dir / "OUT.TXT"), expected + expected.substr(2));
    }
}

TEST(ExtractCli, RefusalsEndWithTheirMessageAndNoFile)
{
    LogDir dir;
    const std::string log = FixtureLogPath("extract_mail");
    // args holds everything after "extract", so a case can put options before the output name or
    // pass the log itself as the output.
    struct Refusal { const char* name; std::vector<std::string> args; const char* message; };
    const Refusal kRefusals[] = {
        {"output is a directory", {dir.Path(), log}, "Could not append open"},
        {"output is a loaded log", {log, log}, "the output is one of the logs"},
        {"refused extension", {dir / "OUT.bmp", log}, "ﾌｧｲﾙ名がおかしいです。"},
        {"unclosed class", {"--search", "[ab", dir / "OUT.TXT", log}, "[ ]が閉じていません！"},
        {"nothing found", {"--search", "見つからない", dir / "OUT.TXT", log}, "ｱｰﾃｨｸﾙがない"},
    };
    // One case names the fixture log as its own output, so the log is compared after each case to
    // show that nothing was appended to it.
    const std::string before = Bytes(log);
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--sjis", "extract"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult r = RunMirukaCli(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A refusal must not leave an empty output file behind either. The cases share one
        // directory, so a file left by one would also fail those after it.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{});
        EXPECT_EQ(Bytes(log), before);
    }
}

// The dump columns that say what an article is (not where it lies).
std::string ArticleFacts(const std::string& log)
{
    const CliResult r = RunMirukaCli({"--sjis", "dump", log});
    std::string facts;
    // Skips the heading line. With no output at all, npos + 1 is 0, the loop does not run and the
    // result is empty.
    size_t from = r.out.find('\n') + 1;
    while (from < r.out.size()) {
        const size_t end = r.out.find('\n', from);
        std::vector<std::string> cols;
        size_t c = from;
        // The bound is inclusive so that an empty last column is kept: after the tab in "a\t\n", c
        // equals end and one more empty field is added. Once the last field is taken, c is end + 1
        // and the loop stops.
        while (c <= end) {
            const size_t tab = std::min(r.out.find('\t', c), end);
            cols.push_back(r.out.substr(c, tab - c));
            c = tab + 1;
        }
        // kind, state, then forum code … title
        facts += cols[1] + "\t" + cols[2];
        // Columns 9 to 18 are compared. The serial, the file index in column 8 and the hit columns
        // from 19 on stay out, since they depend on the load or the search and not on the article.
        for (size_t i = 9; i <= 18 && i < cols.size(); ++i) facts += "\t" + cols[i];
        facts += "\n";
        from = end + 1;
    }
    return facts;
}

TEST(ExtractCli, AnExtractOfEachBundledLogLoadsBackAsTheSameArticles)
{
    for (const char* sample : {"NIFTY.LOG", "PCVAN.LOG", "INET.LOG"}) {
        SCOPED_TRACE(sample);
        LogDir dir;
        // The samples lie outside the fixtures, so the path climbs two directories from there.
        const std::string log = std::string(MIRUKA_FIXTURES) + "/../../resources/samples/" + sample;
        ASSERT_EQ(RunMirukaCli({"extract", dir / "OUT.LOG", log}).status, 0);
        const std::string facts = ArticleFacts(log);
        // Two failed dumps would both give empty facts and compare equal; this makes sure that
        // articles were read.
        EXPECT_GT(facts.size(), 10u);
        EXPECT_EQ(ArticleFacts(dir / "OUT.LOG"), facts);
    }
}

TEST(RewriteCli, DeletesByItsSerialWithTheBackup)
{
    LogDir dir;
    const std::string log = dir.Write("LOG1.TXT", PcvanMail(1) + PcvanMail(2) + PcvanMail(3));
    // Serials start at 0, so serial 1 is the second article. The backup takes the log's name with
    // the extension BAK and holds the log as it was before the deletion.
    const CliResult r = RunMirukaCli({"rewrite", "--bak", "--delete", "1", log});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Bytes(log), PcvanMail(1) + PcvanMail(3));
    EXPECT_EQ(Bytes(dir / "LOG1.BAK"), PcvanMail(1) + PcvanMail(2) + PcvanMail(3));
}

}  // namespace
}  // namespace miruka::testing
