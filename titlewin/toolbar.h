#pragma once
// The title window's toolbar (32 x 32 buttons laid out as toolbar_layout.h says, with
// icons drawn here) and its tips: the text of the fixed range under the mouse opens
// a THelpWindow after timer 789.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "titlewin/text/toolbar_layout.h"

class QAbstractButton;
class QTimer;

namespace miruka {

namespace platform { class Timers; }
class THelpWindow;

class TTitleToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 38;

    TTitleToolBar(QWidget* parent, int hidden1, int hidden2, int screenWidth, std::function<void(int)> onCommand);

    void ApplyFlags(const ToolbarFlags& flags);
    QAbstractButton* Button(int id) const;
    const std::vector<ToolButton>& Buttons() const { return buttons_; }
    const std::vector<std::string>& OrderLabels() const { return orderLabels_; }

    // The icon of a button (bitmap resource `id`), drawn by the program.
    static QIcon IconFor(int id);

private:
    std::vector<ToolButton> buttons_;
    std::vector<std::string> orderLabels_;
    std::map<int, QAbstractButton*> widgets_;
};

class ToolbarTips {
public:
    ToolbarTips(QWidget* owner, platform::Timers& timers);
    ~ToolbarTips();

    // The idle-time check with the mouse at (x, y) in the owner's client coordinates,
    // which is `screen` on the screen.
    void Check(int x, int y, const std::vector<std::string>& orderLabels, QPoint screen = QPoint());
    // Timer 789: the tip opens at the mouse position of the last check + (10, 16).
    void TimerFired();
    // Before a command, a click or a key: no tip, and none for this button until the
    // mouse leaves it.
    void Hide();
    // The mouse left the toolbar: no tip, and none waiting.
    void Leave();
    // The same with the mouse at (x, y) in the owner's client coordinates: the button
    // under it is the one kept quiet, even when no check has seen the mouse there yet.
    void HideAt(int x, int y, const std::vector<std::string>& orderLabels);

    THelpWindow* Tip() const;
    const std::string& Text() const { return text_; }
    bool Suppressed() const { return suppressed_; }

    // Polls the mouse while it is over the owner (not under the offscreen platform,
    // where tests call Check or PollOnce themselves). `client` maps the position.
    void StartPolling(QWidget* client, std::function<bool()> enabled, std::vector<std::string> orderLabels);
    // One poll: the check when the mouse has moved since the last poll.
    void PollOnce();

private:
    QWidget* owner_;
    platform::Timers& timers_;
    QPointer<THelpWindow> tip_;
    QPointer<QObject> dismisser_;
    bool tipOpen_ = false;
    std::string text_;
    QPoint mouse_;
    bool suppressed_ = false;
    QTimer* poll_ = nullptr;
    QPoint polled_;
    QWidget* client_ = nullptr;
    std::function<bool()> enabled_;
    std::vector<std::string> pollLabels_;
};

}  // namespace miruka
