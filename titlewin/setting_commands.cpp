// The "設定(&C)" menu of the title window: the response-support switches, the excluded
// IDs and the quote mark, fonts and colours, the toolbar, the title columns and the
// hidden order buttons, the page mark, the backup switch and the handle registration
// window; and the state of the menu items each time a pop-up opens. Every value goes
// into the settings, which are saved when the window closes.
#include <algorithm>
#include <cstdlib>

#include "artwin/child_window.h"
#include "dialogs/handle_dlg.h"
#include "dialogs/line_topper_dlg.h"
#include "dialogs/multi_open_dlg.h"
#include "dialogs/select_sort_dlg.h"
#include "dialogs/title_disp_dlg.h"
#include "platform/modal.h"
#include "store/article_base.h"
#include "titlewin/my_window.h"
#include "titlewin/text/setting_values.h"
#include "titlewin/text/title_list_rules.h"
#include "titlewin/title_list.h"
#include "titlewin/toolbar.h"

namespace miruka {

namespace {

using platform::Icon;

const char kCaption[] = "MIRUKA";
const size_t kLineTopperBytes = 30;
const int kExcludedIdChars = 29;
const int kPageMarkBytes = 2;

void Warn(QWidget* parent, const std::string& text) { platform::MessageBox(parent, text, kCaption, Icon::Warning); }

// Terminal and System are singled out because ChooseStoredFont replaces their height with a
// measured one.
bool IsStockFace(const LogFontA& font)
{
    const std::string face = platform::FaceName(font);
    return platform::SameName(face, "Terminal") || platform::SameName(face, "System");
}

// Runs the font choice on `font`; on OK the font is stored, a stock face measured.
bool ChooseStoredFont(QWidget* parent, LogFontA& font, bool& stored)
{
    // The dialog works on a copy, so a cancel leaves the caller's font and its stored flag as they
    // were.
    LogFontA chosen = font;
    if (!platform::ChooseFont(parent, chosen, stored)) return false;
    // In a LogFont a negative height means the character height and a positive one the cell
    // height. A measured line height of 16 is therefore stored as -16.
    if (IsStockFace(chosen)) chosen.lfHeight = -platform::LineHeight(platform::ToQFont(chosen));
    font = chosen;
    stored = true;
    return true;
}

}  // namespace

// Returns true when the id belongs to this menu, even if the user then cancels the dialog, and
// false so that the caller can try other command groups. The colour commands and the handle window
// stand outside the table because its entries take no argument and return nothing:
// ChooseSettingColor needs the id, and OpenHandleRegistration returns the dialog.
bool TMyWindow::SettingCommand(int id)
{
    using Handler = void (TMyWindow::*)();
    struct Entry {
        int id;
        Handler run;
    };
    static const Entry kCommands[] = {
        {CM_TOGGLE_EDITOR_ARRANGE, &TMyWindow::ToggleEditorArrange},
        {CM_TOGGLE_EDITOR_UP, &TMyWindow::ToggleEditorUp},
        {CM_TOGGLE_BAK_FILE, &TMyWindow::ToggleBakFile},
        {CM_SET_RES_PROFILE, &TMyWindow::ChooseResProfile},
        {CM_SET_MACRO_FILE, &TMyWindow::ChooseMacroFile},
        {CM_EDIT_MACRO_FILE, &TMyWindow::EditMacroFile},
        {CM_SET_EXCLUDED_IDS, &TMyWindow::EditExcludedIds},
        {CM_SET_QUOTE_MARK, &TMyWindow::EditQuoteMark},
        {CM_SET_TITLE_FONT, &TMyWindow::ChooseTitleFont},
        {CM_SET_ART_FONT, &TMyWindow::ChooseArticleFont},
        {CM_TOGGLE_TOOLBAR, &TMyWindow::ToggleToolBar},
        {CM_SET_USER_COLUMNS, &TMyWindow::ChooseUserColumns},
        {CM_SET_HIDDEN_BUTTONS, &TMyWindow::ChooseHiddenButtons},
        {CM_SET_PAGE_MARK, &TMyWindow::EditPageMark},
    };
    static const int kColorCommands[] = {CM_SET_TITLE_COLOR,    CM_SET_TITLE_BK_COLOR, CM_SET_ART_COLOR,
                                         CM_SET_ART_BK_COLOR,   CM_SET_ACT_TEXT_COLOR, CM_SET_ACT_BAR_COLOR,
                                         CM_SET_PAGE_MARK_COLOR};
    if (std::find(std::begin(kColorCommands), std::end(kColorCommands), id) != std::end(kColorCommands)) {
        ChooseSettingColor(id);
        return true;
    }
    if (id == CM_HANDLE_REGISTRATION) {
        OpenHandleRegistration();
        return true;
    }
    for (const Entry& e : kCommands) {
        if (e.id == id) {
            (this->*e.run)();
            return true;
        }
    }
    return false;
}

void TMyWindow::SettingsMenuState()
{
    platform::Menu& menu = MenuBar();
    // This only greys the item. Enabling it again is left to ChooseMacroFile, which does so when
    // macro mode ends.
    if (settings_.macroMode) menu.Enable(CM_SET_RES_PROFILE, false);

    // While a response editor runs, both arrangement items are greyed and keep the labels they
    // had. Otherwise the up/down item is open only with automatic arrangement on, since the
    // position has no use without it.
    if (ResponseEditorRunning()) {
        menu.Enable(CM_TOGGLE_EDITOR_ARRANGE, false);
        menu.Enable(CM_TOGGLE_EDITOR_UP, false);
    } else {
        menu.Enable(CM_TOGGLE_EDITOR_ARRANGE, true);
        if (settings_.editorFormALine == 1) {
            menu.Relabel(CM_TOGGLE_EDITOR_ARRANGE, "ﾚｽｴﾃﾞｨﾀ自動整列");
            menu.Enable(CM_TOGGLE_EDITOR_UP, true);
            menu.Relabel(CM_TOGGLE_EDITOR_UP, settings_.editorUpPosition == 1 ? "ﾚｽｴﾃﾞｨﾀを上に" : "ﾚｽｴﾃﾞｨﾀを下に");
        } else {
            menu.Relabel(CM_TOGGLE_EDITOR_ARRANGE, "ﾚｽｴﾃﾞｨﾀ非整列");
            menu.Enable(CM_TOGGLE_EDITOR_UP, false);
        }
    }
    // One registration window at a time: the item comes back once HandleRegistrationClosed has
    // cleared the pointer.
    menu.Enable(CM_HANDLE_REGISTRATION, handleDlg_.isNull());

    menu.Relabel(CM_TOGGLE_BAK_FILE, settings_.makeBakFile == 1 ? "削除時BAKﾌｧｲﾙ作成する" : "削除時BAKﾌｧｲﾙ作成しない");
    if (settings_.logCutDisp == 1) {
        menu.Relabel(CM_TOGGLE_LOG_CUT_QUESTION, "ﾛｸﾞｶｯﾄ時削除質問表示する");
        menu.Enable(CM_TOGGLE_LOG_CUT_DELETE, false);
        // Opening the menu changes a setting here, not just a label. With logCutDisp at 1, a
        // logCutOk of 1 drops to 0, and the relabelling below then shows the "しない" text. The order
        // matters: relabelling first would show the old value.
        settings_.logCutOk = 0;
    } else {
        menu.Relabel(CM_TOGGLE_LOG_CUT_QUESTION, "ﾛｸﾞｶｯﾄ時削除質問表示しない");
        menu.Enable(CM_TOGGLE_LOG_CUT_DELETE, true);
    }
    menu.Relabel(CM_TOGGLE_LOG_CUT_DELETE, settings_.logCutOk == 1 ? "ﾛｸﾞｶｯﾄ時ｱｰﾃｨｸﾙ削除する" : "ﾛｸﾞｶｯﾄ時ｱｰﾃｨｸﾙ削除しない");
    // The relabelled items carry a check mark; their text tells the state.
    for (int id : {CM_TOGGLE_EDITOR_ARRANGE, CM_TOGGLE_EDITOR_UP, CM_TOGGLE_BAK_FILE, CM_TOGGLE_LOG_CUT_QUESTION,
                   CM_TOGGLE_LOG_CUT_DELETE})
        menu.Check(id, true);
}

void TMyWindow::ToggleEditorArrange()
{
    // Any value but 1 counts as off, so a stored 0 or 2 turns into 1, and 1 turns into 0. The menu
    // labels are not touched here; SettingsMenuState sets them when a pop-up next opens.
    settings_.editorFormALine = settings_.editorFormALine == 1 ? 0 : 1;
    Warn(this, std::string("ﾚｽｴﾃﾞｨﾀを") + (settings_.editorFormALine == 1 ? "自動整列させます" : "非整列させます"));
    RepaintStatusLine();
}

void TMyWindow::ToggleEditorUp()
{
    settings_.editorUpPosition = settings_.editorUpPosition == 1 ? 0 : 1;
    Warn(this, std::string("ﾚｽｴﾃﾞｨﾀを") + (settings_.editorUpPosition == 1 ? "上に配置します" : "下に配置します"));
}

void TMyWindow::ToggleBakFile()
{
    settings_.makeBakFile = settings_.makeBakFile == 1 ? 0 : 1;
    Warn(this, std::string("BAKﾌｧｲﾙを作成しま") + (settings_.makeBakFile == 1 ? "す" : "せん"));
}

void TMyWindow::ChooseResProfile()
{
    std::string path = settings_.resProfile;
    // A local list keeps the dialog's picks out of state_.selectedFiles, which NewSearch reads for
    // the files to search.
    std::vector<std::string> selected;
    TMultiOpenDlg dialog(this, path, TMultiOpenDlg::kModeOther, selected, std::string("ﾚｽ") + "ﾌｧｲﾙ設定",
                         OpenDialogKey());
    if (platform::RunDialog(dialog, TMultiOpenDlg::kResourceId) != platform::IdOk || path.empty()) return;
    // A name without "." is kept as it is: here "RES." would be another file than "RES".
    settings_.resProfile = path;
}

void TMyWindow::ChooseMacroFile()
{
    const int answer = platform::MessageBox(this, "レスマクロファイル設定をしますか", kCaption, Icon::Question,
                                            platform::Buttons::YesNoCancel);
    // "No" ends macro mode but keeps resDefFile, so the next "Yes" starts the file dialog at the
    // same name. Cancel falls through to the test below and changes nothing.
    if (answer == platform::IdNo) {
        settings_.macroMode = false;
        MenuBar().Enable(CM_SET_RES_PROFILE, true);
        return;
    }
    if (answer != platform::IdYes) return;
    std::string path = settings_.resDefFile;
    std::vector<std::string> selected;
    TMultiOpenDlg dialog(this, path, TMultiOpenDlg::kModeOther, selected, std::string("ﾚｽﾏｸﾛ") + "ﾌｧｲﾙ設定",
                         OpenDialogKey());
    if (platform::RunDialog(dialog, TMultiOpenDlg::kResourceId) != platform::IdOk || path.empty()) return;
    settings_.resDefFile = path;
    // The mode is computed from the chosen file rather than simply switched on, so a "Yes" can
    // still end with macro mode off; the menu item follows the computed value.
    settings_.macroMode = ComputeMacroMode(settings_.resDefFile);
    // 182 is for a response file without the macro file: greyed exactly in macro mode.
    MenuBar().Enable(CM_SET_RES_PROFILE, !settings_.macroMode);
    if (settings_.toolBar == 0) ApplySettingsToArticleWindows();
}

// The macro file in the editor, without a line parameter; the article windows read
// its labels again once it has changed.
void TMyWindow::EditMacroFile()
{
    if (EditorSetOrSay()) StartEditor(settings_.resDefFile, std::string());
}

void TMyWindow::EditExcludedIds()
{
    std::string text = JoinOwnIds(settings_.ownIds);
    // The limit covers the whole joined text, commas included: three IDs of 8 characters take 26
    // of the 29, and a fourth would not fit. ParseExcludedIds runs only after OK, so a cancel
    // keeps the old IDs.
    if (!platform::InputText(this, "PC-VAN ID入力", "複数ＩＤは「,」で区切って入力下さい", text, kExcludedIdChars))
        return;
    ParseExcludedIds(text, settings_.ownIds);
}

void TMyWindow::EditQuoteMark()
{
    std::string text = ">";
    TLineTopperDlg dialog(this, TLineTopperDlg::kQuoteMarkDialog, "引用ﾏｰｸの設定", "ﾚｽ文書引用ﾏｰｸを入力", text);
    if (platform::RunDialog(dialog, TLineTopperDlg::kQuoteMarkDialog) != 1) return;
    // size() counts bytes, and a full-width character takes two: 15 of them make 30 and pass, 16
    // make 32 and are refused with the old mark kept.
    if (text.size() > kLineTopperBytes) {
        // The setting holds 30 bytes: a longer mark is refused rather than cut.
        Warn(this, "引用ﾏｰｸは半角30文字(全角15文字)以内で入力下さい");
        return;
    }
    settings_.lineTopper = text;
}

void TMyWindow::ChooseTitleFont()
{
    if (!ChooseStoredFont(this, settings_.titleFont, settings_.titleFontStored)) return;
    // The look is applied before the list is refilled, so the rows are built with the new font.
    // The refill passes the current position along, and the handles are applied again after it.
    // With no articles loaded, only the look and the layout change.
    ApplyTitleListLook();
    if (state_.store && state_.store->Count() > 0) {
        FillTitleList(state_.store->Count(), state_.currentPosition, false);
        ReapplyHandles();
    }
    Layout(ClientWidth(), ClientHeight());
    RepaintStatusLine();
}

void TMyWindow::ChooseArticleFont()
{
    if (!ChooseStoredFont(this, settings_.artFont, settings_.artFontStored)) return;
    ApplySettingsToArticleWindows();
}

void TMyWindow::ChooseSettingColor(int id)
{
    // The first switch picks the setting to edit and the second what must be redrawn. An id
    // outside the list returns before the pointer is used, so a new colour command needs a case
    // here as well as an entry in kColorCommands.
    Colorref* color = nullptr;
    switch (id) {
    case CM_SET_TITLE_COLOR: color = &settings_.titleColor; break;
    case CM_SET_TITLE_BK_COLOR: color = &settings_.titleBkColor; break;
    case CM_SET_ART_COLOR: color = &settings_.artColor; break;
    case CM_SET_ART_BK_COLOR: color = &settings_.artBkColor; break;
    case CM_SET_ACT_TEXT_COLOR: color = &settings_.actTextColor; break;
    case CM_SET_ACT_BAR_COLOR: color = &settings_.actBarColor; break;
    case CM_SET_PAGE_MARK_COLOR: color = &settings_.pageMarkColor; break;
    default: return;
    }
    const Colorref before = *color;
    platform::ChooseColor(this, *color);   // a cancel keeps the colour; the repaint happens still
    switch (id) {
    case CM_SET_TITLE_COLOR:
        // The title colour goes through the handle table, so the whole store is worked through
        // again; that is skipped when the colour stayed the same.
        if (*color != before) ReapplyHandles();
        break;
    case CM_SET_TITLE_BK_COLOR:
    case CM_SET_ACT_TEXT_COLOR:
    case CM_SET_ACT_BAR_COLOR:
        ApplyTitleListLook();
        break;
    // What is left are the article text, article background and page mark colours, which the
    // article windows show.
    default:
        ApplySettingsToArticleWindows();
        break;
    }
    RepaintTitles();
}

void TMyWindow::ToggleToolBar()
{
    settings_.toolBar = settings_.toolBar == 1 ? 0 : 1;
    toolbar_.Bar()->setVisible(settings_.toolBar == 1);
    ApplySettingsToArticleWindows();
    // Layout comes last, after the bar has been shown or hidden, so that the client area is
    // divided for the new state.
    Layout(ClientWidth(), ClientHeight());
}

void TMyWindow::ChooseUserColumns()
{
    TTitleDispDlg dialog(this, settings_.dispForum, settings_.dispId, settings_.dispYymm, settings_.dispTime);
    // The dialog was given the four column settings themselves and its result is not looked at.
    // The user column mode is therefore selected even after a cancel, with whatever the settings
    // then hold.
    platform::RunDialog(dialog, TTitleDispDlg::kResourceId);
    Command(CM_COLUMN_USER);
}

void TMyWindow::ChooseHiddenButtons()
{
    TSelectSortDlg dialog(this, settings_.noDispFlagbtn, settings_.noDispFlagbtn2);
    platform::RunDialog(dialog, TSelectSortDlg::kResourceId);
    // The toolbar is not rebuilt here, and the notice appears however the dialog was closed.
    Warn(this, "次回起動からこの設定が活きます");
}

void TMyWindow::EditPageMark()
{
    std::string text = settings_.pageMark;
    if (!platform::InputText(this, "頁マーク入力", "頁ﾏｰｸ(2ｶﾗﾑ迄）を入力下さい", text, kPageMarkBytes)) return;
    // The typed text passes through PageMarkOf before it is stored, so the setting can differ from
    // what was entered.
    settings_.pageMark = PageMarkOf(text);
    ApplySettingsToArticleWindows();
}

THandleDlg* TMyWindow::OpenHandleRegistration()
{
    // A second call hands back the window already open instead of making another, so two dialogs
    // never edit the same handle table.
    if (handleDlg_) return handleDlg_.data();
    // The dialog is shown without blocking and calls back later: the first callback applies the
    // table to the titles, the second reports the closing. Both hold this window's pointer, so the
    // dialog must not outlive it.
    handleDlg_ = new THandleDlg(this, settings_.handleTable, settings_.titleColor, [this] { ReapplyHandles(); }, [this] { HandleRegistrationClosed(); });
    handleDlg_->show();
    return handleDlg_.data();
}

THandleDlg* TMyWindow::HandleRegistration() const { return handleDlg_.data(); }

void TMyWindow::HandleRegistrationClosed()
{
    // Cleared first, so that the menu item and OpenHandleRegistration treat the window as closed
    // from here on.
    handleDlg_ = nullptr;
    if (MenuBar().Name() == "TITLEMENU") ReapplyHandles();
}

void TMyWindow::ReapplyHandles()
{
    if (!state_.store) return;
    // The names go into the store before anything is redrawn, because the article windows and
    // title rows refreshed below would otherwise show the old handles.
    ApplyHandleTable(*state_.store, state_.store->Count(), HandleNamesOf(settings_.handleTable));
    RefreshArticleWindows();
    RepaintTitles();
}

void TMyWindow::RepaintTitles()
{
    titleList_->RepaintRows();
    update();
}

void TMyWindow::ApplySettingsToArticleWindows()
{
    for (const ArticleSlot& slot : state_.articleWindows) {
        // A slot whose window is gone gives a null pointer; the cast then yields null too, the
        // second test fails, and the slot is passed over. An open window of another type has no
        // settings to apply and is only repainted.
        if (auto* w = qobject_cast<TChildWindow*>(slot.window.data())) w->ApplySettings();
        else if (slot.window) slot.window->update();
    }
}

}  // namespace miruka
