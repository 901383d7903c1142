// The settings menu of the title window driven as a user does: the commands by id, the
// answers to their messages, input boxes, font and colour choosers and dialogs through
// the modal seam, the menu state when a pop-up opens, and what a restart reads back.
#include <QAbstractButton>
#include <QComboBox>
#include <QMenuBar>
#include <QMenu>
#include <QTest>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "artwin/child_window.h"
#include "dialogs/handle_dlg.h"
#include "dialogs/line_topper_dlg.h"
#include "dialogs/select_sort_dlg.h"
#include "dialogs/title_disp_dlg.h"
#include "platform/text.h"
#include "store/article.h"
#include "tests/windows/fresh_home.h"
#include "titlewin/title_list.h"
#include "titlewin/toolbar.h"

namespace miruka::testing {
namespace {

using platform::ModalAnswer;
using platform::ModalKind;

// Lets a test set whether a response editor is running, with no process started: the menu asks
// through the overridden method and gets the flag.
class EditorRunningWindow : public TMyWindow {
public:
    using TMyWindow::TMyWindow;
    bool editorRunning = false;
    bool ResponseEditorRunning() const override { return editorRunning; }
};

// Fixture that holds the title window. Restart() replaces the window object, so a reference from
// W(), or anything reached through it, must be fetched again afterwards.
class SettingCommands : public FreshHome {
protected:
    SettingCommands() { Restart(); }
    ~SettingCommands() override { window_.reset(); }

    EditorRunningWindow& W() { return *window_; }
    // Closes the window (the settings are saved) and starts a new one (they are read).
    void Restart()
    {
        // Closing comes first because it saves the settings that the new window reads while it is
        // constructed. The old object is destroyed only when the new one is assigned to the
        // pointer, so for a moment both exist.
        if (window_) window_->close();
        window_ = std::make_unique<EditorRunningWindow>();
        window_->show();
        QCoreApplication::processEvents();
    }
    void LoadSample() { W().Load(false, SampleLog("PCVAN.LOG", "A.LOG")); }
    // Sends the signal that Qt gives just before a menu opens, without showing one. Labels,
    // greying and check marks follow the settings only at that time, so a test calls this after
    // each change that it wants to see in the menu.
    void OpenPopup() { emit W().MenuBar().TopLevelMenu(0)->aboutToShow(); }
    std::string Label(int id) { return W().MenuBar().Label(id); }
    std::string LastMessage()
    {
        std::vector<platform::ModalCall> m = script_.Messages();
        // The placeholder stands for an empty list, so a missing message fails the comparison
        // instead of reading past the end.
        return m.empty() ? std::string("<none>") : m.back().text;
    }
    static ModalAnswer Typed(const std::string& text)
    {
        ModalAnswer a;
        a.text = text;
        return a;
    }
    static ModalAnswer Color(Colorref c)
    {
        ModalAnswer a;
        a.color = c;
        return a;
    }
    // Builds an answer that operates the open dialog: it clicks the given controls in order and
    // then the end control, which has to finish the dialog so that its result can be returned. An
    // end of 0 clicks nothing more and returns 2.
    static ModalAnswer Clicks(std::vector<int> ids, int end)
    {
        ModalAnswer a;
        // The values are copied into the function, because it runs when the dialog opens, after
        // this helper has returned.
        a.fill = [ids, end](QDialog& d) {
            for (int id : ids) qobject_cast<QAbstractButton*>(platform::ControlById(&d, id))->click();
            if (end == 0) return 2;   // closed by Esc
            qobject_cast<QAbstractButton*>(platform::ControlById(&d, end))->click();
            return d.result();
        };
        return a;
    }

