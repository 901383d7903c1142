#pragma once
// The title window's status line as an object of its own: the push bar at the bottom of
// the window, its text made from the window's state and settings, repainted whole or
// from the mark count on, and the command a click on one of its segments stands for.
#include <functional>
#include <string>

#include "titlewin/settings.h"
#include "titlewin/title_state.h"

class QFont;
class QWidget;

namespace miruka {

class TStatusPushBar;

class TitleStatusLine {
public:
    TitleStatusLine(const TitleState& state, const Settings& settings) : state_(state), settings_(settings) {}

    // Makes the bar in `parent`; `clicked(x)` is called for a left click on it.
    void Create(QWidget* parent, std::function<void(int x)> clicked);
    TStatusPushBar* Bar() const { return bar_; }

    // The text the state and the settings give now.
    std::string Text() const;
    void Repaint();
    // Only the mark count at the end of the line is repainted.
    void RepaintMarkCount();
    void SetFont(const QFont& font);
    // The segment (1 to 4) at x, 0 for none.
    int SegmentAt(int x) const;

private:
    const TitleState& state_;
    const Settings& settings_;
    TStatusPushBar* bar_ = nullptr;
};

}  // namespace miruka
