#include "artwin/child_window.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_ids.h"
#include "artwin/article_host.h"
#include "artwin/article_tool_bar.h"
#include "artwin/child_title_bar.h"
#include "artwin/editor_arrangement.h"
#include "artwin/inner_window.h"
#include "artwin/text/article_layout.h"
#include "platform/gdi.h"
#include "platform/modal.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "store/article_base.h"

namespace miruka {

namespace {

const char kCaption[] = "MIRUKA";
const char kArticleMenu[] = "ARTMENU";

// The article font, when one is stored and it is not the "System" face.
bool UsesArticleFont(const Settings& s)
{
    return s.artFontStored && !platform::SameName(platform::FaceName(s.artFont), "System");
}

}  // namespace

TChildWindow* TChildWindow::hookTarget_ = nullptr;

TChildWindow::TChildWindow(const std::string& caption, ArticleHost& host, bool replaceable, int slot,
                           const std::string& titleLine)
    : Frame(caption, "ArticleWin"), host_(host), replaceable_(replaceable), slot_(slot), titleLine_(titleLine.substr(0, 259))
{
    setAttribute(Qt::WA_DeleteOnClose);
    position_ = host_.CurrentPosition();
    if (const Article* a = host_.ArticleAt(position_)) serial_ = a->serial;

    PlaceInitially();
    lineHeight_ = MeasureLineHeight();

    toolBar_ = new TArticleToolBar(Client(), [this](int command) { SendCommand(command); });
    titleBar_ = new TChildTitleBar(Client());
    titleBar_->SetText(titleLine_);
    TInnerWindow::Owner pane;
    pane.drawing = [this] { return host_.ShownCount() > 0; };
    pane.editorRunning = [this] { return host_.ResponseEditorRunning(); };
    pane.command = [this](int id) { SendCommand(id); };
    pane.rightButton = [this](int x, int y) { MacroItemsPopup(x, y); };
    inner_ = new TInnerWindow(Client(), rows_, std::move(pane));
    setFocusProxy(inner_);
    ApplySettings();

    UseKeyTable(99);
    setWindowIcon(QIcon(QString::fromStdString(platform::ResourcePath("icons/510.png"))));
    SetUp();
}

TChildWindow::~TChildWindow()
{
    InstallMouseHook(false);
    if (tip_) delete tip_.data();
}

void TChildWindow::PlaceInitially()
{
    const Settings& s = host_.Config();
    WindowPlace place = replaceable_ ? s.onlyOneChild : s.child;
    const bool offset = replaceable_ ? s.onlyOneChild.x == s.child.x : host_.OpenArticleWindows() >= 1;
    if (offset) {
        place.x += 10;
        place.y += 10;
    }
    // A place saved on a screen that is gone or smaller now comes back where it can be reached.
    FitToScreens(place, platform::ScreenAreas());
    // While the editor stands arranged, a replaceable window takes the half it leaves.
    ScreenRect beside{place.x, place.y, place.width, place.height};
    if (replaceable_ && host_.ResponseEditorRunning() && EditorArrangement::Instance().ReplaceablePlace(beside))
        place = WindowPlace{beside.x, beside.y, beside.width, beside.height};
    move(place.x, place.y);
    resize(place.width, place.height);
}

int TChildWindow::MeasureLineHeight() const
{
    const Settings& s = host_.Config();
    const int fixed = platform::LineHeight(platform::FixedSystemFont());
    const int h = s.artFontStored ? std::abs(s.artFont.lfHeight) : fixed;
    return h > 0 ? h : fixed;
}

void TChildWindow::ApplySettings()
{
    const Settings& s = host_.Config();
    lineHeight_ = MeasureLineHeight();
    const QFont font = UsesArticleFont(s) ? platform::ToQFont(s.artFont) : platform::FixedSystemFont();
    TInnerWindow::Look look;
    look.font = font;
    look.lineHeight = lineHeight_;
    look.background = platform::ToQColor(s.artBkColor);
    look.text = platform::ToQColor(s.artColor);
    look.selectedBack = platform::ToQColor(s.actBarColor);
    look.selectedText = platform::ToQColor(s.actTextColor);
    look.pageMarkColor = platform::ToQColor(s.pageMarkColor);
    look.pageMark = s.pageMark.substr(0, 3);
    inner_->SetLook(look);
    titleBar_->SetTitleFont(font);

    const bool bar = s.toolBar == 1;
    toolBar_->setVisible(bar);
    menuBar()->setVisible(!bar);
    QPalette back = Client()->palette();
    back.setColor(QPalette::Window, look.background);
    Client()->setPalette(back);
    Client()->setAutoFillBackground(true);
    if (setUpDone_) {
        Layout(ClientWidth(), ClientHeight());
        update();
    }
}

void TChildWindow::SetUp()
{
    UseMenu(kArticleMenu);
    MenuBar().SetPopupHandler([this] { MenuState(); });
    MenuState();
    menuBar()->setVisible(host_.Config().toolBar != 1);
    if (!LoadRows(position_)) {
        LogUnreadable();
        return;
    }
    FindCommentSource();
    if (const Article* a = Shown()) {
        macroCategory_ = MacroCategoryOfKind(a->kind, macroCategory_);
        previousKind_ = a->kind;
    }
    ButtonStates();
    setUpDone_ = true;
    Layout(ClientWidth(), ClientHeight());
}

const Article* TChildWindow::Shown() const { return host_.ArticleAt(position_); }

bool TChildWindow::LoadRows(int position)
{
    const Article* a = host_.ArticleAt(position);
    const ArticleBase* store = host_.Store();
    if (a == nullptr || store == nullptr) {
        rows_ = DisplayRows{};
        inner_->RowsChanged();
        return true;
    }
    RowSettings settings;
    settings.tabWidth = static_cast<int>(host_.Config().tab);
    if (const ForumEntry* f = store->Forum(a->forumIndex))
        settings.forumName = std::string(f->name, strnlen(f->name, sizeof f->name));
    const bool ok = LoadDisplayRows(host_.LogFileName(position), *a, settings, rows_);
    if (ok && macroCategory_ == 0) macroCategory_ = MacroCategoryOfKind(a->kind, macroCategory_);
    inner_->RowsChanged();
    return ok;
}

// The log of the shown article cannot be read any more (moved, deleted or shortened
// since it was loaded). Only this window gives up: the title window keeps its store,
// its pending deletions and its resume file.
void TChildWindow::LogUnreadable()
{
    unreadable_ = true;
    platform::MessageBox(this, "ﾌｧｲﾙがopen出来ません", kCaption, platform::Icon::Error);
    QTimer::singleShot(0, this, [this] { close(); });
}

std::string TChildWindow::CaptionFor(int position) const
{
    char caption[512];
    std::snprintf(caption, sizeof caption, "%s%s  【 %d/%d 】", replaceable_ ? "★ " : "",
                  host_.LogFileNameText(position).c_str(), position + 1, host_.ShownCount());
    return caption;
}

void TChildWindow::RefreshTitleBar()
{
    if (host_.ArticleAt(position_) != nullptr) titleLine_ = host_.TitleLineAt(position_);
    titleBar_->SetText(titleLine_);
}

// ---- layout ------------------------------------------------------------------

void TChildWindow::SizeChanged(int, int)
{
    Layout(ClientWidth(), ClientHeight());
}

void TChildWindow::Layout(int width, int height)
{
    const bool bar = host_.Config().toolBar == 1;
    const ArticleLayout l = LayOutArticleWindow(width, height, lineHeight_, bar);
    linesPerPage_ = l.linesPerPage;
    if (l.leftover != 0) leftover_ = l.leftover;
    inner_->setGeometry(l.text.x, l.text.y, l.text.width, l.text.height);
    inner_->SetLinesPerPage(linesPerPage_);
    if (bar) toolBar_->setGeometry(l.toolBar.x, l.toolBar.y, l.toolBar.width, l.toolBar.height);
    titleBar_->setGeometry(l.titleBar.x, l.titleBar.y, l.titleBar.width, l.titleBar.height);
    titleBar_->update();
    if (l.leftover > 0 && !shortening_) {
        // Only whole rows show: the frame gives up the pixels of the partial row, once
        // the window system's size change has been laid out (a resize from inside the
        // layout would not reach the client).
        shortening_ = true;
        QTimer::singleShot(0, this, [this] {
            shortening_ = false;
            const ArticleLayout now = LayOutArticleWindow(ClientWidth(), ClientHeight(), lineHeight_,
                                                          host_.Config().toolBar == 1);
            if (now.leftover > 0) resize(this->width(), this->height() - now.leftover);
        });
    }
    RememberPlace();
}

void TChildWindow::RememberPlace()
{
    // The moves and sizes of the window system's own placement while the window comes
    // up are not the user's.
    if (!settled_ || host_.ResponseEditorRunning() || isMinimized()) return;
    host_.RememberArticleWindowPlace(replaceable_, WindowPlace{x(), y(), width(), height()});
}

void TChildWindow::Moved(int, int) { RememberPlace(); }

void TChildWindow::showEvent(QShowEvent* event)
{
    Frame::showEvent(event);
    QTimer::singleShot(0, this, [this] { settled_ = true; });
}

// ---- focus, hook, closing ------------------------------------------------------

void TChildWindow::Activated()
{
    InstallMouseHook(true);
    Refresh();
}

void TChildWindow::Refresh()
{
    if (unreadable_) return;
    if (host_.ArticleAt(position_) != nullptr) host_.SelectPosition(position_);
    if (host_.Config().toolBar != 1) return;
    ButtonStates();
    toolBar_->update();
    inner_->viewport()->update();
    RefreshTitleBar();
}

bool TChildWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) InstallMouseHook(false);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) InstallMouseHook(false);
    return Frame::event(event);
}

