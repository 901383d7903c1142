/*
 * Builds the toolbar's buttons from a computed layout and runs the tips over them. PollOnce
 * watches the mouse and hands its moves to Check, which finds the text for the position and starts
 * the tip timer; TimerFired then opens the window. tipOpen_ says that a tip was opened, and tip_
 * turns null when its window is gone, so the two together show that something else closed it.
 * suppressed_ then holds back a new tip for the button whose text is in text_.
 */
#include "titlewin/toolbar.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <QToolButton>

#include "dialogs/help_window.h"
#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/modal.h"

namespace miruka {

namespace {

struct IconLook {
    int id;
    const char* glyph;   // cp932
    QRgb color;
};

// Loading blue, article green, search orange, columns teal, orders purple, jumps grey.
const IconLook kIcons[] = {
    {801, "新", 0x2f6fd0}, {802, "追", 0x2f6fd0}, {804, "抽", 0x2f9a4a}, {822, "ISH", 0x2f9a4a},
    {812, "検", 0xd07a1f}, {813, "絞", 0xd07a1f}, {814, "戻", 0xd07a1f}, {815, "F", 0x1f8f8f},
    {816, "ID", 0x1f8f8f}, {817, "日", 0x1f8f8f}, {818, "F+I", 0x1f8f8f}, {806, "原", 0x7a3fb0},
    {807, "逆", 0x7a3fb0}, {808, "会", 0x7a3fb0}, {809, "見", 0x7a3fb0}, {810, "ID順", 0x7a3fb0},
    {823, "時", 0x7a3fb0}, {811, "木", 0x7a3fb0}, {819, "↑", 0x606060}, {820, "↓", 0x606060},
    {864, "?", 0xb03030},
};

}  // namespace

QIcon TTitleToolBar::IconFor(int id)
{
    const IconLook* look = nullptr;
    for (const IconLook& l : kIcons)
        if (l.id == id) look = &l;
    // An id that is not in the table still gets a button, with no glyph and a grey colour.
    return look ? platform::ButtonIcon(look->glyph, look->color) : platform::ButtonIcon(nullptr, 0xa0a0a4);
}

TTitleToolBar::TTitleToolBar(QWidget* parent, int hidden1, int hidden2, int screenWidth,
                             std::function<void(int)> onCommand)
    : QWidget(parent),
      buttons_(TitleToolButtons(hidden1, hidden2, screenWidth)),
      orderLabels_(ShownOrderLabels(hidden1, hidden2))
{
    setObjectName(QStringLiteral("ToolBar"));
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    for (const ToolButton& b : buttons_) {
        auto* button = new QToolButton(this);
        platform::SetControlId(button, b.id);
        button->setGeometry(b.x, 2, kToolButtonWidth, kToolButtonWidth);
        button->setIcon(IconFor(b.id));
        button->setIconSize(QSize(26, 26));
        button->setAutoRaise(false);
        // A click must not take the keyboard focus, or Up and Down would stop reaching the title
        // list.
        button->setFocusPolicy(Qt::NoFocus);
        const int command = b.command;
        // Captures copies, since the click comes long after the loop and the constructor's
        // parameters are gone.
        connect(button, &QToolButton::clicked, this, [onCommand, command] { onCommand(command); });
        // The buttons are children of this widget, which deletes them; the map only finds them by
        // id.
        widgets_[b.id] = button;
    }
    ApplyFlags(ToolbarFlags{});
}

void TTitleToolBar::ApplyFlags(const ToolbarFlags& flags)
{
    for (auto& [id, button] : widgets_) button->setEnabled(flags.Enabled(id));
}

QAbstractButton* TTitleToolBar::Button(int id) const
{
    const auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
}

ToolbarTips::ToolbarTips(QWidget* owner, platform::Timers& timers) : owner_(owner), timers_(timers) {}

// The dismisser is a child of the owner, but its callback captures this object. It therefore has
// to go now, and not later with the owner.
ToolbarTips::~ToolbarTips()
{
    if (dismisser_) {
        qApp->removeEventFilter(dismisser_);
        delete dismisser_.data();
    }
    if (tip_) delete tip_.data();
}

THelpWindow* ToolbarTips::Tip() const { return tip_.data(); }

// While a tip shows, the next click or key anywhere in the program closes it.
class TipDismisser : public QObject {
public:
    TipDismisser(QObject* parent, std::function<void()> dismiss) : QObject(parent), dismiss_(std::move(dismiss)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::KeyPress) dismiss_();
        // The event is not consumed, so the click or key that closes a tip still does its normal
        // work.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> dismiss_;
};

void ToolbarTips::Check(int x, int y, const std::vector<std::string>& orderLabels, QPoint screen)
{
    // Far from the toolbar nothing starts, but a tip left behind by a quick move goes.
    if (y > 128 || y < -64) {
        Leave();
        return;
    }
    // TimerFired has no position of its own and opens the tip at the one saved here.
    mouse_ = screen;
    const std::string text = ToolTipTextAt(x, orderLabels);
    // Each check ends the running wait, and one over a button starts it anew, so a tip appears
    // only after the mouse has rested for kTipDelayMs.
    timers_.Kill(kTipTimer);
    // Off the buttons the suppression ends as well, so coming back to the same button can show its
    // tip again.
    if (text.empty() || y < 0 || y >= 32) {
        if (tip_) tip_->close();
        tip_ = nullptr;
        tipOpen_ = false;
        suppressed_ = false;
        return;
    }
    if (!tipOpen_) {
        // The comparison has to come before text_ is overwritten: another button lifts the
        // suppression, the same one keeps it.
        if (text != text_) suppressed_ = false;
        text_ = text;
        if (!suppressed_) timers_.Set(kTipTimer, kTipDelayMs);
        return;
    }
    if (!tip_) {
        // Closed by the user: no new tip for this button until the mouse leaves it.
        tipOpen_ = false;
        suppressed_ = true;
        return;
    }
    // The mouse has moved to another button while the tip was open. text_ already takes the new
    // text, and suppressed_ is still false, so the next check finds no tip open and starts the
    // timer.
    if (tip_->Text() != text) {
        tip_->close();
        tip_ = nullptr;
        tipOpen_ = false;
        text_ = text;
    }
}

void ToolbarTips::TimerFired()
{
    timers_.Kill(kTipTimer);
    if (tip_) tip_->close();
    // The tip opens right of and below the saved screen position, so the pointer does not cover
    // it: a mouse at 200, 100 gives 210, 116.
    tip_ = new THelpWindow(owner_, text_, mouse_.x() + 10, mouse_.y() + 16);
    tipOpen_ = true;
    // One filter is installed with the first tip and stays for later ones. That is why its
    // callback asks for tip_ first: without a tip, a click must not suppress anything.
    if (dismisser_ == nullptr) {
        dismisser_ = new TipDismisser(owner_, [this] {
            if (tip_) Hide();
        });
        qApp->installEventFilter(dismisser_);
    }
}

// Forgets the button altogether, where Hide keeps text_ and sets suppressed_. After Leave, the
// same button can show its tip again.
void ToolbarTips::Leave()
{
    timers_.Kill(kTipTimer);
    if (tip_) tip_->close();
    tip_ = nullptr;
    tipOpen_ = false;
    suppressed_ = false;
    text_.clear();
}

void ToolbarTips::Hide()
{
    timers_.Kill(kTipTimer);
    THelpWindow::CloseFirst();
    if (tip_) tip_->close();
    tip_ = nullptr;
    tipOpen_ = false;
    suppressed_ = true;
}

void ToolbarTips::HideAt(int x, int y, const std::vector<std::string>& orderLabels)
{
    Hide();
    // Hide suppresses whatever button text_ names, which may be an earlier one or none. Storing
    // the text under the mouse makes the next Check see the same button and start no tip. Above or
    // below the buttons the text is empty.
    text_ = y >= 0 && y < kToolButtonWidth ? ToolTipTextAt(x, orderLabels) : std::string();
}

void ToolbarTips::StartPolling(QWidget* client, std::function<bool()> enabled, std::vector<std::string> orderLabels)
{
    client_ = client;
    enabled_ = std::move(enabled);
    pollLabels_ = std::move(orderLabels);
    // A second call renews the client, the condition and the labels but keeps the one timer. The
    // offscreen platform gets no polling, so there Check runs only when called directly.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || poll_ != nullptr) return;
    poll_ = new QTimer(owner_);
    QObject::connect(poll_, &QTimer::timeout, owner_, [this] { PollOnce(); });
    poll_->start(100);
}

void ToolbarTips::PollOnce()
{
    // The check runs when the mouse has moved, as an idle-time check after mouse
    // messages does; a still mouse lets timer 789 run out.
    const QPoint global = QCursor::pos();
    if (global == polled_ || client_ == nullptr) return;
    polled_ = global;
    if (!owner_->isVisible() || !owner_->frameGeometry().contains(global) || (enabled_ && !enabled_())) {
        if (tip_) Leave();     // the pointer left the window
        return;
    }
    const QPoint p = client_->mapFromGlobal(global);
    const bool tipShown = tip_ != nullptr;
    Check(p.x(), p.y(), pollLabels_, global);
    // Closing a tip for the next button is followed by another idle check, which
    // starts the new button's tip.
    if (tipShown && tip_ == nullptr) Check(p.x(), p.y(), pollLabels_, global);
}

}  // namespace miruka
