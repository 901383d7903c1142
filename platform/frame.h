#pragma once
// A frame window of the program (the title window, an article window): a Qt top-level
// window with a menu bar built from a menu resource, a keyboard table, a client area
// whose children the window lays out itself, dropped files and timers by id.
//
// Every menu item, key of the keyboard table, toolbar button and posted command
// arrives at Command(id), the window's response table. F1 on a highlighted menu item
// turns the context-help mode on and sends that item's id; the handler asks
// TakeContextHelp() first and opens the command's help topic instead of running.
#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/keys.h"
#include "platform/menu.h"

namespace miruka::platform {

class Frame : public QMainWindow {
    Q_OBJECT
public:
    // `windowClass` is the name the window is known by ("MK4WIN", "ArticleWin").
    Frame(const std::string& caption, const char* windowClass, QWidget* parent = nullptr);
    ~Frame() override;

    void SetCaption(const std::string& cp932);
    std::string Caption() const;

    Menu& MenuBar() { return *menu_; }
    bool UseMenu(const std::string& name) { return menu_->Load(name); }
    bool UseKeyTable(int id);
    Timers& Timer() { return timers_; }

    // The client area below the menu bar; children are placed by the window.
    QWidget* Client() const { return client_; }
    int ClientWidth() const;
    int ClientHeight() const;

    // The response table. Sending runs it now; posting runs it from the event loop.
    virtual void Command(int id) = 0;
    void SendCommand(int id) { Command(id); }
    void PostCommand(int id);

    // The context-help mode: true once (and the mode is off again) when it was on.
    bool TakeContextHelp();
    bool ContextHelpMode() const { return contextHelp_; }

    void AcceptDroppedFiles(bool on) { setAcceptDrops(on); }

    // Sends a key press as the keyboard table sees it (tests, and keys forwarded from
    // child windows). Returns the command it ran, or 0.
    int PressKey(int key, unsigned modifiers);

protected:
    // Hooks for the derived window.
    virtual void SizeChanged(int clientWidth, int clientHeight) { (void)clientWidth; (void)clientHeight; }
    virtual void Moved(int x, int y) { (void)x; (void)y; }
    virtual void TimerFired(int id) { (void)id; }
    virtual void FilesDropped(const std::vector<std::string>& files, bool ctrlHeld) { (void)files; (void)ctrlHeld; }
    virtual bool CanClose() { return true; }
    // The window became the active one (it has the focus).
    virtual void Activated() {}
    virtual void Closing() {}

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void HelpOnMenuItem(int id);

    QWidget* client_;
    Menu* menu_;
    KeyTable keys_;
    bool hasKeys_ = false;
    bool contextHelp_ = false;
    Timers timers_;
};

}  // namespace miruka::platform
