// The log-cut definition file: the form of its lines, the "$" fields, the limits of
// its buffers, bad files, and the names of the group files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/store/fixture_log.h"
#include "tests/store/irregular_paths.h"
#include "titlewin/text/log_cut_definition.h"

namespace miruka {
namespace {

// One definition line and what parsing it must give. Rows that are not Used stop after the
// verdict, which leaves the remaining members empty or zero; those members are not compared for
// such rows.
struct LineCase {
    const char* name;
    std::string text;
    LineVerdict verdict;
    std::string key;
    std::string sub;
    std::string out;
    int mode;
    int blockSize;
};

// Has to stand before kLines: both are built at run time, and objects at namespace scope in one
// file are initialised in the order of their definitions.
const std::string k127(127, 'k');

// Limits are tested from both sides where a row exists for each: OUT at 81 and 82 bytes, KEY at
// 127 and 128. In the row for text after the first =, 121 bytes of SUB, the second = and the 6
// bytes of /cut/F make 128. The row with a NUL passes its length, 12, because a string built from
// the bare literal would end at the NUL and lose .LOG.
const LineCase kLines[] = {
    {"a slash starts a comment", "/FORUM1=/cut/F1.LOG", LineVerdict::Comment},
    {"an empty line is a comment", "", LineVerdict::Comment},
    {"a line without = is ignored", "FORUM1 /cut/F1.LOG", LineVerdict::Ignored},
    {"a line starting with = is ignored", "=/cut/F1.LOG", LineVerdict::Ignored},
    {"KEY=OUT", "FORUM1=/cut/F1.LOG", LineVerdict::Used, "FORUM1", "", "/cut/F1.LOG", kCutWhole},
    {"KEY=SUB=OUT", "FORUM1=AB=/cut/F1.LOG", LineVerdict::Used, "FORUM1", "AB", "/cut/F1.LOG", kCutWhole},
    {"an empty OUT after SUB is ignored", "FORUM1=AB=", LineVerdict::Ignored},
    {"an empty OUT is ignored", "FORUM1=", LineVerdict::Ignored},
    {"a second = right after the first belongs to OUT", "FORUM1==x.LOG", LineVerdict::Used, "FORUM1", "", "=x.LOG",
     kCutWhole},
    {"YM splits by year and month", "FORUM1=/cut/F$YM$.LOG", LineVerdict::Used, "FORUM1", "", "/cut/F$YM$.LOG",
     kCutYearMonth},
    {"ym in any case", "FORUM1=/cut/F$yM$.LOG", LineVerdict::Used, "FORUM1", "", "/cut/F$yM$.LOG", kCutYearMonth},
    {"a number splits by blocks", "FORUM1=/cut/N$500$.LOG", LineVerdict::Used, "FORUM1", "", "/cut/N$500$.LOG",
     kCutBlocks, 500},
    {"blocks are at least 100", "FORUM1=/cut/N$50$.LOG", LineVerdict::Used, "FORUM1", "", "/cut/N$50$.LOG", kCutBlocks,
     100},
    {"digits then text count as the number", "FORUM1=/cut/N$200x$.LOG", LineVerdict::Used, "FORUM1", "",
     "/cut/N$200x$.LOG", kCutBlocks, 200},
    {"another field ignores the line", "FORUM1=/cut/X$AB$.LOG", LineVerdict::Ignored},
    {"an empty field ignores the line", "FORUM1=/cut/X$$.LOG", LineVerdict::Ignored},
    {"one $ is part of the name", "FORUM1=/cut/A$.LOG", LineVerdict::Used, "FORUM1", "", "/cut/A$.LOG", kCutWhole},
    {"OUT of 81 bytes is used", "F=/" + std::string(80, 'o'), LineVerdict::Used, "F", "",
     "/" + std::string(80, 'o'), kCutWhole},
    {"OUT of 82 bytes is refused", "F=/" + std::string(81, 'o'), LineVerdict::Refused},
    {"KEY of 128 bytes is refused", k127 + "k=/cut/F.LOG", LineVerdict::Refused},
    {"KEY of 127 bytes is used", k127 + "=/cut/F.LOG", LineVerdict::Used, k127, "", "/cut/F.LOG", kCutWhole},
    {"128 bytes after the first = are refused", "F=" + std::string(121, 's') + "=/cut/F", LineVerdict::Refused},
    {"a line of 256 bytes is refused", "F=" + std::string(254, 'o'), LineVerdict::Refused},
    {"a control byte is not text", std::string("F=/cut/\x01.LOG"), LineVerdict::Refused},
    {"a NUL byte is not text", std::string("F=/cut/\0.LOG", 12), LineVerdict::Refused},
};

TEST(LogCutDefinition, ReadsEachFormOfLine)
{
    // Both results are created anew for each row, so a field left unset by the parser cannot pass
    // with the value of the row before.
    for (const LineCase& c : kLines) {
        LogCutLine line;
        RefusedLine refused;
        EXPECT_EQ(ParseDefinitionLine(c.text, 7, line, refused), c.verdict) << c.name;
        // The parser sees one line only, so the number it reports for a refused line is the one
        // handed in, here 7.
        if (c.verdict == LineVerdict::Refused) {
            EXPECT_EQ(refused.lineNumber, 7) << c.name;
        }
        if (c.verdict != LineVerdict::Used) continue;
        EXPECT_EQ(line.key, c.key) << c.name;
        EXPECT_EQ(line.sub, c.sub) << c.name;
        EXPECT_EQ(line.out, c.out) << c.name;
        EXPECT_EQ(line.mode, c.mode) << c.name;
        // The block size has a meaning in this mode only. It is the value after the minimum is
        // applied: $50$ in the name gives 100, while the text of out keeps $50$.
        if (c.mode == kCutBlocks) {
            EXPECT_EQ(line.blockSize, c.blockSize) << c.name;
        }
    }
}

struct NameCase { const char* out; int group; const char* name; };
// A year and month group goes into the name as at least three digits, so 12 becomes 012. For
// blocks the number is the group times the block size, divided by 100: group 3 of 500 gives 1500 /
// 100 = 15, written 015. Group 1234 of 100 gives 1234, which keeps all four digits.
const NameCase kNames[] = {
    {"/cut/F1.LOG", 0, "/cut/F1.LOG"},
    {"/cut/F$YM$.LOG", 701, "/cut/F701.LOG"},
    {"/cut/F$YM$.LOG", 702, "/cut/F702.LOG"},
    {"/cut/F$YM$.LOG", 12, "/cut/F012.LOG"},
    {"/cut/N$500$.LOG", 1, "/cut/N005.LOG"},
    {"/cut/N$500$.LOG", 2, "/cut/N010.LOG"},
    {"/cut/N$500$.LOG", 3, "/cut/N015.LOG"},
    {"/cut/N$100$.LOG", 3, "/cut/N003.LOG"},
    {"N$100$", 1234, "N1234"},
};

TEST(LogCutDefinition, NamesTheFileOfEachGroup)
{
    for (const NameCase& c : kNames) {
        LogCutLine line;
        RefusedLine refused;
        // Stops the test on failure, because the name below is built from the out, mode and block
        // size that this call fills in.
        ASSERT_EQ(ParseDefinitionLine(std::string("F=") + c.out, 1, line, refused), LineVerdict::Used) << c.out;
        EXPECT_EQ(GroupOutputName(line, c.group), c.name) << c.out << " " << c.group;
    }
}

// Runs bytes through a real file, so the tests below cover line splitting and numbering as well as
// parsing. The check is an EXPECT because the ASSERT macros return without a value and cannot be
// used in a function that returns one.
LogCutDefinition Read(const std::string& bytes)
{
    LogCutDefinition d;
    EXPECT_TRUE(ReadLogCutDefinition(testing::WriteTempFile("logcut.def", bytes), d));
    return d;
}

TEST(LogCutDefinition, AFileOfCrLfLinesWithCommentsAndAnOverlongLine)
{
    // The tail of this line looks like a valid definition. A reader that cut long lines into
    // buffer-sized pieces could take the last piece for a line of its own and add OTHER.LOG.
    const std::string longLine = "F=" + std::string(100 * 1024, 'x') + "=/cut/OTHER.LOG";
    const LogCutDefinition d = Read("/ a comment\r\n\r\nFORUM1=/cut/F1.LOG\r\n" + longLine +
                                    "\r\nX$AB$\r\nFORUM2=/cut/F$YM$.LOG\r\nFORUM3=/cut/F3.LOG\r\n/" +
                                    std::string(1000, '/') + "=x\r\nFORUM4=/cut/F4.LOG");
    ASSERT_EQ(d.lines.size(), 4u);
    EXPECT_EQ(d.lines[0].lineNumber, 3);
    EXPECT_EQ(d.lines[0].out, "/cut/F1.LOG");   // no CR kept
    EXPECT_EQ(d.lines[1].lineNumber, 6);
    EXPECT_EQ(d.lines[1].mode, kCutYearMonth);
    EXPECT_EQ(d.lines[2].out, "/cut/F3.LOG");
    EXPECT_EQ(d.lines[3].out, "/cut/F4.LOG");   // the last line needs no line end
    // The long line is refused as a whole: no piece of it becomes a line of its own.
    ASSERT_EQ(d.refused.size(), 1u);
    EXPECT_EQ(d.refused[0].lineNumber, 4);
    EXPECT_EQ(d.refused[0].problem, DefinitionProblem::LineTooLong);
    EXPECT_NE(RefusedLinesMessage(d.refused).find("4行目"), std::string::npos);
}

TEST(LogCutDefinition, StopsAtCtrlZAndReadsLfLines)
{
    // The literal is split after \x1A because F is a hexadecimal digit and would otherwise be read
    // as part of the escape. FORUM2 is a valid line, so only the Ctrl-Z before it keeps it out.
    const LogCutDefinition d = Read("FORUM1=/cut/F1.LOG\n\x1A" "FORUM2=/cut/F2.LOG\n");
    ASSERT_EQ(d.lines.size(), 1u);
    EXPECT_TRUE(d.refused.empty());
}

TEST(LogCutDefinition, TenThousandLinesAreAllRead)
{
    std::string bytes;
    for (int i = 0; i < 10000; ++i) bytes += "FORUM" + std::to_string(i) + "=/cut/F" + std::to_string(i) + ".LOG\r\n";
    const LogCutDefinition d = Read(bytes);
    ASSERT_EQ(d.lines.size(), 10000u);
    EXPECT_EQ(d.lines.back().lineNumber, 10000);
    EXPECT_EQ(d.lines.back().out, "/cut/F9999.LOG");
}

TEST(LogCutDefinition, ABinaryFileGivesNoUsableLineAndOneShortMessage)
{
    std::string bytes;
    // The fixed seed gives the same bytes on every run. The multiplication wraps modulo 2 to the
    // 32nd, which is well defined for an unsigned type.
    uint32_t seed = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char c = static_cast<char>(seed >> 24);
        bytes.push_back(c == '\x1A' ? '\0' : c);   // a Ctrl-Z at a line start would end the file early
    }
    const LogCutDefinition d = Read(bytes);
    EXPECT_TRUE(d.lines.empty());
    // Enough refusals that the message has to sum some of them up instead of listing each; the
    // size limit below would break if it grew with the file.
    ASSERT_GT(d.refused.size(), 5u);
    const std::string message = RefusedLinesMessage(d.refused);
    EXPECT_NE(message.find("ほか"), std::string::npos);
    EXPECT_LT(message.size(), 600u);
}

TEST(LogCutDefinition, AMissingFileCannotBeRead)
{
    LogCutDefinition d;
    EXPECT_FALSE(ReadLogCutDefinition("/nonexistent/logcut.def", d));
}

using testing::SpecialFiles;
using testing::Watchdog;

TEST_F(SpecialFiles, ADefinitionFileIsReadOnlyFromAnOrdinaryFile)
{
    Watchdog watchdog;
    for (const std::string& path : NotOrdinary()) {
        LogCutDefinition d;
        EXPECT_FALSE(ReadLogCutDefinition(path, d)) << path;
        // A file that is turned down must leave both lists empty, so no part of it shows up as
        // lines or as refusals.
        EXPECT_TRUE(d.lines.empty() && d.refused.empty()) << path;
    }
}

}  // namespace
}  // namespace miruka
