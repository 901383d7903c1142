/*
 * Holds the button bar, its enable flags and its tips together and passes calls on to them. The
 * flags live here, not in the bar: a caller changes them through Flags() and then calls ApplyFlags
 * to bring the buttons into line. Create builds the bar before the tips, because the tips take
 * their order labels from it. Mouse positions are handled in client coordinates, with screen
 * coordinates added where a tip is to be placed.
 */
#include "titlewin/title_toolbar.h"

#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/command_ids.h"
#include "titlewin/toolbar.h"

namespace miruka {

namespace {

// Commands that close a showing toolbar tip before they run.
const int kTipHidingCommands[] = {CM_NEW_LOAD,      CM_APPEND_LOAD,     CM_EXTRACT,      CM_MOVE_ARTICLES,
                                  CM_ISH_RESTORE,   CM_NEW_SEARCH,      CM_COLUMN_FORUM, CM_COLUMN_ID,
                                  CM_COLUMN_FORUM_ID, CM_COLUMN_USER,   CM_OPEN_REPLACEABLE, CM_PREVIOUS_UNREAD};

}  // namespace

// The header only declares ToolbarTips, and the unique_ptr needs the full type to delete it, so
// both are defined here.
TitleToolbar::TitleToolbar() = default;
TitleToolbar::~TitleToolbar() = default;

void TitleToolbar::Create(QWidget* owner, QWidget* client, platform::Timers& timers, int hidden1, int hidden2,
                          int screenWidth, std::function<void(int)> onCommand, std::function<bool()> shown)
{
    client_ = client;
    shown_ = std::move(shown);
    // The client is the bar's Qt parent and deletes it; bar_ does not own it.
    bar_ = new TTitleToolBar(client, hidden1, hidden2, screenWidth, std::move(onCommand));
    tips_ = std::make_unique<ToolbarTips>(owner, timers);
    tips_->StartPolling(client, shown_, bar_->OrderLabels());
    // Flags set before the bar existed reach the buttons here.
    ApplyFlags();
}

void TitleToolbar::ApplyFlags()
{
    if (bar_) bar_->ApplyFlags(flags_);
}

void TitleToolbar::ClearFlags()
{
    flags_.ClearAll();
    ApplyFlags();
}

void TitleToolbar::TipCheck(int x, int y)
{
    if (!shown_() || !tips_ || !bar_) return;
    tips_->Check(x, y, bar_->OrderLabels(), client_->mapToGlobal(QPoint(x, y)));
}

void TitleToolbar::HideTip()
{
    if (!tips_) return;
    // With the toolbar off there is no button under the mouse to remember, so closing the tip is
    // enough.
    if (!shown_() || !bar_) {
        tips_->Hide();
        return;
    }
    // A click may come before the idle check has seen the mouse on the button.
    const QPoint mouse = client_->mapFromGlobal(QCursor::pos());
    tips_->HideAt(mouse.x(), mouse.y(), bar_->OrderLabels());
}

void TitleToolbar::HideTipBefore(int id)
{
    if (std::find(std::begin(kTipHidingCommands), std::end(kTipHidingCommands), id) != std::end(kTipHidingCommands))
        HideTip();
}

void TitleToolbar::TimerFired(int id)
{
    // Other ids are ignored, so the window can pass its timers on unsorted.
    if (id == kTipTimer && tips_) tips_->TimerFired();
}

}  // namespace miruka
