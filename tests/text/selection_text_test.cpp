// The texts of a selection in the text pane: rows copied and quoted (front-packed), the
// span's characters and cuts (a double-byte character is never halved), the drag rules
// of rows and spans, the URL of a row, the browser's arguments, the pop-up items, and
// rows appended to a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "app/command_ids.h"
#include "artwin/text/macro_file.h"
#include "artwin/text/selection_file.h"
#include "artwin/text/selection_popups.h"
#include "artwin/text/selection_text.h"
#include "artwin/text/text_selection.h"
#include "artwin/text/url_text.h"
#include "store/file_steps.h"
#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

using Rows = std::vector<std::string>;

// Makes row flags from a string with one letter per row, Y for selected and N for not, so a table
// row can show its selection at a glance.
std::vector<char> Flags(const std::string& yn) { return std::vector<char>(yn.begin(), yn.end()); }

TEST(SelectionText, RowsAndQuotes)
{
    const Rows rows = {"abc", "  def", "　　ghi", "jkl"};
    // The field quoted picks the function under test. The fields mark and packed reach only
    // QuotedRowsText, so they have no effect in the cases where quoted is false.
    struct Case {
        const char* name;
        const char* flags;
        const char* mark;
        bool packed;
        bool quoted;
        const char* want;
    };
    const Case kCases[] = {
        {"rows as they are", "YYNN", "", false, false, "abc\r\n  def\r\n"},
        {"quote mark in front of each row", "YYNN", ">", false, true, ">abc\r\n>  def\r\n"},
        {"front-packed drops the half-width blanks", "YYNN", ">", true, true, ">abc\r\n>def\r\n"},
        {"front-packed drops full-width blanks too", "NNYY", "> ", true, true, "> ghi\r\n> jkl\r\n"},
        {"unselected rows in between are left out", "YNNY", "", false, false, "abc\r\njkl\r\n"},
        {"nothing selected", "NNNN", ">", false, true, ""},
        {"flags shorter than the rows", "Y", ">", false, true, ">abc\r\n"},
    };
    for (const Case& c : kCases) {
        // The flags may be shorter than the rows. With "Y" against four rows, only row 0 is
        // selected and the rows without a flag count as unselected.
        const std::string got = c.quoted ? QuotedRowsText(rows, Flags(c.flags), c.mark, c.packed)
                                         : SelectedRowsText(rows, Flags(c.flags));
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST(SelectionText, AThousandLongQuotedRowsAreKeptWhole)
{
    const Rows rows(1000, std::string(80, 'x'));
    // Each row comes to 30 + 80 + 2 = 112 bytes with its mark and line end, 112000 in all, so a
    // text cut at 64000 bytes would fail here.
    const std::string quoted = QuotedRowsText(rows, std::vector<char>(1000, 'Y'), std::string(30, '>'), false);
    EXPECT_EQ(quoted.size(), 1000u * (30 + 80 + 2)) << "beyond the old 64000-byte buffer";
    // All 1002 rows are selected, but only 1000 come out. Each is "a" plus CR LF, 3 bytes, which
    // makes 3000.
    const Rows more(1002, "a");
    EXPECT_EQ(SelectedRowsText(more, std::vector<char>(1002, 'Y')).size(), 1000u * 3) << "at most 1000 rows";
}

TEST(SelectionText, FrontPacking)
{
    // Half-width and full-width blanks may be mixed at the front. The blank between x and y stays,
    // since packing stops at the first other character.
    EXPECT_EQ(FrontPacked(" 　 　x y"), "x y");
    EXPECT_EQ(FrontPacked("　"), "");
    // The full-width blank is 81 40 and this character is 81 41, so a test of the lead byte alone
    // would wrongly drop it.
    EXPECT_EQ(FrontPacked("\x81\x41x"), "\x81\x41x") << "another double-byte character stays";
}

TEST(SelectionText, CharactersAndCuts)
{
    const std::string text = "aあbい";   // a, あ (2 bytes), b, い
    // The last entry is the end of the text, not a character: four characters give five offsets.
    // Callers therefore get the character count as size minus one, as TenEach does below.
    EXPECT_EQ(CharacterStarts(text), (std::vector<size_t>{0, 1, 3, 4, 6}));
    // The range counts characters, not bytes, and leaves out its end. Characters 1 to 3 run from
    // byte 1 to byte 4, that is あ with 2 bytes and b with 1.
    EXPECT_EQ(CharacterRange(text, 1, 3), "あb");
    // A reversed range gives an empty text, and an end beyond the last character, as in the next
    // check, is taken as the end of the text.
    EXPECT_EQ(CharacterRange(text, 3, 1), "");
    EXPECT_EQ(CharacterRange(text, 2, 99), "bい");
    // A trail byte that looks like a lead byte is no character start.
    EXPECT_EQ(CharacterStarts("\x88\x9fz").size(), 3u);

    // The field bytes is the most the result may hold. "abcdefg" and あ need 7 + 2 = 9 bytes, so
    // with 8 the kana goes and 7 bytes remain.
    struct Cut { const char* name; std::string text; size_t bytes; std::string want; };
    const Cut kCuts[] = {
        {"fits", "abc", 8, "abc"},
        {"cut before a double-byte character that does not fit", "abcdefgあ", 8, "abcdefg"},
        {"a double-byte character that fits whole", "abcdefあ", 8, "abcdefあ"},
        {"a lone lead byte at the end counts as one byte", std::string("ab\x82"), 3, std::string("ab\x82")},
    };
    for (const Cut& c : kCuts) EXPECT_EQ(CutWhole(c.text, c.bytes), c.want) << c.name;
}

TEST(SelectionText, SpansForTheHandleRegistrationAndTheSearch)
{
    EXPECT_EQ(IdFromSpan("GHC00123 山田"), "GHC00123");
    EXPECT_EQ(IdFromSpan("AB CD"), "AB") << "cut at the first blank";
    EXPECT_EQ(IdFromSpan("  GHC00123"), "GHC00123") << "the blanks before the row are not the ID";
    // Five kana take 10 bytes. Four of them fill the 8 bytes exactly.
    EXPECT_EQ(IdFromSpan("あいうえお"), "あいうえ") << "8 bytes, whole characters";
    // The expected name is 8 characters, 16 bytes. In the next check 15 letters and あ would need
    // 17, so the kana is dropped and 15 bytes are left.
    EXPECT_EQ(HandleFromSpan("やまだたろうです。よろしく"), "やまだたろうです");
    EXPECT_EQ(HandleFromSpan("abcdefghijklmnoあ"), "abcdefghijklmno") << "never half a character";
    // The text has 39 + 2 = 41 bytes. The last character does not fit, and its lead byte must not
    // be left behind alone.
    EXPECT_EQ(SearchTextFromSpan(std::string(39, 'x') + "あ"), std::string(39, 'x'));
}

// ---- drag rules --------------------------------------------------------------------

// Every character 10 pixels wide, so x = 10 * k + 5 is inside character k of the
// measured text "   %s ".
int TenEach(const std::string& text) { return 10 * static_cast<int>(CharacterStarts(text).size() - 1); }

// Each row has 9 characters: four like "row2" and five kana. Measured with three blanks in front
// and one behind that is 13 characters, so the text ends at x = 130.
DisplayRows TenRows()
{
    DisplayRows rows;
    for (int i = 0; i < 10; ++i) rows.rows.push_back("row" + std::to_string(i) + "あいうえお");
    // One flag per row, all unselected. Moving the mouse rewrites these flags in the rows object
    // itself, so a test reads the selection from there.
    rows.flags.assign(rows.rows.size(), 'N');
    return rows;
}

std::string FlagsOf(const DisplayRows& rows) { return std::string(rows.flags.begin(), rows.flags.end()); }

TEST(TextSelection, RowsFollowTheDrag)
{
    DisplayRows rows = TenRows();
    TextSelection s;
    // The calls of one drag run Press, Move as often as needed, Release, EndDrag. The x stays at 5
    // throughout, so only the row changes and no span is started.
    s.Press(3, 5, rows, TenEach);
    s.Move(7, 5, rows, TenEach);
    EXPECT_EQ(FlagsOf(rows), "NNNYYYYYNN");
    // Every move works out the selection again from the anchor row to the current row. Rows 6 and
    // 7 were selected by the move before and have to be cleared.
    s.Move(5, 5, rows, TenEach);
    EXPECT_EQ(FlagsOf(rows), "NNNYYYNNNN") << "back up to row 5";
    EXPECT_TRUE(s.RowsSelected());
    s.Move(1, 5, rows, TenEach);
    EXPECT_EQ(FlagsOf(rows), "NNNNNNNNNN") << "above the anchor row";
    // The drag ended above its anchor with no row selected, so there is nothing to offer a pop-up
    // for.
    EXPECT_EQ(s.Release(), TextSelection::Popup::None);
    s.EndDrag();

    s.Press(8, 5, rows, TenEach);
    // Row 12 does not exist. The selection stops at row 9, the last one, and the drag still counts
    // as a row selection.
    s.Move(12, 5, rows, TenEach);
    EXPECT_EQ(FlagsOf(rows), "NNNNNNNNYY") << "beyond the last row";
    EXPECT_EQ(s.Release(), TextSelection::Popup::Rows);
}

TEST(TextSelection, ASpanAlongOneRow)
{
    DisplayRows rows = TenRows();   // row 2 measures "   row2あいうえお "
    TextSelection s;
    // x = 35 lies in character 3. Characters 0 to 2 are the three blanks put in front for
    // measuring, so r is the first character of the row itself.
    s.Press(2, 3 * 10 + 5, rows, TenEach);     // on "r", character 3
    EXPECT_EQ(s.AnchorCharacter(), 3);
    // The span runs from the anchor up to the character under the mouse, which is left out:
    // characters 3 to 6 give "row2", and あ at 7 is not yet in it.
    s.Move(2, 7 * 10 + 5, rows, TenEach);      // on "あ", character 7
    EXPECT_EQ(s.Span(), "row2");
    EXPECT_TRUE(s.SpanSelected());
    s.Move(2, 9 * 10 + 2, rows, TenEach);      // on "う"
    EXPECT_EQ(s.Span(), "row2あい") << "whole double-byte characters";
    // x = 500 is beyond the end at 130, so the span takes everything to the end of the measured
    // text. That includes the blank added behind the row, hence the trailing blank in the expected
    // text.
    s.Move(2, 500, rows, TenEach);             // right of the text
    EXPECT_EQ(s.Span(), "row2あいうえお ");
    // A drag within one row selects characters only, and the row flags stay as they were.
    EXPECT_EQ(FlagsOf(rows), "NNNNNNNNNN");
    EXPECT_EQ(s.Release(), TextSelection::Popup::Span);
    // Telling the selection that its pop-up was closed is what makes the next press stricter, as
    // the one-character slip below shows. The span itself must outlive both this call and EndDrag.
    s.PopupClosed();
    s.EndDrag();
    EXPECT_EQ(s.Span(), "row2あいうえお ") << "kept for the command";

    // Right after a dismissed pop-up a one-character slip selects nothing; two do.
    s.Press(4, 3 * 10 + 5, rows, TenEach);
    // From x = 35 to x = 45 is one character, 3 to 4, which is too short after a closed pop-up.
    // The next move reaches character 5 and is long enough.
    s.Move(4, 4 * 10 + 5, rows, TenEach);
    EXPECT_FALSE(s.SpanSelected());
    s.Move(4, 5 * 10 + 5, rows, TenEach);
    EXPECT_TRUE(s.SpanSelected());
    EXPECT_EQ(s.Release(), TextSelection::Popup::Span);
    s.EndDrag();

    // A span of the same length as the last drag's is still a span.
    s.Press(5, 3 * 10 + 5, rows, TenEach);
    s.Move(5, 5 * 10 + 5, rows, TenEach);
    EXPECT_TRUE(s.SpanSelected());
    s.Move(5, 3 * 10 + 5, rows, TenEach);
    EXPECT_FALSE(s.SpanSelected()) << "dragged back to where it began";
}

TEST(TextSelection, PressesThatHoldNothing)
{
    DisplayRows rows = TenRows();
    TextSelection s;
    // The rows are 0 to 9, so 10 is the first one that does not exist. Such a press is ignored
    // altogether and starts no drag.
    s.Press(10, 5, rows, TenEach);
    EXPECT_FALSE(s.ButtonDown()) << "below the last row";
    // This press does hit a row, so the button counts as down, but x = 1000 is past the text's end
    // at 130 and there is no character to anchor to. Without an anchor the later move selects no
    // span.
    s.Press(1, 1000, rows, TenEach);
    EXPECT_TRUE(s.ButtonDown());
    EXPECT_EQ(s.AnchorCharacter(), -1) << "right of the row's text";
    s.Move(1, 2000, rows, TenEach);
    EXPECT_FALSE(s.SpanSelected());
    // x = 0 is in character 0, yet the anchor is moved up to character 2, the last blank before
    // the row.
    s.Press(1, 0, rows, TenEach);
    EXPECT_EQ(s.AnchorCharacter(), 2) << "within the three blanks: the third";
}

// ---- URLs and the browser ----------------------------------------------------------

TEST(UrlText, WhereAUrlStartsAndEnds)
{
    struct Case { const char* name; std::string row; std::string want; };
    const Case kCases[] = {
        {"words before and after", "見て http://www.example.co.jp/a/b.html です", "http://www.example.co.jp/a/b.html"},
        {"ends at a double-byte character", "http://example.jp/x。次", "http://example.jp/x"},
        {"ends at half-width kana", "http://example.jp/xｱｲｳ", "http://example.jp/x"},
        {"sentence punctuation left out", "(see http://example.jp/a.html).", "http://example.jp/a.html"},
        {"a bracket of the URL kept", "http://example.jp/wiki/A_(b)", "http://example.jp/wiki/A_(b)"},
        {"shell characters are URL characters", "http://x.example/a;b$(id)&c=1", "http://x.example/a;b$(id)&c=1"},
        {"a backquote ends it", "http://x.example/a`id`", "http://x.example/a"},
        {"https", "at https://example.jp/s", "https://example.jp/s"},
        {"http before ftp whatever comes first", "ftp://f.example/ http://h.example/", "http://h.example/"},
        {"ftp when there is no http", "get ftp://ftp.example.jp/pub/x.lzh now", "ftp://ftp.example.jp/pub/x.lzh"},
        {"no URL", "ここにはＵＲＬがない", ""},
        {"never from a trail byte", "\x82http://x.example/", ""},
        {"upper case is no URL", "HTTP://X.EXAMPLE/", ""},
    };
    for (const Case& c : kCases) EXPECT_EQ(UrlInRow(c.row), c.want) << c.name;
}

TEST(UrlText, TheFirstRowWithAUrl)
{
    const Rows rows = {"http://a.example/", "no url", "url at http://b.example/", "http://c.example/"};
    // The last argument limits the search to selected rows. Row 0 has a URL but is not selected,
    // and row 1 is selected but has none, so the answer is 2.
    EXPECT_EQ(FirstUrlRow(rows, Flags("NYYY"), true), 2) << "a selected row without one, then one with";
    // -1 means no row found. The only selected row has no URL, and the unselected ones around it
    // must not be used in its place.
    EXPECT_EQ(FirstUrlRow(rows, Flags("NYNN"), true), -1);
    EXPECT_EQ(FirstUrlRow(rows, Flags("NYNN"), false), 0) << "all rows";
}

TEST(UrlText, TheBrowserGetsTheAddressAsOneArgument)
{
    EXPECT_FALSE(WebBrowserSet("/home/me/*"));
    EXPECT_FALSE(WebBrowserSet(""));
    EXPECT_TRUE(WebBrowserSet("firefox -new-tab"));
    // Quotes keep a program path with blanks in one piece. The address is added last as it stands:
    // its blank, semicolon and dollar sign neither split it nor get quoted.
    EXPECT_EQ(WebArguments("\"/opt/my browser/run\" -new-tab", "http://x/a b;$(id)"),
              (std::vector<std::string>{"/opt/my browser/run", "-new-tab", "http://x/a b;$(id)"}));
    EXPECT_EQ(WebAddressOfSpan("  www.example.jp "), "www.example.jp");
    // The leading dash is found although a blank stands before it, so the test must look at the
    // trimmed text. Handed on, the browser would read it as an option instead of an address.
    EXPECT_EQ(WebAddressOfSpan(" --remote-debugging-port=9"), "") << "no option from a log";
    EXPECT_EQ(WebAddressOfSpan("   "), "");
}

// ---- pop-ups ---------------------------------------------------------------------------

std::vector<int> Ids(const std::vector<PaneMenuItem>& items)
{
    std::vector<int> ids;
    for (const PaneMenuItem& i : items) ids.push_back(i.id);
    return ids;
}

// Collects the ids of the disabled items. No expected list below has a 0 in it, so the items with
// id 0 have to be enabled.
std::vector<int> Greyed(const std::vector<PaneMenuItem>& items)
{
    std::vector<int> ids;
    for (const PaneMenuItem& i : items)
        if (!i.enabled) ids.push_back(i.id);
    return ids;
}

TEST(SelectionPopups, ItemsAndTheirStates)
{
    EXPECT_EQ(Ids(RowsPopup(true)), (std::vector<int>{304, 305, 320, 321, 302, 303, 316, 0, 319, 0, 307}));
    // Passing false greys three items and removes none. The expected ids follow the order of the
    // pop-up, 304, 320, 302, and not their numeric order.
    EXPECT_EQ(Greyed(RowsPopup(false)), (std::vector<int>{304, 320, 302}));
    EXPECT_TRUE(Greyed(RowsPopup(true)).empty());
    EXPECT_EQ(Ids(SpanPopup(true)), (std::vector<int>{310, 311, 317, 0, 314, 0, 312, 313, 0, 318, 0, 307}));
    EXPECT_EQ(Greyed(SpanPopup(false)), (std::vector<int>{310}));
    EXPECT_EQ(SpanPopup(true)[0].text, "ﾚｽｴﾃﾞｨﾀｰ　へ   ");
    EXPECT_EQ(RowsPopup(true)[2].text, "引用ﾏｰｸ付きﾚｽｴﾃﾞｨﾀｰへ　(前詰)");

    MacroLabels labels;
    // With the label at index 2 empty, only those at 0 and 1 become items, 353 and 354. Labels
    // behind the gap are not shown even though they are set.
    labels.labels[2].clear();   // items up to the first empty label
    const std::vector<PaneMenuItem> macro = MacroPopup(labels, 1);   // a mail
    EXPECT_EQ(Ids(macro), (std::vector<int>{353, 354, 352, 0, 118, 0, 363}));
    EXPECT_EQ(macro[0].text, "Msg  \t1");
    // For a mail both macro items are greyed, while the fixed items after them stay enabled.
    EXPECT_EQ(Greyed(macro), (std::vector<int>{353, 354}));
}

// ---- to a file -------------------------------------------------------------------------

TEST(SelectionFile, AppendsOrCreatesAndNeverLeavesHalf)
{
    const std::string path = WriteTempFile("selection.txt", "");
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    // The helper was needed only for a usable path. The file is removed again so that the first
    // append has to create it.
    unlink(path.c_str());
    auto contents = [&path] {
        std::string text;
        ReadWholeFile(path, text);
        return text;
    };
    // ASSERT and not EXPECT, because every later comparison builds on these two appends having
    // worked.
    ASSERT_TRUE(AppendSelectionToFile(path, "one\r\n"));
    // A span has no line end of its own. SpanFileText supplies the CR LF, while the row text above
    // already brings it.
    ASSERT_TRUE(AppendSelectionToFile(path, SpanFileText("two")));
    EXPECT_EQ(contents(), "one\r\ntwo\r\n");

    FileFaults faults;
    // The first write from here on is to fail, and as a short write, so that part of the text may
    // already be in the file when the error is seen.
    faults.failNth[static_cast<int>(FileStep::kWrite)] = 1;
    faults.shortWrite = true;
    SetFileFaults(&faults);
    // This has to stay an EXPECT. A failing ASSERT would leave the test at once, skip the reset
    // below and leave the fault pointer aimed at a local that no longer exists.
    EXPECT_FALSE(AppendSelectionToFile(path, "three\r\n"));
    SetFileFaults(nullptr);
    EXPECT_EQ(contents(), "one\r\ntwo\r\n") << "cut back after a failed write";

    // dir still ends in a slash, so it names the directory itself. The next check shows that
    // missing parent directories are not created but make the append fail.
    EXPECT_FALSE(AppendSelectionToFile(dir, "x")) << "a directory";
    EXPECT_FALSE(AppendSelectionToFile(dir + "no/such/f", "x"));
}

}  // namespace
}  // namespace miruka::testing
