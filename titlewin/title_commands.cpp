// The display-order, column, mark, filter and jump commands of the title window.
#include <algorithm>

#include "artwin/child_window.h"
#include "platform/modal.h"
#include "store/article_base.h"
#include "store/jump_queries.h"
#include "store/marks.h"
#include "titlewin/my_window.h"
#include "titlewin/text/title_list_rules.h"
#include "titlewin/title_list.h"

namespace miruka {

namespace {

// SwitchIdSelection refuses to start from an article of these kinds.
bool IsNoticeKindForSelection(int kind) { return kind == 3 || kind == 7; }

// The place of command `id` in a group of commands, -1 when it is not there.
template <size_t N>
int PlaceIn(const int (&group)[N], int id)
{
    const int* found = std::find(std::begin(group), std::end(group), id);
    return found == std::end(group) ? -1 : static_cast<int>(found - std::begin(group));
}

}  // namespace

// The index is the display order stored in the settings, and the menu check mark uses it too.
// Moving an entry would change what a stored order means.
const int kOrderCommands[7] = {CM_ORDER_FILE, CM_ORDER_REVERSE, CM_ORDER_FORUM, CM_ORDER_HEADER,
                               CM_ORDER_ID,   CM_ORDER_TIME,    CM_ORDER_TREE};
// The index is the column mode, in the sequence of the ColumnMode values.
const int kColumnCommands[5] = {CM_COLUMN_FORUM, CM_COLUMN_ID, CM_COLUMN_DATE, CM_COLUMN_FORUM_ID, CM_COLUMN_USER};

// Answers the commands of this file; false for the others. Most of them need shown
// titles: without any they do nothing, with some they start from a current position
// on a shown title.
bool TMyWindow::TitleCommand(int id)
{
    struct Entry {
        int id;
        bool needsTitles;
        void (*run)(TMyWindow&);
    };
    // Entries with false run without shown titles and do their own checks. CM_NEXT_ORDER sends the
    // next order's command instead of sorting itself, so menu and toolbar follow; after order 6
    // comes (6 + 1) % 7 = 0.
    static const Entry kCommands[] = {
        {CM_SELECT_ID, false, [](TMyWindow& w) { w.SwitchIdSelection(); }},
        {CM_SELECT_NOTICES, false, [](TMyWindow& w) { w.SwitchNotices(); }},
        {CM_MARK_KEY, false, [](TMyWindow& w) { if (w.state_.store) w.MarkAndMove(); }},
        {CM_ORDER_TREE_AT_LAST, true, [](TMyWindow& w) { w.CommentTreeAtLast(); }},
        {CM_NEXT_ORDER, true, [](TMyWindow& w) { w.SendCommand(kOrderCommands[(w.settings_.displayOrder + 1) % 7]); }},
        {CM_MARK, true, [](TMyWindow& w) { w.MarkAndMove(); }},
        {CM_MARK_ALL, true, [](TMyWindow& w) { w.MarkAll(); }},
        {CM_UNMARK_ALL, true, [](TMyWindow& w) { w.UnmarkAll(); }},
        {CM_MARK_THREAD, true, [](TMyWindow& w) { w.MarkThread(); }},
        {CM_FIRST_TITLE, true, [](TMyWindow& w) { w.JumpTo(0); }},
        {CM_LAST_TITLE, true, [](TMyWindow& w) { w.JumpTo(w.state_.shownCount - 1); }},
        {CM_TITLE_PAGE_UP, true, [](TMyWindow& w) { w.PageUp(); }},
        {CM_TITLE_PAGE_UP_KEY, true, [](TMyWindow& w) { w.PageUp(); }},
        {CM_TITLE_PAGE_DOWN, true, [](TMyWindow& w) { w.PageDown(); }},
        {CM_TITLE_PAGE_DOWN_KEY, true, [](TMyWindow& w) { w.PageDown(); }},
        {CM_BACK_TO_PREVIOUS, true, [](TMyWindow& w) { w.BackToPrevious(); }},
        {CM_NEXT_UNREAD, true, [](TMyWindow& w) { w.JumpBy(NextUnread); }},
        {CM_PREVIOUS_UNREAD, true, [](TMyWindow& w) { w.JumpBy(PreviousUnread); }},
        {CM_NEXT_FORUM, true, [](TMyWindow& w) { w.JumpBy(NextForum); }},
        {CM_PREVIOUS_FORUM, true, [](TMyWindow& w) { w.JumpBy(PreviousForum); }},
        {CM_NEXT_TOP_LEVEL, true, [](TMyWindow& w) { w.JumpBy(NextTopLevel); }},
        {CM_PREVIOUS_TOP_LEVEL, true, [](TMyWindow& w) { w.JumpBy(PreviousTopLevel); }},
    };
    // An order or column command chooses by its place in its group.
    const int order = PlaceIn(kOrderCommands, id), column = PlaceIn(kColumnCommands, id);
    const bool chooses = order >= 0 || column >= 0;
    const Entry* entry = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const Entry& e) { return e.id == id; });
    // False is kept for commands found neither in the table nor in a group. A known command that
    // lacks titles still returns true, as it has been answered.
    if (!chooses && entry == std::end(kCommands)) return false;
    if (chooses || entry->needsTitles) {
        // This has to precede the clamp, whose upper bound would be -1 with nothing shown, and
        // std::clamp needs bounds in order.
        if (!TitlesShown()) return true;
        state_.currentPosition = std::clamp(state_.currentPosition, 0, state_.shownCount - 1);
    }
    if (order >= 0) ChooseDisplayOrder(order);
    else if (column >= 0) ChooseColumnMode(column);
    else entry->run(*this);
    return true;
}

