// Where the article window and the response editor stand while the editor runs.
#include <gtest/gtest.h>

#include "artwin/text/editor_arrangement.h"

namespace miruka::testing {
namespace {

TEST(EditorArrangement, OneAboveTheOtherEachHalfTheScreen)
{
    const ScreenRect article{100, 150, 600, 400};
    // Editor below: the article window first goes to the upper half; the editor takes
    // the rest, the pixels the article window gave up below its last row included.
    EXPECT_EQ(ArticleInUpperHalf(article, 0, 1024), (ScreenRect{100, 0, 600, 512}));
    const ScreenRect upper{100, 0, 600, 505};
    const EditorPlaces below = ArrangeWithEditor(upper, 0, 1024, 7, false);
    EXPECT_EQ(below.article, upper);
    EXPECT_EQ(below.editor, (ScreenRect{100, 505, 600, 519}));
    // Editor above: the editor in the upper half, the article window in the lower one.
    const EditorPlaces above = ArrangeWithEditor(article, 0, 1024, 7, true);
    EXPECT_EQ(above.editor, (ScreenRect{100, 0, 600, 512}));
    EXPECT_EQ(above.article, (ScreenRect{100, 512, 600, 512}));
    // A screen that does not start at 0 (a second monitor below the first).
    EXPECT_EQ(ArrangeWithEditor(article, 1080, 1024, 0, true).article, (ScreenRect{100, 1592, 600, 512}));
}

TEST(EditorArrangement, AReplaceableWindowOpenedMeanwhileTakesTheHalfTheEditorLeaves)
{
    const ScreenRect remembered{40, 300, 500, 700};
    EXPECT_EQ(ReplaceableBesideEditor(remembered, 800, 0, 1024, false), (ScreenRect{40, 0, 800, 512}));
    EXPECT_EQ(ReplaceableBesideEditor(remembered, 800, 0, 1024, true), (ScreenRect{40, 512, 800, 512}));
}

}  // namespace
}  // namespace miruka::testing