void TChildWindow::InstallMouseHook(bool on)
{
    if (on && hookTarget_ == nullptr && !isMinimized()) hookTarget_ = this;
    if (!on && hookTarget_ == this) hookTarget_ = nullptr;
}

bool TChildWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse hook: every mouse event of the program drives the toolbar tips of the
    // active article window.
    if (hookTarget_ == this) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // A showing tip goes at the next click or key.
            if (tip_) HideTip();
            if (event->type() == QEvent::KeyPress) break;
            Command(CM_ART_TIP_CHECK);
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::HoverMove:
            Command(CM_ART_TIP_CHECK);
            break;
        default:
            break;
        }
    }
    // A click into the text pane of a window that is not the active one only activates
    // the window.
    if (event->type() == QEvent::MouseButtonPress && watched == inner_->viewport() && !isActiveWindow()) {
        activateWindow();
        raise();
        return true;
    }
    return Frame::eventFilter(watched, event);
}

void TChildWindow::Closing()
{
    HideTip();
    InstallMouseHook(false);
    const Article* a = Shown();
    if (!unreadable_ && a != nullptr && a->readFlag == 0) {
        host_.MarkRead(position_);
        RefreshTitleBar();
    }
    rows_ = DisplayRows{};
    host_.ArticleWindowClosed(slot_);
    // Closed while the editor stands arranged: the next window of its kind is as high as
    // this one was before the arrangement, not half the screen.
    ScreenRect before;
    if (host_.ResponseEditorRunning() && EditorArrangement::Instance().SavedArticlePlace(before)) {
        WindowPlace place = replaceable_ ? host_.Config().onlyOneChild : host_.Config().child;
        place.height = before.height;
        host_.RememberArticleWindowPlace(replaceable_, place);
    }
}

