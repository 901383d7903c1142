// The toolbar's buttons, flags and tip ranges, and the status line's texts and segments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "titlewin/text/status_text.h"
#include "titlewin/text/toolbar_layout.h"

namespace miruka {
namespace {

// Keeps the buttons' order, so comparing the result checks the sequence as well as the set of ids.
std::vector<int> Ids(const std::vector<ToolButton>& buttons)
{
    std::vector<int> ids;
    for (const ToolButton& b : buttons) ids.push_back(b.id);
    return ids;
}

TEST(ToolbarLayout, DefaultHiddenOrderButtonsAndTheirTips)
{
    // The second argument, 8, leaves 808 out: 807 is followed directly by 809. The same list is
    // then checked against the tips, so a moved button and a stale tip range cannot both pass.
    const std::vector<ToolButton> b = TitleToolButtons(11, 8, 1024);
    EXPECT_EQ(Ids(b), (std::vector<int>{801, 802, 804, 822, 812, 813, 814, 815, 816, 817, 818, 806, 807, 809,
                                        810, 811, 819, 820, 864}));
    const std::vector<std::string> labels = ShownOrderLabels(11, 8);
    EXPECT_EQ(labels, (std::vector<std::string>{"ｵﾘｼﾞﾅﾙ表示", "逆 順 表 示", "ﾍｯﾀﾞｰ順表示", "ＩＤ順表示"}));
    // The fixed tip ranges fall on the real buttons.
    for (const ToolButton& button : b) {
        if (button.id == 864) continue;
        // Both the button's left edge and the point 31 pixels further must give one text, so a
        // range that ends inside a button fails here.
        const std::string left = ToolTipTextAt(button.x, labels);
        EXPECT_EQ(left, ToolTipTextAt(button.x + 31, labels)) << button.id;
        if (button.tip != nullptr) {
            EXPECT_EQ(left, button.tip) << button.id;
        }
    }
    // Index 11 is 806 and takes the first label. Index 13 is 809, since 808 is absent, and takes
    // the third, so labels count the shown order buttons, not the ids.
    EXPECT_EQ(ToolTipTextAt(b[11].x, labels), "ｵﾘｼﾞﾅﾙ表示");
    EXPECT_EQ(ToolTipTextAt(b[13].x, labels), "ﾍｯﾀﾞｰ順表示");
}

TEST(ToolbarLayout, TipRangesLeaveSeparatorsAndTheRightEndEmpty)
{
    const std::vector<std::string> labels = ShownOrderLabels(11, 8);
    // Pixels 5 and 6, and 611 and 612 below, pin the outer limits: the ranges run from 6 to 611,
    // both included.
    EXPECT_EQ(ToolTipTextAt(5, labels), "");
    EXPECT_EQ(ToolTipTextAt(6, labels), "新規読み込み");
    EXPECT_EQ(ToolTipTextAt(102, labels), "");      // separator after 804
    EXPECT_EQ(ToolTipTextAt(611, labels), "ﾀｲﾄﾙの最終に");
    EXPECT_EQ(ToolTipTextAt(612, labels), "");
}

TEST(ToolbarLayout, HelpButtonNeedsAWideScreen)
{
    EXPECT_EQ(Ids(TitleToolButtons(11, 8, 700)).back(), 820);
    // With 7 as the first argument 807 drops out, so 808 comes straight after 806.
    EXPECT_EQ(TitleToolButtons(7, 9, 1024)[11].id, 806);
    EXPECT_EQ(TitleToolButtons(7, 9, 1024)[12].id, 808);
}

TEST(ToolbarFlags, ActiveChoicesShowGreyed)
{
    ToolbarFlags f;
    EXPECT_TRUE(f.Enabled(801));
    EXPECT_FALSE(f.Enabled(802));
    f.AfterLoad(5, 1);
    EXPECT_FALSE(f.Enabled(823));
    EXPECT_FALSE(f.Enabled(816));
    EXPECT_FALSE(f.Enabled(813));
    EXPECT_FALSE(f.Enabled(814));
    EXPECT_TRUE(f.Enabled(806));
    f.ChooseOrder(6);
    // Choosing an order greys its own button, 811, and releases 823, which the load had greyed.
    EXPECT_TRUE(f.Enabled(823));
    EXPECT_FALSE(f.Enabled(811));
    f.ChooseColumn(4);
    EXPECT_TRUE(f.Enabled(815) && f.Enabled(816) && f.Enabled(817) && f.Enabled(818));
    f.ClearAll();
    EXPECT_FALSE(f.Enabled(811));
    EXPECT_TRUE(f.Enabled(812));
}

TEST(StatusText, TextAndSegments)
{
    StatusState s;
    s.displayOrder = 6;
    s.noticesShown = false;
    s.idSelection = true;
    s.shownCount = 12;
    s.markCounter = 3;
    EXPECT_EQ(StatusLineText(s), "　ｺﾒﾝﾄﾂﾘｰ表示│お知らせ OFF│ＩＤ選択中│ｴﾃﾞｨﾀ自動整列｜ｱｰﾃｨｸﾙ：12  ﾏｰｸ：3");
    s = StatusState{};
    EXPECT_EQ(StatusLineText(s), "　ｵﾘｼﾞﾅﾙ表示 │お知らせ ON │　　　　　│ｴﾃﾞｨﾀ自動整列｜ｱｰﾃｨｸﾙ：0  ﾏｰｸ：0");

    // The borders lie 2 pixels before the running sums of the widths: 100 - 2 = 98 starts segment
    // 2, 240 - 2 = 238 starts segment 4, and 330 - 2 = 328 is past the end and gives 0.
    const int widths[4] = {100, 80, 60, 90};
    EXPECT_EQ(StatusSegmentAt(0, widths), 1);
    EXPECT_EQ(StatusSegmentAt(97, widths), 1);
    EXPECT_EQ(StatusSegmentAt(98, widths), 2);
    EXPECT_EQ(StatusSegmentAt(237, widths), 3);
    EXPECT_EQ(StatusSegmentAt(327, widths), 4);
    EXPECT_EQ(StatusSegmentAt(328, widths), 0);
}

}  // namespace
}  // namespace miruka
