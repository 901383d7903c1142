/*
 * Paints a raised status bar with embossed text and reports left clicks on it. The text is kept as
 * cp932 bytes and converted whenever it is measured or drawn. Measuring uses the widget's current
 * font, so segment positions and partial repaints follow a font change.
 */
#include "titlewin/status_push_bar.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/gdi.h"
#include "platform/text.h"
#include "titlewin/text/status_text.h"

namespace miruka {

TStatusPushBar::TStatusPushBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusPushBar"));
    // Qt then does not erase the background, so paintEvent has to fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// With repaint false the old text stays on screen until an update is requested, for example
// through RepaintFrom.
void TStatusPushBar::SetText(const std::string& cp932, bool repaint)
{
    if (cp932 == text_) return;
    text_ = cp932;
    if (repaint) update();
}

void TStatusPushBar::SetStatusFont(const QFont& font)
{
    setFont(font);
    update();
}

int TStatusPushBar::TextWidth(const std::string& cp932) const
{
    return QFontMetrics(font()).horizontalAdvance(platform::ToScreen(cp932));
}

int TStatusPushBar::SegmentAt(int x) const
{
    int widths[4];
    for (int k = 0; k < 4; ++k) widths[k] = TextWidth(kStatusSegmentLabels[k]);
    return StatusSegmentAt(x, widths);
}

void TStatusPushBar::RepaintFrom(const std::string& before)
{
    // The measured text stops before its last character, so the region reaches a
    // little into the label and never misses the first digit.
    std::string head = before;
    if (!head.empty()) head.pop_back();
    // A byte from 0x81 up is taken as a lead byte and dropped too; if it was a half-width kana,
    // the region merely starts further left.
    if (!head.empty() && static_cast<unsigned char>(head.back()) >= 0x81) head.pop_back();
    const int x = TextWidth(head) + 8;
    update(QRect(x, 3, std::max(width() - x, 0), std::max(height() - 3, 0)));
}

void TStatusPushBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor face = platform::ToQColor(platform::SystemColor(platform::SysColor::ButtonFace));
    const QColor shadow = platform::ToQColor(platform::SystemColor(platform::SysColor::ButtonShadow));
    p.fillRect(rect(), face);
    p.setFont(font());
    const QFontMetrics m(font());
    const QString text = platform::ToScreen(text_);

    // A white copy one pixel right of and below the black text gives the relief, so it must be
    // drawn first. Adding the ascent turns the top edge into the baseline drawText expects.
    p.setPen(Qt::white);
    p.drawText(QPoint(8, 8 + m.ascent()), text);

    const int w = width(), h = height();
    p.fillRect(QRect(0, h - 3, w, 3), shadow);
    p.fillRect(QRect(w - 3, 0, 3, h), shadow);
    p.setPen(Qt::white);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);

    p.setPen(Qt::black);
    p.drawText(QPoint(7, 7 + m.ascent()), text);
}

void TStatusPushBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onLeftClick) onLeftClick(event->position().toPoint().x());
}

}  // namespace miruka
