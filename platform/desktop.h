#pragma once
// Small services of the desktop: the clipboard (cp932 text), the wait cursor with
// mouse capture, and timers by id.
#include <functional>
#include <map>
#include <string>

class QTimer;
class QWidget;

namespace miruka::platform {

void SetClipboardText(const std::string& cp932);
std::string ClipboardText();     // cp932; characters without a cp932 form are dropped

// Opens a web address (cp932, an "http", "https" or "ftp" URL) in the desktop's
// default web browser. False when it is no such URL or the desktop could not open it.
bool OpenWebAddress(const std::string& cp932Url);
// Tests take the address here instead of the desktop (null: the desktop again).
void SetWebAddressHookForTest(std::function<bool(const std::string& url)> hook);

// Shows the wait cursor and captures the mouse for `owner` (when given) until the
// object ends. Restore() shows the arrow again early (before a message box); Resume()
// shows the wait cursor again.
class WaitCursor {
public:
    explicit WaitCursor(QWidget* owner = nullptr);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void Restore();
    void Resume();
    static bool Showing();       // for tests

private:
    QWidget* owner_;
    bool active_ = false;
};

// Timers of one window, by id: Set starts (or restarts) a timer, Kill stops it, and
// the handler gets the id each time one fires.
class Timers {
public:
    explicit Timers(std::function<void(int)> handler) : handler_(std::move(handler)) {}
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;
    void Set(int id, int milliseconds);
    void Kill(int id);
    bool Running(int id) const;

private:
    std::function<void(int)> handler_;
    std::map<int, QTimer*> timers_;
};

}  // namespace miruka::platform