    std::unique_ptr<EditorRunningWindow> window_;
};

TEST_F(SettingCommands, TogglesTellTheirStateRelabelTheMenuAndAreKept)
{
    struct Case {
        int id;
        // A pointer to the setting's field, so that the same steps can read three different
        // settings.
        uint32_t Settings::*value;
        const char* messageOff;
        const char* labelOff;
        const char* messageOn;
        const char* labelOn;
    };
    const Case cases[] = {
        {CM_TOGGLE_EDITOR_ARRANGE, &Settings::editorFormALine, "ﾚｽｴﾃﾞｨﾀを非整列させます", "ﾚｽｴﾃﾞｨﾀ非整列",
         "ﾚｽｴﾃﾞｨﾀを自動整列させます", "ﾚｽｴﾃﾞｨﾀ自動整列"},
        {CM_TOGGLE_EDITOR_UP, &Settings::editorUpPosition, "ﾚｽｴﾃﾞｨﾀを下に配置します", "ﾚｽｴﾃﾞｨﾀを下に",
         "ﾚｽｴﾃﾞｨﾀを上に配置します", "ﾚｽｴﾃﾞｨﾀを上に"},
        {CM_TOGGLE_BAK_FILE, &Settings::makeBakFile, "BAKﾌｧｲﾙを作成しません", "削除時BAKﾌｧｲﾙ作成しない",
         "BAKﾌｧｲﾙを作成します", "削除時BAKﾌｧｲﾙ作成する"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each setting starts at 1 and is back at 1 when its round ends, so the rounds do not
        // influence each other even though every one of them restarts the window.
        ASSERT_EQ(W().Config().*c.value, 1u);
        W().Command(c.id);
        EXPECT_EQ(LastMessage(), c.messageOff);
        EXPECT_EQ(script_.Messages().back().caption, "MIRUKA");
        EXPECT_EQ(script_.Messages().back().icon, platform::Icon::Warning);
        EXPECT_EQ(W().Config().*c.value, 0u);
        // The position item is left to the second half of the round, which looks at its label in
        // both states.
        if (c.id != CM_TOGGLE_EDITOR_UP) {
            OpenPopup();
            EXPECT_EQ(Label(c.id), c.labelOff);
            // The check mark goes with the switched-off state: the item is checked while the value
            // is 0.
            EXPECT_TRUE(W().MenuBar().IsChecked(c.id));
        }
        // The value read back after this can only come from the saved settings, since the window
        // that changed it is gone.
        Restart();
        EXPECT_EQ(W().Config().*c.value, 0u);
        if (c.id == CM_TOGGLE_EDITOR_ARRANGE) {
            OpenPopup();
            EXPECT_FALSE(W().MenuBar().IsEnabled(CM_TOGGLE_EDITOR_UP));   // no arrangement, no place
        }
        W().Command(c.id);
        EXPECT_EQ(LastMessage(), c.messageOn);
        EXPECT_EQ(W().Config().*c.value, 1u);
        // Looks at the label for on, switches off for the other label, and switches on again to
        // leave the value at 1.
        if (c.id == CM_TOGGLE_EDITOR_UP) {
            OpenPopup();
            EXPECT_EQ(Label(c.id), c.labelOn);
            W().Command(c.id);
            OpenPopup();
            EXPECT_EQ(Label(c.id), c.labelOff);
            W().Command(c.id);
        } else {
            OpenPopup();
            EXPECT_EQ(Label(c.id), c.labelOn);
        }
    }
}

TEST_F(SettingCommands, MenuStateForTheEditorTheMacroFileAndTheLogCut)
{
    // While an editor runs, neither its arrangement nor its position can be changed; both items
    // come back at the next opening after it ends.
    W().editorRunning = true;
    OpenPopup();
    EXPECT_FALSE(W().MenuBar().IsEnabled(CM_TOGGLE_EDITOR_ARRANGE));
    EXPECT_FALSE(W().MenuBar().IsEnabled(CM_TOGGLE_EDITOR_UP));
    W().editorRunning = false;
    OpenPopup();
    EXPECT_TRUE(W().MenuBar().IsEnabled(CM_TOGGLE_EDITOR_ARRANGE));
    EXPECT_TRUE(W().MenuBar().IsEnabled(CM_TOGGLE_EDITOR_UP));

    // With the question shown at a log cut, deleting at the cut is greyed and off.
    W().Config().logCutOk = 1;
    OpenPopup();
    EXPECT_EQ(Label(CM_TOGGLE_LOG_CUT_QUESTION), "ﾛｸﾞｶｯﾄ時削除質問表示する");
    EXPECT_FALSE(W().MenuBar().IsEnabled(CM_TOGGLE_LOG_CUT_DELETE));
    EXPECT_EQ(W().Config().logCutOk, 0u);
    EXPECT_EQ(Label(CM_TOGGLE_LOG_CUT_DELETE), "ﾛｸﾞｶｯﾄ時ｱｰﾃｨｸﾙ削除しない");
    // With the question off, the same value of 1 survives the opening, and the item is enabled and
    // checked.
    W().Config().logCutDisp = 0;
    W().Config().logCutOk = 1;
    OpenPopup();
    EXPECT_EQ(Label(CM_TOGGLE_LOG_CUT_QUESTION), "ﾛｸﾞｶｯﾄ時削除質問表示しない");
    EXPECT_TRUE(W().MenuBar().IsEnabled(CM_TOGGLE_LOG_CUT_DELETE));
    EXPECT_EQ(Label(CM_TOGGLE_LOG_CUT_DELETE), "ﾛｸﾞｶｯﾄ時ｱｰﾃｨｸﾙ削除する");
    EXPECT_TRUE(W().MenuBar().IsChecked(CM_TOGGLE_LOG_CUT_DELETE));

    // Macro mode greys the response file; "No" to the macro question brings it back.
    W().Config().macroMode = true;
    OpenPopup();
    EXPECT_FALSE(W().MenuBar().IsEnabled(CM_SET_RES_PROFILE));
    // Cancel and No differ: Cancel leaves macro mode as it was, No switches it off.
    script_.Answer(platform::IdCancel);
    W().Command(CM_SET_MACRO_FILE);
    EXPECT_EQ(LastMessage(), "レスマクロファイル設定をしますか");
    EXPECT_EQ(script_.Messages().back().buttons, platform::Buttons::YesNoCancel);
    EXPECT_TRUE(W().Config().macroMode);
    script_.Answer(platform::IdNo);
    W().Command(CM_SET_MACRO_FILE);
    EXPECT_FALSE(W().Config().macroMode);
    OpenPopup();
    EXPECT_TRUE(W().MenuBar().IsEnabled(CM_SET_RES_PROFILE));
}

TEST_F(SettingCommands, ExcludedIdsAreUpperCaseCutAtTheBlankAndFiveAtMost)
{
    struct Case {
        std::string typed;
        std::vector<std::string> ids;
    };
    // Commas separate the IDs. In "abc1234, xyz" the second part begins with a blank and is cut
    // there, so nothing of it is left. An ID longer than eight bytes loses the rest, a sixth one
    // is dropped, and an empty part between two commas takes no slot, so "y" lands in the second.
    const Case cases[] = {
        {"abc1234, xyz", {"ABC1234", "", "", "", ""}},
        {"a1,b2,c3,d4,e5,f6", {"A1", "B2", "C3", "D4", "E5"}},
        {"abcdefghij,ｱｲ", {"ABCDEFGH", "ｱｲ", "", "", ""}},
        {"x\x83\x61,,y", {"X\x83\x61", "Y", "", "", ""}},   // the trail byte "a" of a double-byte character stays
        {"", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        script_.Answer(Typed(c.typed));
        W().Command(CM_SET_EXCLUDED_IDS);
        // All five slots are compared, because every input replaces the whole list: slots without
        // a new ID become empty, and an empty input clears them all.
        std::vector<std::string> ids(W().Config().ownIds.begin(), W().Config().ownIds.end());
        EXPECT_EQ(ids, c.ids);
    }
    script_.Answer(Typed("pc1,pc2"));
    W().Command(CM_SET_EXCLUDED_IDS);
    // The reference is used at once, before another dialog is recorded.
    const platform::ModalCall& call = script_.Calls().back();
    EXPECT_EQ(call.caption, "PC-VAN ID入力");
    EXPECT_EQ(call.text, "複数ＩＤは「,」で区切って入力下さい");
    Restart();
    EXPECT_EQ(W().Config().ownIds[1], "PC2");
    // Cancel is not the same as an empty input: the stored IDs stay.
    script_.Answer(platform::IdCancel);
    W().Command(CM_SET_EXCLUDED_IDS);
    EXPECT_EQ(W().Config().ownIds[0], "PC1");
}

TEST_F(SettingCommands, FontsAndColoursChosenComeBackAfterARestart)
{
    LoadSample();
    ModalAnswer font;
    std::strcpy(font.font.lfFaceName, "DejaVu Sans Mono");
    // A negative height gives the size of the characters themselves, so -15 leads to list rows 15
    // high.
    font.font.lfHeight = -15;
    font.font.lfPitchAndFamily = platform::kFixedPitch;
    script_.Answer(font);
    W().Command(CM_SET_TITLE_FONT);
    EXPECT_TRUE(W().Config().titleFontStored);
    EXPECT_EQ(W().TitleList()->ItemHeight(), 15);

    script_.Answer(Color(platform::Rgb(10, 20, 30)));
    W().Command(CM_SET_TITLE_BK_COLOR);
    script_.Answer(Color(platform::Rgb(200, 0, 0)));
    W().Command(CM_SET_TITLE_COLOR);
    // The first row shows the new colour without the log being loaded again.
    EXPECT_EQ(W().TitleList()->RowAt(0).color, QColor(200, 0, 0));
    // A cancelled chooser keeps the colour.
    const Colorref art = W().Config().artColor;
    script_.Answer(platform::IdCancel);
    W().Command(CM_SET_ART_COLOR);
    EXPECT_EQ(W().Config().artColor, art);
    // Shows that the chooser was opened and cancelled, so the unchanged colour does not come from
    // a command that did nothing.
    EXPECT_EQ(script_.Calls().back().kind, ModalKind::Color);

    Restart();
    EXPECT_TRUE(W().Config().titleFontStored);
    EXPECT_EQ(platform::FaceName(W().Config().titleFont), "DejaVu Sans Mono");
    EXPECT_EQ(W().Config().titleFont.lfHeight, -15);
    EXPECT_EQ(W().Config().titleBkColor, platform::Rgb(10, 20, 30));
    EXPECT_EQ(W().Config().titleColor, platform::Rgb(200, 0, 0));
    // The row height comes from the restored font, before any log is loaded.
    EXPECT_EQ(W().TitleList()->ItemHeight(), 15);

    // "System" is measured, and the list takes the stock fixed-pitch font.
    ModalAnswer system;
    std::strcpy(system.font.lfFaceName, "system");
    // The height of 40 is not taken over: the setting ends up negative, which a chosen value of 40
    // would not be.
    system.font.lfHeight = 40;
    script_.Answer(system);
    W().Command(CM_SET_TITLE_FONT);
    EXPECT_LT(W().Config().titleFont.lfHeight, 0);
    EXPECT_EQ(W().TitleList()->font().family(), platform::FixedSystemFont().family());
}

TEST_F(SettingCommands, TheToolbarSwitchTakesTheArticleWindowsAlong)
{
    LoadSample();
    W().OpenSelectedArticle(false);
    ASSERT_EQ(W().OpenArticleWindows(), 1);
    TChildWindow* child = nullptr;
    // Only one article window is open, so the slot that still has a window is the one wanted.
    for (const ArticleSlot& s : W().State().articleWindows)
        if (s.window) child = qobject_cast<TChildWindow*>(s.window.data());
    ASSERT_NE(child, nullptr);
    // Kept for comparison: with the toolbar shown the list starts below it, and without it the
    // list has to move up to 0.
    const int listTop = W().TitleList()->geometry().top();
    EXPECT_TRUE(reinterpret_cast<QWidget*>(child->ToolBar())->isVisible());

    W().Command(CM_TOGGLE_TOOLBAR);
    EXPECT_EQ(W().Config().toolBar, 0u);
    EXPECT_FALSE(reinterpret_cast<QWidget*>(W().Toolbar().Bar())->isVisible());
    EXPECT_EQ(W().TitleList()->geometry().top(), 0);
    EXPECT_LT(W().TitleList()->geometry().top(), listTop);
    EXPECT_FALSE(reinterpret_cast<QWidget*>(child->ToolBar())->isVisible());
    // Without its toolbar the article window shows its menu bar, so its commands stay within
    // reach.
    EXPECT_TRUE(child->menuBar()->isVisible());

    // The new window has to come up without the toolbar, and switching it on moves the list down
    // by exactly the toolbar's height.
    Restart();
    EXPECT_EQ(W().Config().toolBar, 0u);
    EXPECT_FALSE(reinterpret_cast<QWidget*>(W().Toolbar().Bar())->isVisible());
    W().Command(CM_TOGGLE_TOOLBAR);
    EXPECT_TRUE(reinterpret_cast<QWidget*>(W().Toolbar().Bar())->isVisible());
    EXPECT_EQ(W().TitleList()->geometry().top(), kToolBarHeight);
}

TEST_F(SettingCommands, HiddenOrderButtonsAreChosenTwoAtATime)
{
    ModalAnswer look;
    std::vector<bool> enabled;
    // Only records which of the six buttons are enabled and returns 2, the result of Esc, so that
    // the settings stay as they are for the next step.
    look.fill = [&enabled](QDialog& d) {
        for (int id = TSelectSortDlg::kFirstButton; id < TSelectSortDlg::kFirstButton + 6; ++id) enabled.push_back(platform::ControlById(&d, id)->isEnabled());
        return 2;
    };
    script_.Answer(look);
    W().Command(CM_SET_HIDDEN_BUTTONS);
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, true, true, false}));   // forum and time
    // The notice appears although this dialog was left without a choice.
    EXPECT_EQ(LastMessage(), "次回起動からこの設定が活きます");

