// Where the toolbar, the title list and the status line of the title window go: the
// status line always whole at the bottom, the list only whole lines above it.
#include <gtest/gtest.h>

#include "titlewin/text/title_window_layout.h"

namespace miruka {
namespace {

struct LayoutCase {
    const char* name;
    int height, line, toolbar;
    int listHeight, statusTop, surplus;
};
const LayoutCase kCases[] = {
    {"whole lines fill the space exactly", 38 + 10 * 16 + 26, 16, 38, 160, 198, 0},
    {"a part line is left as surplus", 38 + 10 * 16 + 26 + 9, 16, 38, 160, 207, 9},
    {"no toolbar: the list starts at the top", 100, 20, 0, 60, 70, 10},
    {"too short for a line: the list is empty", 50, 16, 38, 0, 38, 0},
    {"shorter than the status line: it stays below the toolbar", 20, 16, 38, 0, 38, 0},
};

TEST(TitleWindowLayout, StatusLineWholeAndListInWholeLines)
{
    for (const LayoutCase& c : kCases) {
        const TitleWindowLayout l = LayOutTitleWindow(c.height, c.line, c.toolbar);
        EXPECT_EQ(l.listTop, c.toolbar) << c.name;
        EXPECT_EQ(l.listHeight, c.listHeight) << c.name;
        EXPECT_EQ(l.linesPerPage, c.listHeight / c.line) << c.name;
        EXPECT_EQ(l.statusTop, c.statusTop) << c.name;
        EXPECT_EQ(l.statusHeight, c.line + 10) << c.name;
        EXPECT_EQ(l.surplus, c.surplus) << c.name;
    }
}

}  // namespace
}  // namespace miruka
