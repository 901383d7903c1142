// The command table of the article window, its menu and toolbar states, the toolbar
// tips, and the commands that are not moves.
#include <QCursor>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "app/command_ids.h"
#include "artwin/article_host.h"
#include "artwin/article_tool_bar.h"
#include "artwin/child_title_bar.h"
#include "artwin/child_window.h"
#include "artwin/text/article_toolbar.h"
#include "dialogs/help_window.h"
#include "platform/help_viewer.h"
#include "platform/modal.h"

namespace miruka {

namespace {

const char kCaption[] = "MIRUKA";
const int kWindowTopic = 6000;
const int kResponseTopic = 28000;
const int kShiftF1Topic = 33000;

// Tells whether a fixed-size field holds more than blanks. It stops at a NUL or at the field's
// end, so a full field needs no terminator.
bool HasText(const char* field, size_t size)
{
    for (size_t i = 0; i < size && field[i] != '\0'; ++i)
        if (field[i] != ' ') return true;
    return false;
}

template <size_t N>
bool HasText(const char (&field)[N]) { return HasText(field, N); }

}  // namespace

// Pairs each command id with the method that runs it; Command calls the first entry that matches.
// Swallow entries count as found there, while RunsCommand reports them as not run. Macro items and
// selection commands are handled before this table and have no entries in it.
const TChildWindow::CommandEntry TChildWindow::kCommands[] = {
    {CM_ART_TITLE_WINDOW_TO_FRONT, &TChildWindow::TitleWindowToFront},
    {CM_ART_EDITOR_TO_FRONT, &TChildWindow::EditorToFront},
    {CM_ART_REEDIT_RESPONSE, &TChildWindow::ReeditResponse},
    {CM_ART_OPEN_FIRST_URL, &TChildWindow::OpenFirstUrl},
    {CM_ART_PREVIOUS_ARTICLE, &TChildWindow::PreviousArticle},
    {CM_ART_NEXT_ARTICLE, &TChildWindow::NextArticle},
    {CM_ART_COMMENT_SOURCE, &TChildWindow::CommentSource},
    {CM_ART_COMMENT_DESTINATION, &TChildWindow::CommentDestination},
    {CM_ART_PREVIOUS_PAGE, &TChildWindow::PreviousPage},
    {CM_ART_NEXT_PAGE, &TChildWindow::NextPage},
    {CM_ART_NEXT_UNREAD, &TChildWindow::NextUnread},
    {CM_ART_PREVIOUS_UNREAD, &TChildWindow::PreviousUnread},
    {CM_ART_NEXT_FORUM, &TChildWindow::NextForum},
    {CM_ART_PREVIOUS_FORUM, &TChildWindow::PreviousForum},
    {CM_ART_NEXT_TOP_LEVEL, &TChildWindow::NextTopLevel},
    {CM_ART_PREVIOUS_TOP_LEVEL, &TChildWindow::PreviousTopLevel},
    {CM_ART_TITLE_WINDOW_TO_TOP, &TChildWindow::TitleWindowToTop},
    {CM_ART_MARK, &TChildWindow::Mark},
    {CM_ART_CLOSE, &TChildWindow::CloseWindow},
    {CM_EDITOR_START, &TChildWindow::EditorStart},
    {CM_HELP_CONTENTS, &TChildWindow::HelpContents},
    {CM_HELP_SHIFT_F1, &TChildWindow::HelpShiftF1},
    {CM_ART_TIP_CHECK, &TChildWindow::TipCheck},
    // Keys of the title window (I, Delete, M, P, Q, S, T, Ctrl+Z, Z, Home, Backspace,
    // Tab): the article window swallows them.
    {CM_SELECT_ID, &TChildWindow::Swallow},
    {CM_DELETE_ARTICLES, &TChildWindow::Swallow},
    {CM_MOVE_ARTICLES, &TChildWindow::Swallow},
    {CM_NARROW_SEARCH, &TChildWindow::Swallow},
    {CM_SELECT_NOTICES, &TChildWindow::Swallow},
    {CM_NEXT_ORDER, &TChildWindow::Swallow},
    {CM_BACK_BEFORE_SEARCH, &TChildWindow::Swallow},
    {CM_ORDER_TREE_AT_LAST, &TChildWindow::Swallow},
    {CM_ORDER_TREE, &TChildWindow::Swallow},
    {CM_FIRST_TITLE, &TChildWindow::Swallow},
    {CM_BACK_TO_PREVIOUS, &TChildWindow::Swallow},
    {CM_TAB, &TChildWindow::Swallow},
};

// Tells whether an id has a real effect through the macro range or the table: CM_ART_CLOSE gives
// true, CM_DELETE_ARTICLES, which is swallowed, gives false. Ids that only SelectionCommand
// handles give false too.
bool TChildWindow::RunsCommand(int id)
{
    if (id >= CM_ART_MACRO_FIRST && id <= CM_ART_MACRO_LAST) return true;
    for (const CommandEntry& c : kCommands)
        if (c.id == id) return c.run != &TChildWindow::Swallow;
    return false;
}

void TChildWindow::Command(int id)
{
    // Comes first because in help mode the topic replaces the command. Placed after the macro
    // range, it would never see the response commands 353 to 356.
    if (ContextHelpRuns(id)) return;
    if (id >= CM_ART_MACRO_FIRST && id <= CM_ART_MACRO_LAST) {
        MacroItem(id);
        return;
    }
    if (SelectionCommand(id)) return;
    for (const CommandEntry& c : kCommands) {
        if (c.id == id) {
            (this->*c.run)();
            return;
        }
    }
    // Other keys of the shared keyboard table (End, O, F ...) have no effect here; the
    // menu items of the two pages are reached by no handler (the page keys are).
}

// In the context-help mode the window commands and the response commands open their
// help topic instead of running.
bool TChildWindow::ContextHelpRuns(int id)
{
    // A topic of 0 means the command has no help of its own and runs normally. Of the macro items
    // only 353 to 356 have a topic; 357 to 362 run even in help mode.
    int topic = 0;
    if (id == CM_ART_TITLE_WINDOW_TO_FRONT || id == CM_ART_EDITOR_TO_FRONT) topic = kWindowTopic;
    else if (id == CM_ART_REEDIT_RESPONSE || (id >= CM_ART_MACRO_MSG && id <= CM_ART_MACRO_RES_MAIL)) topic = kResponseTopic;
    if (topic == 0 || !ContextHelpMode()) return false;
    HideTip();
    TakeContextHelp();
    platform::HelpViewer::Instance().ShowTopic(topic);
    return true;
}

void TChildWindow::TitleWindowToFront()
{
    HideTip();
    host_.BringToFront();
}

void TChildWindow::TitleWindowToTop()
{
    HideTip();
    host_.BringToFront();
}


void TChildWindow::Mark()
{
    // The window can stand on a position that is no longer among the shown titles. With 10 shown,
    // positions 0 to 9 can be marked and 10 brings the message.
    if (position_ > host_.ShownCount() - 1) {
        platform::MessageBox(this, "ﾏｰｸが出来ません！", kCaption, platform::Icon::Warning);
        return;
    }
    host_.ToggleMarkAt(position_);
    RefreshTitleBar();
}

void TChildWindow::CloseWindow() { close(); }

void TChildWindow::HelpContents() { platform::HelpViewer::Instance().ShowTopic(kWindowTopic); }
void TChildWindow::HelpShiftF1() { platform::HelpViewer::Instance().ShowTopic(kShiftF1Topic); }

// ---- menu and toolbar states ----------------------------------------------------

void TChildWindow::MenuState()
{
    MacroMenuLabels();
    platform::Menu& menu = MenuBar();
    menu.Enable(CM_ART_EDITOR_TO_FRONT, host_.ResponseEditorRunning());
    const Article* a = Shown();
    if (host_.Config().macroMode && a != nullptr) {
        const MacroItems items = MacroItemsForKind(a->kind);
        for (int id = CM_ART_MACRO_MSG; id <= CM_ART_MACRO_RES_MAIL; ++id) menu.Enable(id, items.Allows(id));
    }
    menu.Enable(CM_ART_PREVIOUS_ARTICLE, position_ != 0);
    menu.Enable(CM_ART_NEXT_ARTICLE, position_ < host_.ShownCount() - 1);
    // Only the number field is tested here, not whether the source was found; CommentSource
    // returns without effect when it was not.
    menu.Enable(CM_ART_COMMENT_SOURCE, a != nullptr && HasText(a->parentNumber));
    menu.Enable(CM_ART_COMMENT_DESTINATION, a != nullptr && HasText(a->destNumber));
    menuBar()->update();
}

void TChildWindow::ButtonStates()
{
    toolBar_->Enable(BTN_EDITOR, host_.ResponseEditorRunning());
    // All four go off first, so they stay off when macro mode is off or no article is shown. The
    // loop relies on the four ids being consecutive.
    for (int id = BTN_MACRO_MSG; id <= BTN_MACRO_RES_MAIL; ++id) toolBar_->Enable(id, false);
    const Article* a = Shown();
    if (host_.Config().macroMode && a != nullptr) MacroButtonsByKind(a->kind);
    NavigationButtons();
}

void TChildWindow::MacroButtonsByKind(int kind)
{
    const MacroItems items = MacroItemsForKind(kind);
    toolBar_->Enable(BTN_MACRO_MSG, items.msg);
    toolBar_->Enable(BTN_MACRO_RES_MSG, items.resMsg);
    toolBar_->Enable(BTN_MACRO_MAIL, items.mail);
    toolBar_->Enable(BTN_MACRO_RES_MAIL, items.resMail);
}

// Collects the position, the comment fields and the editor state, and leaves the decision for each
// button to ArticleButtonEnabled. Without an article both comment fields count as empty.
// sourceFound_ must be current, so FindCommentSource has to run first.
void TChildWindow::NavigationButtons()
{
    const Article* a = Shown();
    ArticleButtonState s;
    s.position = position_;
    s.shownCount = host_.ShownCount();
    s.hasParent = a != nullptr && HasText(a->parentNumber);
    s.sourceFound = sourceFound_;
    s.hasDestination = a != nullptr && HasText(a->destNumber);
    s.editorRunning = host_.ResponseEditorRunning();
    for (int id : {854, 857, 853, 865}) toolBar_->Enable(id, ArticleButtonEnabled(id, s));
}

// ---- toolbar tips ----------------------------------------------------------------

void TChildWindow::HideTip()
{
    // Stops a pending delay, so that no tip opens after the command that called this.
    Timer().Kill(kArticleTipTimer);
    THelpWindow::CloseFirst();
    if (tip_) tip_->close();
    tip_ = nullptr;
    tipOpen_ = false;
    // Keeps TipCheck from starting the delay again while the mouse rests on the button just
    // clicked. Moving to a button with another text, or off the buttons, lifts it.
    tipSuppressed_ = true;
}

// Follows the mouse over the toolbar through three states: no tip, delay running, tip open.
// tipOpen_ and tip_ are kept apart so that a tip closed from elsewhere can be told from one never
// opened.
void TChildWindow::TipCheck()
{
    if (host_.Config().toolBar != 1) return;
    const QPoint global = QCursor::pos();
    const QPoint p = Client()->mapFromGlobal(global);
    // Far below the toolbar nothing starts, but a tip left by a quick move goes.
    if (p.y() > 128 && tip_ == nullptr) return;
    const std::string text = ArticleTipTextAt(p.x());
    // Each check stops the delay and may start it anew below, so the tip appears only after the
    // mouse has been still for the full time.
    Timer().Kill(kArticleTipTimer);
    // Tips belong to the rows 0 to 31 of the client area and to places that have a text. Anywhere
    // else the tip closes and the suppression ends, so coming back to the same button starts
    // afresh.
    if (text.empty() || p.y() < 0 || p.y() >= 32) {
        if (tip_) tip_->close();
        tip_ = nullptr;
        tipOpen_ = false;
        tipSuppressed_ = false;
        return;
    }
    // Stored on each check over a button, because ShowTipNow places the tip from it when the delay
    // ends.
    tipMouse_ = global;
    if (!tipOpen_) {
        if (text != tipText_) tipSuppressed_ = false;
        tipText_ = text;
        if (!tipSuppressed_) Timer().Set(kArticleTipTimer, kArticleTipDelayMs);
        return;
    }
    if (!tip_) {
        // Closed by a click meanwhile: no new tip for this button until the mouse leaves it.
        tipOpen_ = false;
        tipSuppressed_ = true;
        return;
    }
    // On another button the old tip only closes here. The delay for the new text starts at the
    // next check, which finds tipOpen_ false.
    if (tip_->Text() != text) {
        tip_->close();
        tip_ = nullptr;
        tipOpen_ = false;
        tipText_ = text;
    }
}

void TChildWindow::TimerFired(int id)
{
    if (id == kArticleTipTimer) ShowTipNow();
}

void TChildWindow::ShowTipNow()
{
    // Stopped at once, so one delay opens one tip.
    Timer().Kill(kArticleTipTimer);
    if (tip_) tip_->close();
    // The offset puts the tip below and to the right of the pointer: a mouse at 100, 20 gives 110,
    // 36.
    tip_ = new THelpWindow(this, tipText_, tipMouse_.x() + 10, tipMouse_.y() + 16);
    tipOpen_ = true;
    RefreshTitleBar();
}

}  // namespace miruka
