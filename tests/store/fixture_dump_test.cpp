// Whole-program runs: for every log fixture with a <name>.dump beside it, the output
// of `miruka-cli dump` must equal the .dump file byte for byte. An optional
// <name>.args holds extra arguments of the dump command, one per line (UTF-8), put
// before the file; an optional <name>.stderr is compared with what the run wrote to
// stderr. Every run takes 1997-05-10 as today (MIRUKA_TODAY).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type from = 0;
    while (from < text.size()) {
        std::string::size_type nl = text.find('\n', from);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(from, nl - from));
        from = nl + 1;
    }
    return lines;
}

// A few lines of unified-style diff around the first line where the texts differ.
std::string FirstDifference(const std::string& want, const std::string& got)
{
    const std::vector<std::string> a = SplitLines(want), b = SplitLines(got);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::ostringstream d;
    const size_t from = i >= 2 ? i - 2 : 0;
    d << "@@ line " << (i + 1) << " @@\n";
    for (size_t k = from; k < i; ++k) d << " " << a[k] << "\n";
    for (size_t k = i; k < a.size() && k < i + 5; ++k) d << "-" << a[k] << "\n";
    for (size_t k = i; k < b.size() && k < i + 5; ++k) d << "+" << b[k] << "\n";
    if (a.size() != b.size()) d << "(" << a.size() << " lines expected, " << b.size() << " written)\n";
    if (want.size() == got.size() && a == b) d << "(the texts differ in their final line end)\n";
    return d.str();
}

class DumpFixtureTest : public ::testing::Test {
public:
    explicit DumpFixtureTest(std::string name) : name_(std::move(name)) {}

    void TestBody() override
    {
        const std::string base = FixtureLogDir() + "/" + name_;
        const std::string log = FixtureLogPath(name_);
        ASSERT_FALSE(log.empty()) << "fixture " << name_ << " cannot be prepared";
        std::vector<std::string> args{"dump"};
        std::string argText;
        if (ReadWholeFile(base + ".args", argText))
            for (const std::string& a : SplitLines(argText))
                if (!a.empty()) args.push_back(a);
        args.push_back(log);

        std::string want;
        ASSERT_TRUE(ReadWholeFile(base + ".dump", want));
        const CliResult r = RunMirukaCli(args);
        ASSERT_NE(r.status, -1) << "miruka-cli did not exit normally on " << name_ << "\n" << r.err;
        EXPECT_TRUE(r.out == want) << name_ << ".dump differs from the output:\n" << FirstDifference(want, r.out);

        std::string wantErr;
        if (ReadWholeFile(base + ".stderr", wantErr)) {
            EXPECT_TRUE(r.err == wantErr) << name_ << ".stderr differs:\n" << FirstDifference(wantErr, r.err);
        }
    }

private:
    std::string name_;
};

TEST(FixtureLog, TextBecomesCp932WithCrLf)
{
    std::string bytes;
    ASSERT_TRUE(Utf8LogToCp932(u8"★タイトル ～\nabc\n", bytes));
    EXPECT_EQ(bytes, "★タイトル ～\r\nabc\r\n");   // narrow literals are cp932
    EXPECT_FALSE(Utf8LogToCp932(u8"\u00e9\n", bytes)) << "a character without a cp932 form";
}

// One test per fixture, so that a failure names the fixture.
const bool kRegistered = [] {
    for (const std::string& name : FixturesWithDump()) {
        ::testing::RegisterTest("FixtureDump", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                [name]() -> ::testing::Test* { return new DumpFixtureTest(name); });
    }
    return true;
}();

}  // namespace
}  // namespace miruka::testing
