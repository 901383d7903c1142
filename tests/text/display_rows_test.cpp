// The display rows of an article window, built from small articles written as logs:
// wrapping, tabs, heading rows, the line classes and encoded blocks, the limits, the
// search-hit rows and a log that no longer holds the article.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "artwin/text/display_rows.h"
#include "store/article_base.h"
#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

using Lines = std::vector<std::string>;

// The lines joined with CR LF, as a log holds them.
std::string LogText(const Lines& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// An article of `kind` that is the whole of a log holding `lines`.
struct ArticleLog {
    Article a{};
    std::string path;

    ArticleLog(int kind, const Lines& lines, const std::string& name = "article.log")
    {
        const std::string text = LogText(lines);
        path = WriteTempFile(name, text);
        InitArticle(a, kind, 7, 0, 0);
        a.length = static_cast<int32_t>(text.size()) - 1;
        a.lineCount = 10000;   // the limit has a test of its own
        std::snprintf(a.title, sizeof a.title, "%s", "題名の行");
    }

    DisplayRows Rows(const std::string& forumName = "ＭＩＲＵＫＡ会議室") const
    {
        RowSettings settings;
        settings.forumName = forumName;
        DisplayRows rows;
        EXPECT_TRUE(LoadDisplayRows(path, a, settings, rows));
        return rows;
    }
};

std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }
// An encoded line as ISH writes them: 78 bytes of ASCII without a blank.
std::string EncodedLine() { return Repeat('Q', 78); }

struct RowsCase {
    const char* name;
    int kind;
    Lines lines;
    Lines want;
};

const RowsCase kCases[] = {
    {"a line of 100 bytes shows as rows of 80 and 20", 2, {Repeat('a', 100)}, {Repeat('a', 80), Repeat('a', 20)}},
    {"a double-byte character at byte 80 starts the next row", 2, {Repeat('a', 79) + "あ" + Repeat('b', 10)},
     {Repeat('a', 79), "あ" + Repeat('b', 10)}},
    {"80 bytes before the line end are one row", 2, {Repeat('c', 80), "次"}, {Repeat('c', 80), "次"}},
    {"81 bytes are a row of 80 and a row of 1", 2, {Repeat('d', 81), "次"}, {Repeat('d', 80), "d", "次"}},
    {"a long line wraps again and again", 2, {Repeat('e', 200)}, {Repeat('e', 80), Repeat('e', 80), Repeat('e', 40)}},
    {"tabs expand to the next multiple of 8", 2, {"a\tb\tc"}, {"a       b       c"}},
    {"a single control byte shows as a blank", 2, {"前", "\x1b", "後"}, {"前", " ", "後"}},
    {"a blank line stays an empty row", 2, {"前", "", "後"}, {"前", "", "後"}},
    {"an encoded block shows as one omission row", 2,
     {"本文です", "<<< TEST.ISH (1/1) >>>", EncodedLine(), EncodedLine(), EncodedLine(), "--- TEST (1/1) ---", "後文"},
     {"本文です", "<<< TEST.ISH (1/1) >>>", kOmissionRow, "--- TEST (1/1) ---", "後文"}},
    {"a line with a blank inside a block is text", 2,
     {"<<< TEST.ISH (1/1) >>>", EncodedLine(), Repeat('Q', 40) + " " + Repeat('Q', 40), "--- TEST (1/1) ---"},
     {"<<< TEST.ISH (1/1) >>>", kOmissionRow, Repeat('Q', 40) + " " + Repeat('Q', 39), "Q", "--- TEST (1/1) ---"}},
    {"a service prompt ends the text", 2, {"本文", "該当データは、ありません", "あとの行"}, {"本文"}},
    {"a command answer drops itself and the next line", 0, {"本文", "番号またはコマンド=N", "見出し", "続き"},
     {"本文", "続き"}},
    {"a transfer notice takes back the row before it", 7, {"本文", "消える行", "よろしいですか"}, {"本文"}},
    {"a PC-VAN profile starts with its title", 6, {"自己紹介です"}, {"題名の行", "自己紹介です"}},
    {"a NIFTY-Serve forum message starts with its forum name", 12, {"本文"}, {"《　ＭＩＲＵＫＡ会議室　》", "本文"}},
    {"a PC-VAN SIG message has no heading", 2, {"本文"}, {"本文"}},
    {"Internet mail keeps its named header lines and the body", 40,
     {"Received: from host", "From: taro@example.jp", "X-Mailer: MIRUKA", "Subject: test", "", "本文"},
     {"From: taro@example.jp", "Subject: test", "", "本文"}},
    {"People-style @@@ lines are left out", 52, {"@@@ 123 @@@", "本文"}, {"《　ＭＩＲＵＫＡ会議室　》", "本文"}},
};

