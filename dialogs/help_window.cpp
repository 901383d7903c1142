/*
 * Shows one line of tip text in a borderless yellow box, sized to the text and visible as soon as
 * the object is constructed. No pointer to the open tip is kept here: FindOpen searches the
 * application's top-level widgets, and CloseFirst hides and deletes what it finds.
 */
#include "dialogs/help_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "platform/gdi.h"
#include "platform/text.h"

namespace miruka {

THelpWindow::THelpWindow(QWidget* parent, const std::string& text, int x, int y)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      text_(text.substr(0, 127))
{
    setObjectName(QStringLiteral("THelpWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    const QString shown = platform::ToScreen(text_);
    setWindowTitle(shown);
    setFont(TipFont());
    const QFontMetrics m(font());
    const QSize textSize = m.size(Qt::TextSingleLine, shown);
    // The text is drawn centred, so the extra size leaves 5 pixels at each side and 3 above and
    // below: a 60 x 13 text gets a 70 x 19 box.
    setGeometry(static_cast<int16_t>(x), static_cast<int16_t>(y), textSize.width() + 10, textSize.height() + 6);
    show();
}

QFont THelpWindow::TipFont()
{
    QFont f = platform::FixedSystemFont();
    f.setPixelSize(13);
    f.setWeight(QFont::Normal);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}

THelpWindow* THelpWindow::FindOpen()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* tip = qobject_cast<THelpWindow*>(w);
        if (tip != nullptr && tip->objectName() == QLatin1String("THelpWindow") && !tip->isHidden()) return tip;
    }
    return nullptr;
}

bool THelpWindow::CloseFirst()
{
    THelpWindow* tip = FindOpen();
    if (tip == nullptr) return false;
    tip->hide();
    // Deletion waits for the event loop, but the tip is already hidden, so another FindOpen skips
    // it.
    tip->deleteLater();
    return true;
}

void THelpWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 0));
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the rectangle's size, hence the shrinking.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, platform::ToScreen(text_));
}

}  // namespace miruka

namespace miruka {

void THelpWindow::mousePressEvent(QMouseEvent*)
{
    close();
}

}  // namespace miruka