// Keeps the article at `position` current through the sort, then lets the open article windows
// follow their articles. The list rows are untouched until Refill, so callers run the two in this
// order.
void TMyWindow::Resort(int order, int position)
{
    if (!state_.store) return;
    // The tree flag goes in by reference and is set once the tree has been built.
    state_.currentPosition =
        ResortKeeping(*state_.store, order, state_.totalCount, position, state_.commentTreeBuilt);
    state_.articleWindows.FollowResort(*state_.store);
}

void TMyWindow::Refill() { FillTitleList(state_.totalCount, state_.currentPosition, false); }

void TMyWindow::ChooseDisplayOrder(int order)
{
    MenuBar().CheckOneOf(kOrderCommands, order);
    settings_.displayOrder = order;
    {
        // The inner block ends the wait cursor once sorting and filling are done.
        platform::WaitCursor wait(this);
        Resort(order, state_.currentPosition);
        Refill();
    }
    RepaintStatusLine();
    toolbar_.Flags().ChooseOrder(order);
    toolbar_.ApplyFlags();
    RefreshArticleWindows();   // the tree indent shows in order 6 only
}

void TMyWindow::CommentTreeAtLast()
{
    // The last title is meant in order 0, so the store is sorted that way before the position is
    // taken. With 50 shown titles position 49 becomes current, and the tree command's re-sort then
    // keeps that article current.
    if (settings_.displayOrder != 0) state_.store->SortArticles(0, state_.totalCount);
    state_.currentPosition = state_.shownCount - 1;
    SendCommand(CM_ORDER_TREE);
}

void TMyWindow::ChooseColumnMode(int mode)
{
    MenuBar().CheckOneOf(kColumnCommands, mode);
    toolbar_.Flags().ChooseColumn(mode);
    toolbar_.ApplyFlags();
    settings_.columnMode = mode;
    // A column change moves no article, so the rows are filled again without a sort and the
    // position stands.
    Refill();
    RefreshArticleWindows();
}

void TMyWindow::MarkAndMove()
{
    // CM_MARK_KEY arrives here without the check for shown titles, and the clamp below needs at
    // least one.
    if (state_.shownCount == 0) return;
    const int position = std::clamp(state_.currentPosition, 0, state_.shownCount - 1);
    ToggleMarkAt(position);
    // On the last title the position stays: with 10 titles, 9 remains 9.
    state_.currentPosition = std::min(position + 1, state_.shownCount - 1);
    titleList_->SelectRow(state_.currentPosition);
    titleList_->RepaintRows();
}

void TMyWindow::MarkAll()
{
    {
        platform::WaitCursor wait(this);
        // Only the shown titles are marked, while the re-sort below covers the total.
        MarkAllShown(*state_.store, state_.shownCount, state_.markCounter);
        Resort(settings_.displayOrder, state_.currentPosition);
        Refill();
    }
    update();
    RepaintStatusLine();
    MenuBar().Enable(CM_UNMARK_ALL, true);
    RefreshArticleWindows();
}

void TMyWindow::MarkThread()
{
    {
        platform::WaitCursor wait(this);
        ArticleBase& store = *state_.store;
        // The serial is taken before marking and sorting, after which the old position may hold
        // another article.
        const uint32_t serial = store.At(state_.currentPosition)->serial;
        MarkCommentThread(store, serial, state_.shownCount, state_.totalCount, state_.commentTreeBuilt,
                          state_.markCounter);
        store.SortArticles(settings_.displayOrder, state_.totalCount);
        // Resort keeps whatever article stands at the position it is given, so the thread's
        // article has to be found again first.
        state_.currentPosition = store.FindBySerial(serial);
        Resort(settings_.displayOrder, state_.currentPosition);
        Refill();
    }
    RepaintStatusLine();
    MenuBar().Enable(CM_UNMARK_ALL, true);
    RefreshArticleWindows();
}

void TMyWindow::UnmarkAll()
{
    {
        platform::WaitCursor wait(this);
        UnmarkAllShown(*state_.store, state_.shownCount, state_.markCounter);
        Resort(settings_.displayOrder, state_.currentPosition);
        Refill();
    }
    RepaintStatusLine();
    // Nothing shown is marked any more, so the command is switched off until a marking command
    // enables it.
    MenuBar().Enable(CM_UNMARK_ALL, false);
    update();
    RefreshArticleWindows();
}

