// The search string dialog with its history in the registry, and the searches of the
// title window driven as a user does: the text typed in dialog 700, the button that
// confirms it, the file dialog, and what the title list, menus and toolbar show.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <unistd.h>

#include <string>
#include <vector>

#include "dialogs/line_topper_dlg.h"
#include "dialogs/multi_open_dlg.h"
#include "dialogs/search_str_dlg.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "store/article_base.h"
#include "tests/store/log_files_fixture.h"
#include "tests/windows/shown_title_window.h"
#include "titlewin/status_push_bar.h"
#include "dialogs/text/search_history.h"
#include "titlewin/title_list.h"

namespace miruka::testing {
namespace {

// Checks the search dialog alone against its registry history, then whole searches run from the
// title window. Modal dialogs are answered by script_: a test queues one answer per expected
// dialog, in the order they open, and only then issues the command. Each answer fills in the
// controls by their ids, presses a button and returns the dialog's result. The tests then read the
// registry, the window state, the menus and the toolbar. This caption is also the prefix of the
// history's value names, so it must match the names spelled out in the tests.
const char kCaption[] = "ｱｰﾃｨｸﾙ検索";

// Gives null when the id is missing or belongs to another kind of control, and the callers use the
// result unchecked, so pass only ids the dialog has.
QAbstractButton* Button(QDialog& d, int id) { return qobject_cast<QAbstractButton*>(platform::ControlById(&d, id)); }
QComboBox* Box(QDialog& d) { return qobject_cast<QComboBox*>(platform::ControlById(&d, 701)); }

// Dialog 700 answered by typing `text` (UTF-16, as the input method gives it) and
// pressing button `id`.
platform::ModalAnswer TypeAndPress(const QString& text, int id)
{
    platform::ModalAnswer a;
    // The text and id are captured by value because the function runs later, when the command
    // opens the dialog.
    a.fill = [text, id](QDialog& d) {
        Box(d)->setEditText(text);
        Button(d, id)->click();
        // The click has already confirmed, cancelled or been refused, and the result tells which;
        // it is 0 while the dialog is still open.
        return d.result();
    };
    return a;
}
platform::ModalAnswer TypeAndPress(const char* cp932, int id) { return TypeAndPress(platform::ToScreen(cp932), id); }

class SearchDialog : public FreshHome {
protected:
    std::string Stored(const std::string& name)
    {
        auto key = platform::Registry::Instance().CreateKey(kSearchHistoryKey);
        std::string text;
        key->QueryString(name, 100, text);
        return text;
    }
    uint32_t StoredNumber(const std::string& name)
    {
        auto key = platform::Registry::Instance().CreateKey(kSearchHistoryKey);
        // Starts from a number that no test expects, so a query that leaves it untouched cannot
        // pass for a stored 0.
        uint32_t n = 12345;
        key->QueryDword(name, n);
        return n;
    }
    void Store(const std::vector<std::string>& entries, uint32_t selected)
    {
        auto key = platform::Registry::Instance().CreateKey(kSearchHistoryKey);
        // The entries are numbered from 0 and the top of the list comes first, as in the names
        // ending in Str00 to Str09.
        for (size_t n = 0; n < entries.size(); ++n) key->SetString(HistoryEntryName(kCaption, static_cast<int>(n)), entries[n]);
        key->SetDword(HistorySelectionName(kCaption), selected);
        key->Flush();
    }
    std::vector<std::string> Ten()
    {
        std::vector<std::string> t;
        for (int n = 0; n < 10; ++n) t.push_back("text" + std::to_string(n));
        return t;
    }
    platform::ModalScript script_;
    // Handed to the dialog, which sets it to true when button 703 confirms; Cancel leaves it as it
    // was.
    bool currentFiles_ = false;
};

TEST_F(SearchDialog, ANewTextGoesOnTopAndTheOldestFallsOut)
{
    // A full history of ten with text3 selected. Confirming "new" moves text0 to Str01 and text8
    // to Str09, and text9 drops out.
    Store(Ten(), 3);
    std::string result;
    TSearchStrDlg d(nullptr, kCaption, "検索文字列入力", result, currentFiles_);
    EXPECT_EQ(d.Items(), Ten());
    EXPECT_EQ(d.EditText(), "text3");   // the text last confirmed
    Box(d)->setEditText(QStringLiteral("new"));
    Button(d, 704)->click();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(result, "new");
    EXPECT_FALSE(currentFiles_);
    EXPECT_EQ(Stored("ｱｰﾃｨｸﾙ検索Str00"), "new");
    EXPECT_EQ(Stored("ｱｰﾃｨｸﾙ検索Str09"), "text8");
    EXPECT_EQ(StoredNumber("ｱｰﾃｨｸﾙ検索SetSelNum"), 0u);
}

TEST_F(SearchDialog, AKnownTextKeepsTheOrderAndIsSelectedNextTime)
{
    Store({"a", "b", "c", "d", "ABC", "f"}, 0);
    {
        std::string result;
        TSearchStrDlg d(nullptr, kCaption, "検索文字列入力", result, currentFiles_);
        // Matches the entry ABC at index 4 because the comparison ignores case, so nothing is
        // added or moved and only the selection number changes from 0 to 4.
        Box(d)->setEditText(QStringLiteral("abc"));
        Button(d, 703)->click();
        EXPECT_EQ(result, "abc");   // what was typed, while ABC stays in the list
        EXPECT_TRUE(currentFiles_);
    }
    EXPECT_EQ(Stored("ｱｰﾃｨｸﾙ検索Str04"), "ABC");
    EXPECT_EQ(StoredNumber("ｱｰﾃｨｸﾙ検索SetSelNum"), 4u);
    std::string result;
    TSearchStrDlg again(nullptr, kCaption, "検索文字列入力", result, currentFiles_);
    EXPECT_EQ(again.SelectedIndex(), 4);
    EXPECT_EQ(again.EditText(), "ABC");
}

TEST_F(SearchDialog, NarrowingGreysTheCurrentFilesButton)
{
    std::string result;
    // Caption and arguments are those of the other tests except for the prompt, so it is the
    // prompt that greys button 703.
    TSearchStrDlg d(nullptr, kCaption, "再検索文字列入力", result, currentFiles_);
    EXPECT_FALSE(Button(d, 703)->isEnabled());
    EXPECT_EQ(Button(d, 704)->text(), QStringLiteral("&O K"));
    EXPECT_EQ(d.windowTitle(), platform::ToScreen(kCaption));
}

TEST_F(SearchDialog, CancelAndAnEmptyTextWriteNothing)
{
    Store({"a"}, 0);
    std::string result = "start";
    currentFiles_ = true;
    TSearchStrDlg d(nullptr, kCaption, "検索文字列入力", result, currentFiles_);
    Box(d)->setEditText(QString());
    Button(d, 703)->click();
    EXPECT_EQ(script_.Beeps(), 1);
    // Confirming an empty text only beeps.
    EXPECT_EQ(d.result(), 0);   // still open
    // Set again so that the check on Cancel does not depend on what the refused press did.
    currentFiles_ = true;
    Button(d, 2)->click();
    EXPECT_EQ(d.result(), 2);
    EXPECT_EQ(result, "start");
    EXPECT_TRUE(currentFiles_);
    // The history had one entry, so a second would show that something was added.
    EXPECT_EQ(Stored("ｱｰﾃｨｸﾙ検索Str01"), "");
}

TEST_F(SearchDialog, TypedTextIsFoldedAndACharacterWithoutShiftJisIsRefused)
{
    std::string result;
    TSearchStrDlg d(nullptr, kCaption, "検索文字列入力", result, currentFiles_);
    // U+1F600 has no cp932 form, so the press is refused with a message naming the code point and
    // the dialog stays open for the next text.
    Box(d)->setEditText(QString::fromUtf8("a\xF0\x9F\x98\x80"));   // an emoji
    Button(d, 704)->click();
    EXPECT_EQ(d.result(), 0);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_NE(script_.Messages()[0].text.find("U+1F600"), std::string::npos);
    // The literal is split because a hex escape would otherwise take in the digit 2 that follows
    // it. The same holds for the expected bytes below.
    Box(d)->setEditText(QString::fromUtf8("1\xE3\x80\x9C" "2"));   // U+301C from an input method
    Button(d, 704)->click();
    EXPECT_EQ(result, "1\x81\x60" "2");   // cp932 0x8160
}

TEST_F(SearchDialog, TheQuoteMarkDialogStartsWithItsStartTextOnTop)
{
    {
        // The string is both the start text and the output: the dialog shows it first and replaces
        // it when button 1 confirms.
        std::string mark = ">";
        TLineTopperDlg d(nullptr, TLineTopperDlg::kQuoteMarkDialog, "引用ﾏｰｸの設定", "ﾚｽ文書引用ﾏｰｸを入力", mark);
        EXPECT_EQ(d.Items(), std::vector<std::string>{">"});
        EXPECT_EQ(d.EditText(), ">");
        Box(d)->setEditText(QStringLiteral("|"));
        Button(d, 1)->click();
        EXPECT_EQ(mark, "|");
    }
    // The start text put on top shifts the remembered selection by one.
    std::string mark = "#";
    TLineTopperDlg d(nullptr, TLineTopperDlg::kQuoteMarkDialog, "引用ﾏｰｸの設定", "ﾚｽ文書引用ﾏｰｸを入力", mark);
    // The first dialog left "|" above ">" in the history, and the new start text goes on top of
    // both.
    EXPECT_EQ(d.Items(), (std::vector<std::string>{"#", "|", ">"}));
    EXPECT_EQ(d.SelectedIndex(), 0);
    EXPECT_EQ(d.EditText(), "#");
}

// Built on SearchDialog, so the window tests share its script_ and registry helpers.
class SearchWindow : public ShownTitleWindow<TMyWindow, SearchDialog> {
protected:
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> t;
        for (const platform::ModalCall& c : script_.Messages()) t.push_back(c.text);
        return t;
    }
    // The open dialog answered with every listed file selected.
    void AnswerAllFiles()
    {
        platform::ModalAnswer all;
        all.fill = [](QDialog& d) {
            auto* list = qobject_cast<QListWidget*>(platform::ControlById(&d, 603));
            for (int r = 0; r < list->count(); ++r) list->item(r)->setSelected(true);
            // The cast is valid only for the file dialog, so this answer has to be queued at the
            // place where that dialog opens, after the answer for the search text.
            static_cast<TMultiOpenDlg&>(d).Confirm();
            return d.result();
        };
        script_.Answer(all);
    }
    int DialogCalls(int id) const
    {
        int n = 0;
        // Each comparison adds 1 or 0, so only dialogs with this id count, not message boxes.
        for (const platform::ModalCall& c : script_.Calls()) n += c.kind == platform::ModalKind::Dialog && c.id == id;
        return n;
    }

};

// Mails 1 and 3 contain りんご, mails 2 and 3 contain ミカン. Either word alone finds two articles, both
// together only mail 3.
const std::string kApple = PcvanMail(1, "りんご\r\n") + PcvanMail(2, "ミカン\r\n") + PcvanMail(3, "りんごとミカン\r\n");

TEST_F(SearchWindow, SearchingChosenFilesShowsOnlyTheMatchesOfThem)
{
    Log("A.TXT", PcvanMail(4, "ぶどう\r\n"));
    Log("B.TXT", kApple);
    W().Config().inputFile = Home() + "*.TXT";
    script_.Answer(TypeAndPress("りんご", 704));
    AnswerAllFiles();
    W().Command(CM_NEW_SEARCH);
    EXPECT_EQ(DialogCalls(600), 1);
    // Call 0 is the search text dialog, so the file dialog is the second one opened.
    EXPECT_EQ(script_.Calls()[1].caption, "検索ファイルを指定して下さい。");
    // Mails 1 and 3 of B.TXT match, while the only mail of A.TXT does not.
    EXPECT_EQ(S().shownCount, 2);
    EXPECT_TRUE(S().searchResult);
    EXPECT_EQ(W().Caption(), "MIRUKA - ﾏﾙﾁﾌｧｲﾙ");
    EXPECT_TRUE(W().MenuBar().IsEnabled(CM_NARROW_SEARCH));
    // Toolbar button 813 follows the narrowing command in the menu, and 814 below follows the way
    // back.
    EXPECT_TRUE(W().Toolbar().Flags().Enabled(813));
    EXPECT_FALSE(W().MenuBar().IsEnabled(CM_BACK_BEFORE_SEARCH));   // nothing was loaded before
    EXPECT_FALSE(W().Toolbar().Flags().Enabled(814));
}

TEST_F(SearchWindow, NarrowingAndBackToTheFullLogs)
{
    const std::string log = Log("B.TXT", kApple + PcvanMail(5, "なし\r\n"));
    W().Load(false, log);
    ASSERT_EQ(S().shownCount, 4);
    script_.Answer(TypeAndPress("ﾐｶﾝ", 703));   // half-width kana finds the full-width katakana
    W().Command(CM_NEW_SEARCH);
    EXPECT_EQ(DialogCalls(600), 0);   // the loaded logs, no file dialog
    EXPECT_EQ(S().shownCount, 2);
    EXPECT_TRUE(W().MenuBar().IsEnabled(CM_BACK_BEFORE_SEARCH));
    EXPECT_TRUE(W().Toolbar().Flags().Enabled(814));

    script_.Answer(TypeAndPress("ﾐｶﾝ", 704));   // the same text as the search: nothing happens
    W().Command(CM_NARROW_SEARCH);
    EXPECT_EQ(S().shownCount, 2);
    // Narrowing looks only at the shown mails 2 and 3, so mail 3 alone remains. A search of the
    // full log would also have found mail 1.
    script_.Answer(TypeAndPress("りんご", 704));
    W().Command(CM_NARROW_SEARCH);
    EXPECT_EQ(S().shownCount, 1);
    EXPECT_NE(W().TitleList()->RowText(0).find("件名3"), std::string::npos);
    EXPECT_EQ(S().store->At(0)->hitLine, 4);

    W().Command(CM_BACK_BEFORE_SEARCH);
    EXPECT_EQ(S().shownCount, 4);   // the logs before the search, not the first result
    EXPECT_FALSE(S().searchResult);
    EXPECT_FALSE(W().MenuBar().IsEnabled(CM_NARROW_SEARCH));
    EXPECT_FALSE(W().Toolbar().Flags().Enabled(813));
}

TEST_F(SearchWindow, NoMatchBringsTheLogsBackOrLeavesAnEmptyWindow)
{
    Log("B.TXT", kApple);
    W().Config().inputFile = Home() + "*.TXT";
    script_.Answer(TypeAndPress("ぶどう", 704));
    AnswerAllFiles();
    W().Command(CM_NEW_SEARCH);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ｱｰﾃｨｸﾙがない"});
    // No log was loaded before this search, so there is nothing to go back to and the window is
    // left empty with its main menu.
    EXPECT_EQ(S().shownCount, 0);
    EXPECT_EQ(W().MenuBar().Name(), "MAINMENU");

    // Drops the first message, so that the list checked below holds only the one from the second
    // search.
    script_.Clear();
    W().Load(false, Home() + "B.TXT");
    script_.Answer(TypeAndPress("ぶどう", 703));
    W().Command(CM_NEW_SEARCH);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ｱｰﾃｨｸﾙがない"});
    // This time a log was loaded, and its three articles come back as an ordinary list, not as a
    // search result.
    EXPECT_EQ(S().shownCount, 3);
    EXPECT_FALSE(S().searchResult);
}

TEST_F(SearchWindow, ASearchKeepsTheIdSelectionAndANarrowingInOtherCaseDoesNothing)
{
    // Mails 1 and 11 come from the same ID.
    W().Load(false, Log("B.TXT", PcvanMail(1, "apple\r\n") + PcvanMail(2, "apple\r\n") + PcvanMail(11, "apple pie\r\n")));
    W().SelectPosition(0);
    // Leaves mails 1 and 11 and hides mail 2, which also contains "apple" and would make three
    // matches if the selection were lost.
    W().Command(CM_SELECT_ID);
    ASSERT_EQ(S().shownCount, 2);
    script_.Answer(TypeAndPress("apple", 703));
    W().Command(CM_NEW_SEARCH);
    EXPECT_TRUE(S().searchResult);
    EXPECT_EQ(S().shownCount, 2);   // only the matches of that ID
    // Differs from the last search only in case, so it counts as the same text and the result
    // stays. "pie" below really narrows, to mail 11.
    script_.Answer(TypeAndPress("APPLE", 704));
    W().Command(CM_NARROW_SEARCH);
    EXPECT_EQ(S().shownCount, 2);
    script_.Answer(TypeAndPress("pie", 704));
    W().Command(CM_NARROW_SEARCH);
    EXPECT_EQ(S().shownCount, 1);
}

TEST_F(SearchWindow, AnUnclosedClassIsRefused)
{
    W().Load(false, Log("B.TXT", kApple));
    script_.Answer(TypeAndPress(QStringLiteral("[ab"), 703));
    W().Command(CM_NEW_SEARCH);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"[ ]が閉じていません！"});
    EXPECT_EQ(script_.Messages()[0].icon, platform::Icon::Error);
    EXPECT_EQ(script_.Beeps(), 1);
    // The pattern is refused before the list changes, so the loaded log stays on show.
    EXPECT_EQ(S().shownCount, 3);
    EXPECT_FALSE(S().searchResult);
}

TEST_F(SearchWindow, DeletionsInASearchResultAreNeverWritten)
{
    const std::string log = Log("B.TXT", kApple);
    W().Load(false, log);
    script_.Answer(TypeAndPress("りんご", 703));
    W().Command(CM_NEW_SEARCH);
    ASSERT_EQ(S().shownCount, 2);
    W().Command(CM_DELETE_ARTICLES);   // answered Yes
    // The deletion takes one of the two matches out of the result list only; going back shows all
    // three articles of the log again.
    EXPECT_EQ(S().shownCount, 1);
    W().Command(CM_BACK_BEFORE_SEARCH);
    EXPECT_EQ(S().shownCount, 3);
    // With no deletion pending, closing the window has nothing to write, so the log keeps its
    // bytes and no backup appears beside it.
    EXPECT_FALSE(S().deletionPending);
    W().close();
    EXPECT_EQ(ReadFile(log), kApple);
    EXPECT_FALSE(FileExists(Home() + "B.BAK"));
}

}  // namespace
}  // namespace miruka::testing
