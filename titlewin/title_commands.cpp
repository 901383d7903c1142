// The display-order, column, mark, filter and jump commands of the title window.
#include <algorithm>

#include "platform/modal.h"
#include "store/article_base.h"
#include "store/display_orders.h"
#include "store/jump_queries.h"
#include "store/marks.h"
#include "titlewin/my_window.h"
#include "titlewin/text/recent_files.h"
#include "titlewin/text/title_list_rules.h"
#include "titlewin/title_list.h"

namespace miruka {

namespace {

// Commands that close a showing toolbar tip before they run.
const int kTipHidingCommands[] = {101, 102, 111, 113, 117, 126, 141, 142, 144, 145, 403, 412};

int OrderOfCommand(int id)
{
    switch (id) {
    case 151: return 0;
    case 152: return 1;
    case 156: return 2;
    case 153: return 3;
    case 155: return 4;
    case 157: return 5;
    case 154: return 6;
    default: return -1;
    }
}

const int kOrderCommands[7] = {151, 152, 156, 153, 155, 157, 154};

bool IsNoticeKindForSelection(int kind) { return kind == 3 || kind == 7; }

}  // namespace

// Answers the commands of this file; false for the others, which the window's own
// switch then takes.
bool TMyWindow::TitleCommand(int id)
{
    if (std::find(std::begin(kTipHidingCommands), std::end(kTipHidingCommands), id) != std::end(kTipHidingCommands))
        HideToolTip();
    if (id >= kRecentFirstCommand && id < kRecentFirstCommand + kRecentMenuItems) {
        RecentFileCommand(id - kRecentFirstCommand);
        return true;
    }
    switch (id) {
    case 102: return !TitlesShown() && !state_.dropLoad;   // an append needs shown titles (a drop may start one)
    case 161: SwitchIdSelection(); return true;
    case 162: SwitchNotices(); return true;
    case 405: if (state_.store) MarkAndMove(); return true;
    default: break;
    }
    const bool mine = OrderOfCommand(id) >= 0 || (id >= 141 && id <= 145) || (id >= 131 && id <= 134) ||
                      id == 158 || id == 401 || (id >= 171 && id <= 174) || id == 180 || id == 407 || id == 408 ||
                      (id >= 411 && id <= 416);
    if (!mine) return false;
    if (!TitlesShown()) return true;
    state_.currentPosition = std::clamp(state_.currentPosition, 0, state_.shownCount - 1);

    if (OrderOfCommand(id) >= 0) {
        ChooseDisplayOrder(OrderOfCommand(id));
        return true;
    }
    if (id >= 141 && id <= 145) {
        ChooseColumnMode(id - 141);
        return true;
    }
    switch (id) {
    case 158: CommentTreeAtLast(); break;
    case 401: SendCommand(kOrderCommands[(settings_.displayOrder + 1) % 7]); break;
    case 131: MarkAndMove(); break;
    case 132: MarkAll(); break;
    case 133: UnmarkAll(); break;
    case 134: MarkThread(); break;
    case 171: JumpTo(0); break;
    case 172: JumpTo(state_.shownCount - 1); break;
    case 173: case 407: PageUp(); break;
    case 174: case 408: PageDown(); break;
    case 180:
        state_.currentPosition = std::clamp(state_.previousPosition, 0, state_.shownCount - 1);
        titleList_->SelectRow(state_.currentPosition);
        break;
    case 411: JumpTo(NextUnread(*state_.store, state_.currentPosition, state_.shownCount)); break;
    case 412: JumpTo(PreviousUnread(*state_.store, state_.currentPosition, state_.shownCount)); break;
    case 413: JumpTo(NextForum(*state_.store, state_.currentPosition, state_.shownCount)); break;
    case 414: JumpTo(PreviousForum(*state_.store, state_.currentPosition, state_.shownCount)); break;
    case 415: JumpTo(NextTopLevel(*state_.store, state_.currentPosition, state_.shownCount)); break;
    case 416: JumpTo(PreviousTopLevel(*state_.store, state_.currentPosition, state_.shownCount)); break;
    default: break;
    }
    return true;
}

void TMyWindow::Resort(int order, int position)
{
    if (!state_.store) return;
    state_.currentPosition =
        ResortKeeping(*state_.store, order, state_.totalCount, position, state_.commentTreeBuilt);
    for (ArticleSlot& slot : state_.articleWindows)
        if (slot.window) slot.position = state_.store->FindBySerial(slot.serial);
}

void TMyWindow::Refill() { FillTitleList(state_.totalCount, state_.currentPosition, false); }

void TMyWindow::ChooseDisplayOrder(int order)
{
    for (int o = 0; o < 7; ++o) MenuBar().Check(kOrderCommands[o], o == order);
    settings_.displayOrder = order;
    {
        platform::WaitCursor wait(this);
        Resort(order, state_.currentPosition);
        Refill();
    }
    RepaintStatusLine();
    toolFlags_.ChooseOrder(order);
    ApplyToolFlags();
    RefreshArticleWindows();   // the tree indent shows in order 6 only
}

void TMyWindow::CommentTreeAtLast()
{
    if (settings_.displayOrder != 0) state_.store->SortArticles(0, state_.totalCount);
    state_.currentPosition = state_.shownCount - 1;
    SendCommand(154);
}

void TMyWindow::ChooseColumnMode(int mode)
{
    for (int m = 0; m < 5; ++m) MenuBar().Check(141 + m, m == mode);
    toolFlags_.ChooseColumn(mode);
    ApplyToolFlags();
    settings_.columnMode = mode;
    Refill();
    RefreshArticleWindows();
}

void TMyWindow::MarkAndMove()
{
    if (state_.shownCount == 0) return;
    const int position = std::clamp(state_.currentPosition, 0, state_.shownCount - 1);
    ToggleMarkAt(position);
    state_.currentPosition = std::min(position + 1, state_.shownCount - 1);
    titleList_->SelectRow(state_.currentPosition);
    titleList_->RepaintRows();
}

void TMyWindow::MarkAll()
{
    {
        platform::WaitCursor wait(this);
        MarkAllShown(*state_.store, state_.shownCount, state_.markCounter);
        Resort(settings_.displayOrder, state_.currentPosition);
        Refill();
    }
    update();
    RepaintStatusLine();
    MenuBar().Enable(133, true);
    RefreshArticleWindows();
}

void TMyWindow::MarkThread()
{
    {
        platform::WaitCursor wait(this);
        ArticleBase& store = *state_.store;
        const uint32_t serial = store.At(state_.currentPosition)->serial;
        MarkCommentThread(store, serial, state_.shownCount, state_.totalCount, state_.commentTreeBuilt,
                          state_.markCounter);
        store.SortArticles(settings_.displayOrder, state_.totalCount);
        state_.currentPosition = store.FindBySerial(serial);
        Resort(settings_.displayOrder, state_.currentPosition);
        Refill();
    }
    RepaintStatusLine();
    MenuBar().Enable(133, true);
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
    MenuBar().Enable(133, false);
    update();
    RefreshArticleWindows();
}

void TMyWindow::SwitchIdSelection()
{
    if (!state_.store || state_.store->Count() == 0) return;
    state_.currentPosition = std::clamp(state_.currentPosition, 0, state_.store->Count() - 1);
    const Article* current = state_.store->At(state_.currentPosition);
    if (current == nullptr || IsNoticeKindForSelection(current->kind)) return;

    const bool wasChecked = MenuBar().IsChecked(161);
    MenuBar().Check(161, !wasChecked);
    for (int id : {113, 112, 115}) MenuBar().Enable(id, wasChecked);
    if (state_.idSelection) {
        state_.idSelection = false;
        state_.commentTreeBuilt = false;
    } else {
        state_.idSelection = true;
    }
    state_.selectedId = std::string(current->id, strnlen(current->id, sizeof current->id)).substr(0, 15);
    {
        platform::WaitCursor wait(this);
        state_.store->SelectById(state_.totalCount, state_.idSelection, state_.selectedId.c_str());
        Resort(settings_.displayOrder, state_.currentPosition);
        Refill();
    }
    MenuBar().Enable(115, state_.deletionPending && !state_.idSelection);
    RepaintStatusLine();
}

void TMyWindow::SwitchNotices()
{
    if (!state_.store || state_.store->Count() == 0 || state_.idSelection) return;
    settings_.noticeDisplay = settings_.noticeDisplay == 1 ? 0 : 1;
    MenuBar().Check(162, settings_.noticeDisplay == 1);
    if (state_.currentPosition < 0) state_.currentPosition = 0;
    {
        platform::WaitCursor wait(this);
        state_.store->HideNotices(state_.totalCount, settings_.noticeDisplay == 1);
        Resort(settings_.displayOrder, state_.currentPosition);
        const Article* a = state_.store->At(state_.currentPosition);
        if (a != nullptr && a->state == kStateNoticeHidden) state_.currentPosition = 0;
        Refill();
    }
    RepaintStatusLine();
}

void TMyWindow::JumpTo(int position)
{
    if (position < 0 || position >= state_.shownCount) return;
    state_.previousPosition = state_.currentPosition;
    state_.currentPosition = position;
    titleList_->SelectRow(position);
}

void TMyWindow::PageUp()
{
    state_.previousPosition = state_.currentPosition;
    titleList_->ClearSelection();
    state_.currentPosition = TitlePageUp(state_.currentPosition, state_.linesPerPage);
    titleList_->SelectRow(state_.currentPosition);
}

void TMyWindow::PageDown()
{
    const TitlePageDownMove move = TitlePageDown(state_.currentPosition, state_.linesPerPage, state_.shownCount);
    if (move.position == kNoPosition) return;
    state_.previousPosition = state_.currentPosition;
    titleList_->setUpdatesEnabled(false);
    titleList_->ClearSelection();
    titleList_->SelectRow(move.scrolled);
    state_.currentPosition = move.position;
    titleList_->SelectRow(state_.currentPosition);
    titleList_->setUpdatesEnabled(true);
}

}  // namespace miruka
