/*
 * Wraps Qt's clipboard, browser launch, override cursor and timers for callers that hold cp932
 * text and integer ids. Text passes through ToScreen on its way to Qt and through FromScreen on
 * its way back. Wait cursors share one depth counter; an object adds to it at most once, so nested
 * ones stay in step with Qt's cursor stack.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QUrl>
#include <QTimer>
#include <QWidget>

#include "platform/text.h"

namespace miruka::platform {

namespace {
int g_waitDepth = 0;
std::function<bool(const std::string&)> g_webAddressHook;
}

void SetClipboardText(const std::string& cp932) { QApplication::clipboard()->setText(ToScreen(cp932)); }

bool OpenWebAddress(const std::string& cp932Url)
{
    const QUrl url(ToScreen(cp932Url), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp")))
        return false;
    if (g_webAddressHook)
        return g_webAddressHook(url.toString().toStdString());
    return QDesktopServices::openUrl(url);
}

void SetWebAddressHookForTest(std::function<bool(const std::string& url)> hook) { g_webAddressHook = std::move(hook); }

std::string ClipboardText()
{
    QString text = QApplication::clipboard()->text();
    std::string out, one;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is converted as one unit, so a character that FromScreen refuses is
        // skipped whole and the text around it is kept.
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (FromScreen(text.mid(i, n), one))
            out += one;
        i += n - 1;
    }
    return out;
}

WaitCursor::WaitCursor(QWidget* owner) : owner_(owner) { Resume(); }
WaitCursor::~WaitCursor() { Restore(); }

void WaitCursor::Resume()
{
    // A second push without a Restore() between would leave the wait cursor showing, since one
    // Restore() pops only one.
    if (active_)
        return;
    active_ = true;
    ++g_waitDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (owner_ && owner_->isVisible())
        owner_->grabMouse();
}

void WaitCursor::Restore()
{
    if (!active_)
        return;
    active_ = false;
    --g_waitDepth;
    if (owner_)
        owner_->releaseMouse();
    QApplication::restoreOverrideCursor();
}

bool WaitCursor::Showing() { return g_waitDepth > 0; }

Timers::~Timers()
{
    for (auto& [id, t] : timers_)
        delete t;
}

void Timers::Set(int id, int milliseconds)
{
    // A new id gets a null entry here and its QTimer below; a known id keeps its timer, and
    // start() begins the new interval.
    QTimer*& t = timers_[id];
    if (!t) {
        t = new QTimer;
        QObject::connect(t, &QTimer::timeout, [this, id] { handler_(id); });
    }
    t->start(milliseconds);
}

void Timers::Kill(int id)
{
    auto it = timers_.find(id);
    // The stopped timer stays in the map for the next Set().
    if (it != timers_.end())
        it->second->stop();
}

bool Timers::Running(int id) const
{
    auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

}  // namespace miruka::platform