TEST(DisplayRows, RowsOfSmallArticles)
{
    for (const RowsCase& c : kCases) {
        const ArticleLog log(c.kind, c.lines);
        const DisplayRows rows = log.Rows();
        EXPECT_EQ(rows.rows, c.want) << c.name;
        EXPECT_EQ(rows.flags, std::vector<char>(c.want.size(), 'N')) << c.name;
        for (const std::string& r : rows.rows) EXPECT_LE(r.size(), 80u) << c.name;
    }
}

TEST(DisplayRows, MoreThan999RowsEndWithTheOverflowRow)
{
    Lines lines;
    for (int i = 0; i < 1200; ++i) lines.push_back("行 " + std::to_string(i));
    const DisplayRows rows = ArticleLog(2, lines).Rows();
    ASSERT_EQ(rows.Count(), 999);
    EXPECT_EQ(rows.rows[997], "行 997");
    EXPECT_EQ(rows.rows[998], kOverflowRow);

    // Exactly 999 rows show whole.
    lines.resize(999);
    const DisplayRows whole = ArticleLog(2, lines, "whole.log").Rows();
    ASSERT_EQ(whole.Count(), 999);
    EXPECT_EQ(whole.rows[998], "行 998");
}

TEST(DisplayRows, TheLineCountLimitsTheRows)
{
    ArticleLog log(2, {"一", "二", "三", "四", "五"});
    log.a.lineCount = 2;   // lines after the first
    EXPECT_EQ(log.Rows().rows, (Lines{"一", "二", "三"}));
    log.a.kind = 12;       // the heading raises the limit by one
    EXPECT_EQ(log.Rows().rows, (Lines{"《　ＭＩＲＵＫＡ会議室　》", "一", "二", "三"}));
}

TEST(DisplayRows, SearchHitsFallIntoTheirRows)
{
    ArticleLog log(12, {"一行目", "二行目", Repeat('x', 90) + "ミルカ", "四行目の検索語"});
    log.a.hitLine = 4;           // the fourth line of the article: the reader reads the long one in two
    log.a.hitColumn = 8;
    log.a.hitLength = 6;
    log.a.prevHitLine = 2;
    log.a.prevHitColumn = 5;
    log.a.prevHitLength = 2;
    const DisplayRows rows = log.Rows();
    ASSERT_EQ(rows.Count(), 6);
    EXPECT_EQ(rows.rows[5], "四行目の検索語");
    EXPECT_EQ(rows.hits[0].row, 5);
    EXPECT_EQ(rows.hits[0].column, 8);
    EXPECT_EQ(rows.hits[0].length, 6);
    // The hit before it lies in the wrapped line: its row is the first of the two, and
    // its column counts one more.
    EXPECT_EQ(rows.hits[1].row, 3);
    EXPECT_EQ(rows.hits[1].column, 6);

    log.a.hitLine = kNoHit;
    log.a.prevHitLine = kNoHit;
    const DisplayRows none = log.Rows();
    EXPECT_EQ(none.hits[0].row, 0);
    EXPECT_EQ(none.hits[1].row, 0);
}

TEST(DisplayRows, AHitLineIsKeptEvenWhenItsClassWouldDropIt)
{
    ArticleLog log(2, {"本文", "該当データは、ありません", "あと"});
    log.a.hitLine = 1;
    log.a.hitLength = 4;
    const DisplayRows rows = log.Rows();
    EXPECT_EQ(rows.rows, (Lines{"本文", "該当データは、ありません", "あと"}));
    EXPECT_EQ(rows.hits[0].row, 1);
}

TEST(DisplayRows, ALogThatNoLongerHoldsTheArticleCannotBeRead)
{
    const ArticleLog log(2, {"一行目", "二行目", "三行目"}, "short.log");
    WriteTempFile("short.log", "一行目\r\n");
    DisplayRows rows;
    rows.rows = {"old"};
    EXPECT_FALSE(LoadDisplayRows(log.path, log.a, RowSettings{}, rows));
    EXPECT_TRUE(rows.rows.empty());

    std::remove(log.path.c_str());
    EXPECT_FALSE(LoadDisplayRows(log.path, log.a, RowSettings{}, rows));
}

TEST(DisplayRows, TheLastArticleOfALogWithoutFinalLineEndIsRead)
{
    ArticleLog log(2, {"一行目"}, "noend.log");
    WriteTempFile("noend.log", "一行目\r\n二行目");
    log.a.length += 6;   // the reader's line end after "二行目" counts in the range
    log.a.lineCount = 2;
    DisplayRows rows;
    ASSERT_TRUE(LoadDisplayRows(log.path, log.a, RowSettings{}, rows));
    EXPECT_EQ(rows.rows, (Lines{"一行目", "二行目"}));
}

TEST(DisplayRows, MacroCategoryOfKinds)
{
    const struct { int kind, current, want; } cases[] = {
        {1, 9, 0}, {12, 0, 10}, {31, 0, 20}, {40, 0, 40}, {52, 0, 30}, {60, 20, 20}, {99, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MacroCategoryOfKind(c.kind, c.current), c.want) << c.kind;
}

}  // namespace
}  // namespace miruka::testing