    // Two buttons and then OK. The stored numbers are the control ids less 625: 632 gives 7 and
    // 636 gives 11.
    script_.Answer(Clicks({632, 636}, 1));
    W().Command(CM_SET_HIDDEN_BUTTONS);
    EXPECT_EQ(W().Config().noDispFlagbtn, 7u);
    EXPECT_EQ(W().Config().noDispFlagbtn2, 11u);

    // A third click starts again: only it is chosen, and OK asks for a second one.
    uint32_t first = 7, second = 11;
    {
    // The dialog works on two local values instead of the settings, so a refused choice can be
    // checked directly. The block ends its life before the next dialog is opened.
    TSelectSortDlg dialog(&W(), first, second);
    dialog.Click(631);
    dialog.Click(633);
    // With 631 and 633 chosen the pair is complete, so this click drops both and leaves 634 alone.
    dialog.Click(634);
    EXPECT_EQ(dialog.ChosenCount(), 1);
    EXPECT_TRUE(dialog.Chosen(634));
    EXPECT_FALSE(dialog.Chosen(631));
    dialog.Confirm();
    EXPECT_EQ(LastMessage(), "非表示ボタンを選択下さい");
    // A refused confirmation writes nothing back: the value is still the one passed in.
    EXPECT_EQ(first, 7u);
    }