void TMyWindow::SwitchIdSelection()
{
    if (!state_.store || state_.store->Count() == 0) return;
    // The bound is the store's count, not the shown count, because this command also runs when no
    // titles are shown.
    state_.currentPosition = std::clamp(state_.currentPosition, 0, state_.store->Count() - 1);
    const Article* current = state_.store->At(state_.currentPosition);
    if (current == nullptr || IsNoticeKindForSelection(current->kind)) return;

    const bool wasChecked = MenuBar().IsChecked(CM_SELECT_ID);
    MenuBar().Check(CM_SELECT_ID, !wasChecked);
    // Moving, deleting and undoing are off during an ID selection. wasChecked is true when the
    // selection is ending, which turns them on again.
    for (int id : {CM_MOVE_ARTICLES, CM_DELETE_ARTICLES, CM_UNDO_DELETE}) MenuBar().Enable(id, wasChecked);
    if (state_.idSelection) {
        state_.idSelection = false;
        // Clearing the flag makes the next re-sort in order 6 build the tree anew.
        state_.commentTreeBuilt = false;
    } else {
        state_.idSelection = true;
    }
    // The ID is copied before the sort, while `current` still points at the chosen article. The
    // field may lack a terminator, hence the bounded length.
    state_.selectedId = std::string(current->id, strnlen(current->id, sizeof current->id)).substr(0, 15);
    {
        platform::WaitCursor wait(this);
        state_.store->SelectById(state_.totalCount, state_.idSelection, state_.selectedId.c_str());
        Resort(settings_.displayOrder, state_.currentPosition);
        Refill();
    }
    // The loop above enabled undo whenever a selection ended; this narrows it to the case where a
    // deletion is pending.
    MenuBar().Enable(CM_UNDO_DELETE, state_.deletionPending && !state_.idSelection);
    RepaintStatusLine();
}

void TMyWindow::SwitchNotices()
{
    // The switch is ignored during an ID selection, so the two filters are not changed on top of
    // each other.
    if (!state_.store || state_.store->Count() == 0 || state_.idSelection) return;
    // Any value other than 1 counts as off and becomes 1.
    settings_.noticeDisplay = settings_.noticeDisplay == 1 ? 0 : 1;
    MenuBar().Check(CM_SELECT_NOTICES, settings_.noticeDisplay == 1);
    if (state_.currentPosition < 0) state_.currentPosition = 0;
    {
        platform::WaitCursor wait(this);
        state_.store->HideNotices(state_.totalCount, settings_.noticeDisplay == 1);
        Resort(settings_.displayOrder, state_.currentPosition);
        const Article* a = state_.store->At(state_.currentPosition);
        // The switch may have hidden the current article itself. The re-sort still finds it by its
        // serial, so the position goes back to the first title.
        if (a != nullptr && a->state == kStateNoticeHidden) state_.currentPosition = 0;
        Refill();
    }
    RepaintStatusLine();
}

void TMyWindow::JumpTo(int position)
{
    // A position outside the shown titles changes nothing, not even the previous position. JumpBy
    // relies on this when its query's result lies outside the list.
    if (position < 0 || position >= state_.shownCount) return;
    state_.previousPosition = state_.currentPosition;
    state_.currentPosition = position;
    titleList_->SelectRow(position);
}

void TMyWindow::JumpBy(int (*query)(const ArticleBase&, int, int))
{
    JumpTo(query(*state_.store, state_.currentPosition, state_.shownCount));
}

void TMyWindow::BackToPrevious()
{
    // The list may have become shorter since the position was stored, hence the clamp. The
    // previous position is not replaced, so repeating the command stays on the same title.
    state_.currentPosition = std::clamp(state_.previousPosition, 0, state_.shownCount - 1);
    titleList_->SelectRow(state_.currentPosition);
}

void TMyWindow::PageUp()
{
    // Stored before the move, so that BackToPrevious can return here.
    state_.previousPosition = state_.currentPosition;
    titleList_->ClearSelection();
    state_.currentPosition = TitlePageUp(state_.currentPosition, state_.linesPerPage);
    titleList_->SelectRow(state_.currentPosition);
}

void TMyWindow::PageDown()
{
    const TitlePageDownMove move = TitlePageDown(state_.currentPosition, state_.linesPerPage, state_.shownCount);
    // Leaving before anything is stored keeps the previous position when there is no page to move
    // to.
    if (move.position == kNoPosition) return;
    state_.previousPosition = state_.currentPosition;
    // Two rows are selected in turn, first the scrolled one and then the final one. Painting is
    // off meanwhile, so the intermediate selection does not show.
    titleList_->setUpdatesEnabled(false);
    titleList_->ClearSelection();
    titleList_->SelectRow(move.scrolled);
    state_.currentPosition = move.position;
    titleList_->SelectRow(state_.currentPosition);
    titleList_->setUpdatesEnabled(true);
}

}  // namespace miruka
