// Filters, re-sorting, the shown indexes and the handle table applied to a store.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "store/article_base.h"
#include "tests/store/hand_store.h"
#include "titlewin/text/title_list_rules.h"

namespace miruka {
namespace {

using testing::SetText;

// Articles get their serials in the order they are added, from 0. Sorting moves articles to other
// positions, so the tests recognise them by serial.
class TitleListRules : public ::testing::Test {
protected:
    Article& Add(int kind, const char* id, const char* date)
    {
        Article& a = testing::AddArticle(*store, kind);
        SetText(a.id, id);
        SetText(a.date, date);
        SetText(a.time, "00:00");
        return a;
    }
    std::unique_ptr<ArticleBase> store = std::make_unique<ArticleBase>();
};

TEST_F(TitleListRules, FiltersHideNoticesAndOtherIds)
{
    Add(12, "AAA", "97/01/03");
    Add(3, "PC-VAN", "97/01/01");   // a notice
    Add(12, "BBB", "97/01/02");
    Add(12, "aaa", "97/01/04");
    TitleFilters f;
    f.noticesShown = false;
    f.idSelection = true;
    f.selectedId = "AAA";
    ApplyTitleFilters(*store, 4, f);
    bool tree = false;
    // Filtering comes first and marks articles as hidden, then the sort runs over all four.
    // ShownIndexes returns positions in the sorted store, so it has to be called last.
    ResortKeeping(*store, 0, 4, 0, tree);
    const std::vector<int> shown = ShownIndexes(*store, 4);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(store->At(shown[0])->serial, 0u);
    // Serial 3 has the ID "aaa" and still passes the filter for "AAA": the case of the ID does not
    // matter.
    EXPECT_EQ(store->At(shown[1])->serial, 3u);
}

TEST_F(TitleListRules, ResortKeepsTheCurrentArticle)
{
    Add(12, "A", "97/01/03");
    Add(12, "B", "97/01/01");
    Add(12, "C", "97/01/02");
    bool tree = false;
    EXPECT_EQ(ResortKeeping(*store, 5, 3, 0, tree), 2);   // serial 0 is the latest
    // Each call starts from the order the last one left. The article now at position 2 is serial
    // 0, and the result says where it stands after sorting.
    EXPECT_EQ(ResortKeeping(*store, 1, 3, 2, tree), 2);
    // The call before left the serials as 2, 1, 0. Position 7 is replaced by 0, where serial 2
    // stands, and this order moves it to position 2.
    EXPECT_EQ(ResortKeeping(*store, 0, 3, 7, tree), 2);   // beyond the total: keeps position 0 (serial 2)
    EXPECT_FALSE(tree);
    ResortKeeping(*store, 6, 3, 0, tree);
    // The flag is set by the call and tells whether the order is the comment tree. It was false
    // after the orders before and turns true for 6.
    EXPECT_TRUE(tree);
}

TEST_F(TitleListRules, ShownIndexesStopAtTheFirstMissingArticle)
{
    Add(12, "A", "97/01/01");
    Add(12, "B", "97/01/01");
    // Five are asked for but the store has two, so the count may exceed what is there and the
    // result just ends early.
    EXPECT_EQ(ShownIndexes(*store, 5).size(), 2u);
}

TEST_F(TitleListRules, HandleTableNamesAndColours)
{
    Add(2, "ABC12345", "97/01/01");
    Add(2, "XYZ", "97/01/01");
    Article& c = Add(2, "DEF00001", "97/01/01");
    SetText(c.handle, "もと");
    c.color = 5;
    // The first entry matches ABC12345 despite its lower case and the text behind the blank. The
    // second has an empty name, which keeps the article's handle but still sets the colour.
    const std::vector<HandleName> handles = {{"abc12345 x", "たろう", 255}, {"DEF00001", "", kDefaultColor}};
    ApplyHandleTable(*store, 3, handles);
    EXPECT_STREQ(store->At(0)->handle, "たろう");
    EXPECT_EQ(store->At(0)->color, 255);
    // XYZ is not in the table and gets the default colour.
    EXPECT_EQ(store->At(1)->color, kDefaultColor);
    EXPECT_STREQ(store->At(2)->handle, "もと");
    // The colour was 5 before the call, so this shows that the table's value replaces an older
    // one.
    EXPECT_EQ(store->At(2)->color, kDefaultColor);
}

}  // namespace
}  // namespace miruka
