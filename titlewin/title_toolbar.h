#pragma once
// The title window's toolbar part: the button bar, the enabled state of its buttons
// and the tips over them (timer 789). The title window sets the flags as its commands
// change the order, the columns and the search state, and asks for the tips.
#include <functional>
#include <memory>

#include "titlewin/text/toolbar_layout.h"

class QWidget;

namespace miruka {

namespace platform { class Timers; }
class TTitleToolBar;
class ToolbarTips;

class TitleToolbar {
public:
    TitleToolbar();
    ~TitleToolbar();
    TitleToolbar(const TitleToolbar&) = delete;
    TitleToolbar& operator=(const TitleToolbar&) = delete;

    // Builds the bar on `client` (buttons `hidden1` and `hidden2` left out) and its tips
    // for `owner`; `shown` tells whether the toolbar is on.
    void Create(QWidget* owner, QWidget* client, platform::Timers& timers, int hidden1, int hidden2, int screenWidth,
                std::function<void(int)> onCommand, std::function<bool()> shown);

    TTitleToolBar* Bar() const { return bar_; }
    ToolbarFlags& Flags() { return flags_; }
    const ToolbarFlags& Flags() const { return flags_; }
    // The buttons take the flags.
    void ApplyFlags();
    // No button is enabled (no log loaded).
    void ClearFlags();

    ToolbarTips& Tips() { return *tips_; }
    // The idle-time check with the mouse at (x, y) in the client's coordinates.
    void TipCheck(int x, int y);
    // No tip, and none for the button under the mouse until the mouse leaves it.
    void HideTip();
    // The same before a command that opens a dialog or a long work.
    void HideTipBefore(int id);
    void TimerFired(int id);

private:
    QWidget* client_ = nullptr;
    TTitleToolBar* bar_ = nullptr;
    ToolbarFlags flags_;
    std::unique_ptr<ToolbarTips> tips_;
    std::function<bool()> shown_;
};

}  // namespace miruka
