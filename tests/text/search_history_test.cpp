// The history list of the history dialogs: what set-up shows from the stored entries,
// and where a confirmed text goes.
#include <gtest/gtest.h>

#include "dialogs/text/search_history.h"
#include "store/text_utils.h"

namespace miruka::testing {
namespace {

using Stored = std::vector<std::optional<std::string>>;
using List = std::vector<std::string>;

// One row of the table below. The entries stand in slot order, and EXPECT_EQ compares the whole
// list with want, so order and spelling count as well as content.
struct SetUpCase {
    const char* name;
    // nullopt marks a slot that cannot be read. It is not skipped: with a, b, nullopt, d the list
    // is a, b, and the d behind the gap is lost.
    Stored stored;
    const char* start;
    List want;
};

const SetUpCase kSetUps[] = {
    {"first quote-mark dialog ever", {}, ">", {">"}},
    {"the list ends at an unreadable entry", {"a", "b", std::nullopt, "d"}, "", {"a", "b"}},
    {"an entry holding Failed! ends the list", {"a", "b", "c", "Failed!", "e"}, "", {"a", "b", "c"}},
    {"the start text goes on top", {"a", "b"}, "s", {"s", "a", "b"}},
    {"a start text in the list, other case, is not added", {"a", ">"}, ">", {"a", ">"}},
    {"ABC found for abc", {"ABC"}, "abc", {"ABC"}},
    {"after ten entries the start text is not added",
     {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "s", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
};

TEST(SearchHistory, TheListAtSetUp)
{
    for (const SetUpCase& c : kSetUps) EXPECT_EQ(HistoryAtSetUp(c.stored, c.start), c.want) << c.name;
}

TEST(SearchHistory, AConfirmedText)
{
    List ten = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The list is changed in place and the result is the position of the confirmed text. A new
    // text goes to 0 and the list stays at ten, so "9" falls off the end.
    EXPECT_EQ(ConfirmIntoHistory(ten, "new"), 0);
    EXPECT_EQ(ten, (List{"new", "0", "1", "2", "3", "4", "5", "6", "7", "8"}));

    List list = {"a", "b", "c", "d", "ABC", "f"};
    // The entry keeps its stored spelling too: "ABC" is not overwritten with "abc".
    EXPECT_EQ(ConfirmIntoHistory(list, "abc"), 4);   // found, ignoring case: the order stays
    EXPECT_EQ(list, (List{"a", "b", "c", "d", "ABC", "f"}));
}

TEST(SearchHistory, CaseIsIgnoredForAsciiLettersOnly)
{
    EXPECT_TRUE(SameTextIgnoringCase("Abc", "aBC"));
    // Folding byte by byte would take 41 and 61 for A and a and call these two kana equal, so a
    // double-byte character must be compared whole.
    EXPECT_FALSE(SameTextIgnoringCase("ア", "ヂ"));   // 83 41 and 83 61 differ in their second byte
    EXPECT_FALSE(SameTextIgnoringCase("ab", "abc"));
    EXPECT_EQ(HistoryEntryName("ｱｰﾃｨｸﾙ検索", 3), "ｱｰﾃｨｸﾙ検索Str03");
    EXPECT_EQ(HistorySelectionName("ｱｰﾃｨｸﾙ検索"), "ｱｰﾃｨｸﾙ検索SetSelNum");
}

// A span the article window hands to the search: into the stored entries as they are.
TEST(SearchHistory, ASpanAddedToTheStoredEntries)
{
    using Writes = std::vector<std::pair<int, std::string>>;
    // Each write is a pair of slot number and text, in the order expected, and selected is the
    // slot that ends up holding the text.
    struct Case { const char* name; Stored stored; Writes writes; int selected; };
    const Stored ten = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const Case kCases[] = {
        {"no history yet", {}, {{0, "s"}}, 0},
        {"an equal entry is selected, nothing written", {"a", "s", "b"}, {}, 1},
        {"the first missing entry takes it", {"a", std::nullopt, "b"}, {{1, "s"}}, 1},
        {"after the stored ones", {"a", "b"}, {{2, "s"}}, 2},
        {"another case is another text", {"S"}, {{1, "s"}}, 1},
        {"ten entries: all move down, the last is dropped", ten,
         {{9, "8"}, {8, "7"}, {7, "6"}, {6, "5"}, {5, "4"}, {4, "3"}, {3, "2"}, {2, "1"}, {1, "0"}, {0, "s"}}, 0},
    };
    for (const Case& c : kCases) {
        // The stored entries are const here: the function only reports the writes to make. Unlike
        // ConfirmIntoHistory it compares exactly, so "s" does not match a stored "S".
        const HistoryAddition added = AddToStoredHistory(c.stored, "s");
        EXPECT_EQ(added.writes, c.writes) << c.name;
        EXPECT_EQ(added.selected, c.selected) << c.name;
    }
}

}  // namespace
}  // namespace miruka::testing
