// The title line and the column text of each column mode.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "store/article_base.h"
#include "tests/store/hand_store.h"
#include "titlewin/text/title_line.h"

namespace miruka {
namespace {

using testing::SetText;

// Each test gets a fresh store and article. The article is a plain member and is not added to the
// store: the title line functions get it as an argument and need the store for the forum, which it
// names by index.
class TitleLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<ArticleBase>();
        forum = store->RegisterForum("FMIRU", "ミルカ会議室", 3);   // 12 bytes
        InitArticle(a, 2, 0, 0, 0);
        a.state = kStateShown;
        a.forumIndex = forum;
        SetText(a.number, "    12345");
        SetText(a.id, "ABC12345");
        SetText(a.handle, "たろう");
        SetText(a.date, "97/05/03");
        SetText(a.time, "21:07");
        SetText(a.title, "テスト");
    }
    std::unique_ptr<ArticleBase> store;
    int forum = 0;
    Article a{};
};

TEST_F(TitleLineTest, ReadAndMarkedArticleStartsWithDashStar)
{
    a.readFlag = 1;
    a.markNo = 2;
    TitleLineSettings s;
    s.columnMode = kColumnId;
    // The 18 bytes are two marks, five for the number, a blank, the name padded to 8 bytes and two
    // blanks. たろう has 6 bytes, so four blanks follow it.
    EXPECT_EQ(TitleLine(*store, a, s).substr(0, 18), "-*12345 たろう    ");
    a.readFlag = 0;
    a.markNo = 0;
    EXPECT_EQ(TitleLine(*store, a, s).substr(0, 2), "  ");
}

TEST_F(TitleLineTest, NumberShowsItsLastFiveCharacters)
{
    SetText(a.number, " 87654321");
    TitleLineSettings s;
    // Five characters and a blank are fixed width: a longer number loses its front, and a shorter
    // one is padded on the left, as "7" shows below.
    EXPECT_EQ(TitleLine(*store, a, s).substr(2, 6), "54321 ");
    SetText(a.number, "7");
    EXPECT_EQ(TitleLine(*store, a, s).substr(2, 6), "    7 ");
}

TEST_F(TitleLineTest, TreeIndentOnlyInCommentTreeOrder)
{
    a.depth = 3;
    TitleLineSettings s;
    s.columnMode = kColumnId;
    s.displayOrder = 6;
    const std::string prefix = "  12345 たろう  ";
    // Depth 3 gives 2 * (3 - 1) = 4 blanks and then the two-byte mark, 6 bytes in all, before the
    // 6 bytes of the title.
    EXPECT_EQ(TitleLine(*store, a, s).substr(0, prefix.size() + 2 + 6 + 6), prefix + "  " + "    ┗" + "テスト");
    s.displayOrder = 3;
    EXPECT_EQ(TitleLine(*store, a, s).substr(0, prefix.size() + 2 + 6), prefix + "  " + "テスト");
    a.depth = 80;
    s.displayOrder = 6;
    // By the same rule depth 80 would need 158 blanks. The indent stops at 51, which with the mark
    // makes 53 bytes and leaves room for the title.
    EXPECT_EQ(TitleLine(*store, a, s).substr(prefix.size() + 2, 53), std::string(51, ' ') + "┗");
}

TEST_F(TitleLineTest, LineIsCutAfter144BytesWithoutHalfCharacters)
{
    TitleLineSettings s;
    s.columnMode = kColumnUser;
    // The title is short here, so this checks the other side of the limit: the line is filled up
    // to 144 bytes.
    EXPECT_EQ(TitleLine(*store, a, s).size(), 144u);

    // A double-byte character straddling byte 144 is dropped whole.
    SetText(a.title, "ああああああああああああああああああああああああああああああ");   // 60 bytes
    // By the same cap as above, depth 50 also gives the full 53 bytes of indent, which makes the
    // space for the title an odd number.
    a.depth = 50;
    s.displayOrder = 6;
    const std::string line = TitleLine(*store, a, s);
    // 8 + 32 + 2 + 53 = 95 bytes before the title; 49 bytes left: 24 characters.
    EXPECT_EQ(line.size(), 143u);
    EXPECT_EQ(line.substr(95), std::string("ああああああああああああああああああああああああ"));
}

// When handle is false the article's handle is emptied for that case, to see the ID take its
// place.
struct ColumnCase {
    const char* name;
    int mode;
    int kind;
    bool handle;
    const char* want;
};

const ColumnCase kColumnCases[] = {
    {"forum name padded to the widest forum", kColumnForum, 2, true, "ミルカ会議室"},
    {"ID mode shows the handle of a SIG message", kColumnId, 2, true, "たろう  "},
    {"ID mode shows the ID of a NIFTY message", kColumnId, 12, true, "ABC12345"},
    {"ID mode shows the ID when the handle is empty", kColumnId, 2, false, "ABC12345"},
    {"date and time", kColumnDate, 2, true, "97/05/03 21:07"},
    {"forum cut to 8 and the shown name", kColumnForumId, 2, true, "ミルカ会 たろう  "},
};

TEST_F(TitleLineTest, ColumnTextByMode)
{
    for (const ColumnCase& c : kColumnCases) {
        a.kind = c.kind;
        if (!c.handle) SetText(a.handle, "");
        TitleLineSettings s;
        s.columnMode = c.mode;
        s.forumWidth = 12;
        EXPECT_EQ(ColumnText(*store, a, s), c.want) << c.name;
        // The article is shared by all the cases, so an emptied handle must be put back or the
        // next case would show the ID too.
        SetText(a.handle, "たろう");
    }
}

TEST_F(TitleLineTest, UserColumnsFollowTheirSwitches)
{
    TitleLineSettings s;
    s.columnMode = kColumnUser;
    // Forum 8, blank, name 8, blank, date 8, blank, time 5: 32 bytes. A column switched off below
    // takes its separating blank with it, and the switches add up because s is reused.
    EXPECT_EQ(ColumnText(*store, a, s), "ミルカ会 たろう   97/05/03 21:07");
    s.dispForum = false;
    s.dispYymm = false;
    EXPECT_EQ(ColumnText(*store, a, s), "たろう   21:07");
    s.dispTime = false;
    s.dispId = false;
    EXPECT_EQ(ColumnText(*store, a, s), "");
}

TEST_F(TitleLineTest, ForumFittedToNarrowWidthKeepsWholeCharacters)
{
    TitleLineSettings s;
    // A fourth character would need 8 bytes, so three with 6 bytes are kept and one blank fills
    // the width of 7. The column mode is left at its default, which shows the forum.
    s.forumWidth = 7;
    EXPECT_EQ(ColumnText(*store, a, s), "ミルカ ");
}

TEST_F(TitleLineTest, ShownNameIsCutToEightBytes)
{
    SetText(a.handle, "やまだたろう");
    EXPECT_EQ(ShownName(a), "やまだた");
    SetText(a.handle, "xやまだたろう");
    // x and three kana make 7 bytes and a fourth would make 9. The result stays at 7, without the
    // padding the columns add.
    EXPECT_EQ(ShownName(a), "xやまだ");
}

}  // namespace
}  // namespace miruka