    // Esc changes nothing; the toolbar keeps its buttons until the next start.
    script_.Answer(Clicks({631, 635}, 0));
    W().Command(CM_SET_HIDDEN_BUTTONS);
    EXPECT_EQ(W().Config().noDispFlagbtn, 7u);
    Restart();
    EXPECT_EQ(W().Config().noDispFlagbtn, 7u);
    EXPECT_EQ(W().Config().noDispFlagbtn2, 11u);
}

TEST_F(SettingCommands, ColumnSwitchesChangeTheTitleLinesAtOnce)
{
    LoadSample();
    // Kept to show that the text of a row changes while the log stays loaded.
    const std::string before = W().TitleList()->RowText(0);
    script_.Answer(Clicks({640, 641}, 0));   // closed by Esc: the clicks are kept
    W().Command(CM_SET_USER_COLUMNS);
    EXPECT_EQ(W().Config().dispYymm, 0u);
    EXPECT_EQ(W().Config().dispTime, 0u);
    // Using the command also selects the column mode that these switches belong to.
    EXPECT_EQ(W().Config().columnMode, 4);
    const std::string narrow = W().TitleList()->RowText(0);
    EXPECT_NE(narrow, before);

    ModalAnswer look;
    // Starts as true, so the check for a greyed control fails if the function never runs.
    bool yymmEnabled = true;
    look.fill = [&yymmEnabled](QDialog& d) {
        yymmEnabled = platform::ControlById(&d, 640)->isEnabled();
        // With both columns off, the click on 642 brings them back together, which the two values
        // of 1 show after OK.
        qobject_cast<QAbstractButton*>(platform::ControlById(&d, 642))->click();
        qobject_cast<QAbstractButton*>(platform::ControlById(&d, 1))->click();
        return d.result();
    };
    script_.Answer(look);
    W().Command(CM_SET_USER_COLUMNS);
    EXPECT_FALSE(yymmEnabled);
    EXPECT_EQ(W().Config().dispYymm, 1u);
    EXPECT_EQ(W().Config().dispTime, 1u);
    EXPECT_NE(W().TitleList()->RowText(0), narrow);
}

TEST_F(SettingCommands, QuoteMarkAndPageMark)
{
    ModalAnswer quote;
    std::vector<std::string> offered;
    // The function below reads this text when the dialog opens, not when it is made, so the same
    // answer can be queued again with another text.
    std::string typed = "| ";
    quote.fill = [&offered, &typed](QDialog& d) {
        auto& dlg = static_cast<TLineTopperDlg&>(d);
        offered = dlg.Items();
        // The text goes into the editable box before Confirm(), which checks it and takes it over
        // only if it fits.
        qobject_cast<QComboBox*>(platform::ControlById(&d, 701))->setEditText(platform::ToScreen(typed));
        dlg.Confirm();
        return d.result();
    };
    script_.Answer(quote);
    W().Command(CM_SET_QUOTE_MARK);
    EXPECT_EQ(offered, std::vector<std::string>{">"});
    EXPECT_EQ(W().Config().lineTopper, "| ");
    EXPECT_EQ(script_.Calls().back().id, TLineTopperDlg::kQuoteMarkDialog);

    // Fifteen single-byte characters and ten double-byte ones: 15 + 20 = 35, above the 30 that the
    // message names. The mark set before stays.
    typed = std::string(15, 'x') + "あいうえおかきくけこ";   // 35 bytes: more than the setting holds
    script_.Answer(quote);
    W().Command(CM_SET_QUOTE_MARK);
    EXPECT_EQ(W().Config().lineTopper, "| ");
    EXPECT_EQ(LastMessage(), "引用ﾏｰｸは半角30文字(全角15文字)以内で入力下さい");

    script_.Answer(Typed("*"));
    W().Command(CM_SET_PAGE_MARK);
    // A page mark fills two columns, so a single half-width character gets a blank behind it.
    EXPECT_EQ(W().Config().pageMark, "* ");
    EXPECT_EQ(script_.Calls().back().caption, "頁マーク入力");
    script_.Answer(Typed("\x81\x9f"));   // one double-byte character fills both columns
    W().Command(CM_SET_PAGE_MARK);
    EXPECT_EQ(W().Config().pageMark, "\x81\x9f");
    Restart();
    EXPECT_EQ(W().Config().pageMark, "\x81\x9f");
    // The blank at the end of the quote mark has to survive being saved and read.
    EXPECT_EQ(W().Config().lineTopper, "| ");
}

// ---- the handle registration window ----

class HandleRegistration : public SettingCommands {
protected:
    // Opens the window by its menu command and finds it again through the class, since the command
    // hands back no pointer. If the window is already open, the same one is returned.
    THandleDlg& Open()
    {
        W().Command(CM_HANDLE_REGISTRATION);
        THandleDlg* d = THandleDlg::Find();
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // Fills in the window as a user would. A colour below 0 picks none, and the entry is then
    // stored with kNoHandleColor.
    void Register(THandleDlg& d, const std::string& id, const std::string& handle, int color = -1)
    {
        d.SetIdText(id);
        d.SetHandleText(handle);
        if (color >= 0) d.PickColor(color);
        d.Register();
    }
    // The table runs in the order of the window's lists, with the newest entry at 0. Position 0
    // therefore changes with every new ID.
    std::string Id(int n) { return W().Config().handleTable.handles[static_cast<size_t>(n)].id; }
    std::string Handle(int n) { return W().Config().handleTable.handles[static_cast<size_t>(n)].handle; }
};

TEST_F(HandleRegistration, AHandleWithAColourDrawsItsTitlesAndSurvivesARestart)
{
    LoadSample();
    const Article* a = W().ArticleAt(0);
    ASSERT_NE(a, nullptr);
    // The field need not end in a zero byte, so its size limits the length. Padding from the first
    // blank on is then cut off, because the ID is registered without it.
    std::string id(a->id, strnlen(a->id, sizeof a->id));
    id = id.substr(0, id.find(' '));
    ASSERT_FALSE(id.empty());

    THandleDlg& d = Open();
    OpenPopup();
    EXPECT_FALSE(W().MenuBar().IsEnabled(CM_HANDLE_REGISTRATION));
    W().Command(CM_HANDLE_REGISTRATION);
    // The second command leads back to the window that is already open.
    EXPECT_EQ(THandleDlg::Find(), &d);   // one window at most
    Register(d, id, "たろう", 3);
    EXPECT_EQ(W().Config().handleTable.handleCount, 1);
    EXPECT_EQ(W().Config().handleTable.handles[0].color, static_cast<int32_t>(platform::Rgb(255, 0, 0)));
    // After registering, the window is ready for the next entry: no colour is picked and there is
    // nothing to delete.
    EXPECT_EQ(d.CurrentColor(), kNoHandleColor);
    EXPECT_EQ(d.SelectedColor(), -1);
    EXPECT_FALSE(d.DeleteEnabled());
    qobject_cast<QAbstractButton*>(platform::ControlById(&d, 2))->click();
    // The events have to run before the window counts as gone, both for Find() and for the title
    // window.
    QCoreApplication::processEvents();
    EXPECT_EQ(THandleDlg::Find(), nullptr);
    EXPECT_EQ(W().HandleRegistration(), nullptr);
    // Once the window is closed, the title already in the list has the handle and its colour, with
    // no new loading.
    EXPECT_EQ(W().TitleList()->RowAt(0).color, QColor(255, 0, 0));
    EXPECT_STREQ(W().ArticleAt(0)->handle, "たろう");

    Restart();
    ASSERT_EQ(W().Config().handleTable.handleCount, 1);
    EXPECT_EQ(Handle(0), "たろう");
    LoadSample();
    // Here the colour comes from the saved table, applied while the log is loaded.
    EXPECT_EQ(W().TitleList()->RowAt(0).color, QColor(255, 0, 0));

    // Deleting it brings the ID back into the titles at once.
    THandleDlg& again = Open();
    // Picking an entry brings its stored colour into the window and enables Delete.
    again.PickEntry(0);
    EXPECT_TRUE(again.DeleteEnabled());
    EXPECT_EQ(again.CurrentColor(), static_cast<int32_t>(platform::Rgb(255, 0, 0)));
    again.Delete();
    EXPECT_EQ(W().Config().handleTable.handleCount, 0);
    // Only the beginning is compared, because the field may hold padding behind the ID.
    EXPECT_EQ(std::string(W().ArticleAt(0)->handle).substr(0, id.size()), id);
    EXPECT_EQ(W().TitleList()->RowAt(0).color, platform::ToQColor(W().Config().titleColor));
}

TEST_F(HandleRegistration, RefusalsLeaveTheTableAsItWas)
{
    THandleDlg& d = Open();
    struct Case {
        std::string id, handle, message, caption;
    };
    // The first two IDs begin with a full-width letter and a half-width kana; later characters do
    // not help, as the second one shows with its plain "BC". A missing ID or handle has its own
    // message under another caption.
    const Case cases[] = {
        {"ＡＢＣ", "x", "ＩＤを再登録下さい\r\n先頭が半角英数字でありません", "MIRUKA"},
        {"ｱBC", "x", "ＩＤを再登録下さい\r\n先頭が半角英数字でありません", "MIRUKA"},
        {"", "x", "ＩＤを登録して下さい。", "登録エラー"},
        {"ABC", "", "ハンドルを登録して下さい。", "登録エラー"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Register(d, c.id, c.handle);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(script_.Messages().back().caption, c.caption);
        EXPECT_EQ(W().Config().handleTable.handleCount, 0);
        // A refusal must leave the window's list as empty as the table.
        EXPECT_TRUE(d.ListTexts(781).empty());
    }
    Register(d, " ab", "blank");   // a blank or "!" in front is accepted
    Register(d, "!cd", "bang");
    EXPECT_EQ(W().Config().handleTable.handleCount, 2);

    // Two entries exist already, so counting from 2 up to the limit fills the table exactly.
    for (int n = 2; n < kMaxHandles; ++n) Register(d, "ID" + std::to_string(n), "h");
    EXPECT_EQ(W().Config().handleTable.handleCount, kMaxHandles);
    // The refusals above may have beeped as well, so only the difference is checked.
    const int beeps = script_.Beeps();
    Register(d, "ONEMORE", "h");
    EXPECT_EQ(LastMessage(), "最大登録数２００個を超えています。");
    EXPECT_EQ(script_.Beeps(), beeps + 1);
    EXPECT_EQ(W().Config().handleTable.handleCount, kMaxHandles);
    // The refused entry must not show up in the list either, or list and table would no longer
    // match by position.
    EXPECT_EQ(d.ListTexts(781).size(), static_cast<size_t>(kMaxHandles));
}

TEST_F(HandleRegistration, NewOnTopKnownInPlaceCutWholeAndDeleteMovesUp)
{
    THandleDlg& d = Open();
    Register(d, "ABC12345", "たろう");
    EXPECT_EQ(W().Config().handleTable.handles[0].color, kNoHandleColor);
    // 17 bytes with a double-byte character across the 16th: cut before it.
    Register(d, "LONGHAND", "abcdefghijklmnoあ");
    EXPECT_EQ(Handle(0), "abcdefghijklmno");
    // The table keeps eight characters of an ID, so the "99" is lost there.
    Register(d, "IDLONGER99", "h");
    EXPECT_EQ(Id(0), "IDLONGER");
    EXPECT_EQ(d.ListTexts(781)[0], "IDLONGER99");   // the box keeps what was typed

    // The ID is known, whether in upper or lower case, so the entry at position 2 is rewritten
    // where it stands and the count stays at 3. The new spelling of the ID is stored along with
    // the handle and the colour.
    Register(d, "abc12345", "はなこ", 9);
    EXPECT_EQ(W().Config().handleTable.handleCount, 3);
    EXPECT_EQ(Id(2), "abc12345");
    EXPECT_EQ(Handle(2), "はなこ");
    EXPECT_EQ(W().Config().handleTable.handles[2].color, static_cast<int32_t>(platform::Rgb(0, 0, 255)));
    EXPECT_EQ(d.ListTexts(782), (std::vector<std::string>{"h", "abcdefghijklmnoあ", "はなこ"}));

    Register(d, "D4", "h4");
    Register(d, "E5", "h5");   // E5 D4 IDLONGER LONGHAND abc12345
    // Removes IDLONGER from the middle. LONGHAND and abc12345 each move up one place, and the slot
    // at 4, now past the end, has to be blank.
    d.PickEntry(2);
    d.Delete();
    EXPECT_EQ(W().Config().handleTable.handleCount, 4);
    EXPECT_EQ(d.ListTexts(781), (std::vector<std::string>{"E5", "D4", "LONGHAND", "abc12345"}));
    EXPECT_EQ(Id(2), "LONGHAND");
    EXPECT_EQ(Id(3), "abc12345");
    EXPECT_EQ(Id(4), "");

    // Positions from before the restart no longer hold once the table has been sorted, so only the
    // number of entries is compared.
    Restart();   // saved sorted by ID
    EXPECT_EQ(W().Config().handleTable.handleCount, 4);
    EXPECT_EQ(Open().ListTexts(781).size(), 4u);
}

}  // namespace
}  // namespace miruka::testing