// ---- keyboard pointer mode -----------------------------------------------------

void TChildWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Control) {
        if (!pointerMode_) pointer_ = QCursor::pos();
        pointerMode_ = true;
        return;
    }
    const QRect pane(inner_->mapToGlobal(QPoint(0, 0)), inner_->size());
    if (pointerMode_) {
        switch (key) {
        case Qt::Key_Left: pointer_.rx() = std::max(pane.left(), pointer_.x() - lineHeight_); break;
        case Qt::Key_Right: pointer_.rx() = std::min(pane.right(), pointer_.x() + lineHeight_ / 2); break;
        case Qt::Key_Up: pointer_.ry() = std::max(pane.top() - 1, pointer_.y() - lineHeight_); break;
        case Qt::Key_Down: pointer_.ry() = std::min(pane.bottom() + 1, pointer_.y() + lineHeight_); break;
        case Qt::Key_Shift:
            // Shift acts as the left mouse button at the pointer: pressed the first
            // time, then moved with the button held.
            if (!keyboardDrag_) {
                keyboardDrag_ = true;
                inner_->ButtonDown(PointerInPane());
            } else {
                inner_->PointerMoved(PointerInPane());
            }
            return;
        default: Frame::keyPressEvent(event); return;
        }
        QCursor::setPos(pointer_);
        if (keyboardDrag_) inner_->PointerMoved(PointerInPane());
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        inner_->ScrollToRow(inner_->RowPosition() + (key == Qt::Key_Up ? -2 : 2));
        topRow_ = inner_->RowPosition();
        return;
    }
    Frame::keyPressEvent(event);
}

QPoint TChildWindow::PointerInPane() const { return inner_->viewport()->mapFromGlobal(pointer_); }

void TChildWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control) {
        pointerMode_ = false;
        // Letting go of Ctrl before Shift ends a drag as letting go of Shift does.
        if (keyboardDrag_) {
            keyboardDrag_ = false;
            inner_->ButtonUp(PointerInPane());
        }
        return;
    }
    if (event->key() == Qt::Key_Shift && pointerMode_) {
        if (keyboardDrag_ && !event->isAutoRepeat()) {
            keyboardDrag_ = false;
            inner_->ButtonUp(PointerInPane());
        }
        return;
    }
    Frame::keyReleaseEvent(event);
}

}  // namespace miruka
