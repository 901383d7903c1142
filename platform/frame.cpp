/*
 * Turns the Qt events of a main window into calls such as Command, SizeChanged and FilesDropped.
 * Command ids come from the menu, the key table or PostCommand() and end in Command(). Keys are
 * caught by an application-wide event filter, installed once UseKeyTable() has loaded a table,
 * while a filter on the client widget reports its size.
 */
#include "platform/frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>

#include "platform/text.h"

namespace miruka::platform {

Frame::Frame(const std::string& caption, const char* windowClass, QWidget* parent)
    : QMainWindow(parent),
      client_(new QWidget(this)),
      menu_(new Menu(this, [this](int id) { Command(id); }, [this](int id) { HelpOnMenuItem(id); })),
      timers_([this](int id) { TimerFired(id); })
{
    setObjectName(QString::fromLatin1(windowClass));
    setCentralWidget(client_);
    client_->installEventFilter(this);
    SetCaption(caption);
}

Frame::~Frame()
{
    qApp->removeEventFilter(this);
}

void Frame::SetCaption(const std::string& cp932) { setWindowTitle(ToScreen(cp932)); }

std::string Frame::Caption() const
{
    std::string out;
    FromScreen(windowTitle(), out);
    return out;
}

int Frame::ClientWidth() const { return client_->width(); }
int Frame::ClientHeight() const { return client_->height(); }

bool Frame::UseKeyTable(int id)
{
    hasKeys_ = keys_.Load(id);
    if (hasKeys_)
        qApp->installEventFilter(this);
    return hasKeys_;
}

void Frame::PostCommand(int id)
{
    // The command runs from the event loop, after the current handler has returned. With `this` as
    // context, it is dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, [this, id] { Command(id); });
}

bool Frame::TakeContextHelp()
{
    bool on = contextHelp_;
    // Asking also ends the mode, so a second call gets false.
    contextHelp_ = false;
    return on;
}

void Frame::HelpOnMenuItem(int id)
{
    contextHelp_ = true;
    Command(id);
    contextHelp_ = false;    // a command without a topic ran and left the mode on
}

int Frame::PressKey(int key, unsigned modifiers)
{
    if (!hasKeys_)
        return 0;
    int command = keys_.CommandFor(key, modifiers);
    if (command)
        Command(command);
    return command;
}

bool Frame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize) {
        auto* r = static_cast<QResizeEvent*>(event);
        SizeChanged(r->size().width(), r->size().height());
        return false;
    }
    if (hasKeys_ && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // The application filter sees the keys of other windows too, so only widgets of this
        // window count. Menus keep their keys for their own navigation.
        if (w->window() == this && !qobject_cast<QMenu*>(w) && !qobject_cast<QMenuBar*>(w)) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (int command = keys_.CommandFor(*k)) {
                Command(command);
                // The key is used up here and does not reach the focused widget.
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool Frame::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Activated();
    return QMainWindow::event(event);
}

void Frame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // x() and y() include the window frame, while the event's position leaves it out.
    Moved(x(), y());
}

void Frame::closeEvent(QCloseEvent* event)
{
    if (!CanClose()) {
        event->ignore();
        return;
    }
    // Runs only once CanClose() has agreed, and before the window goes away.
    Closing();
    event->accept();
}

void Frame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Frame::dropEvent(QDropEvent* event)
{
    std::vector<std::string> files;
    // Links that are not local files are skipped, so a dropped web address gives FilesDropped() an
    // empty list. Paths are passed in the file system's encoding, not in cp932.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    event->acceptProposedAction();
    FilesDropped(files, ctrl);
}

}  // namespace miruka::platform
