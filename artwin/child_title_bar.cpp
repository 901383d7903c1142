#include "artwin/child_title_bar.h"

#include <QPainter>

#include "platform/gdi.h"
#include "platform/text.h"

namespace miruka {

namespace {

constexpr size_t kTitleTextBytes = 255;

// Cut to the byte limit without leaving half of a double-byte character.
std::string CutText(const std::string& text, size_t limit)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        if (i + n > limit) break;
        i += n;
    }
    return text.substr(0, i);
}

}  // namespace

TChildTitleBar::TChildTitleBar(QWidget* parent) : QWidget(parent), font_(platform::FixedSystemFont())
{
    setObjectName(QStringLiteral("TChildTitleBar"));
}

void TChildTitleBar::SetText(const std::string& cp932)
{
    text_ = CutText(cp932, kTitleTextBytes);
    update();
}

void TChildTitleBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor face = platform::ToQColor(platform::SystemColor(platform::SysColor::ButtonFace));
    const QColor shadow = platform::ToQColor(platform::SystemColor(platform::SysColor::ButtonShadow));
    const int right = width() - 1;
    const int bottom = height() - 1;
    p.fillRect(rect(), face);

    // The title drawn opaque on the window colour, clipped to the pane.
    p.setFont(font_);
    const QString title = platform::ToScreen(text_);
    const QFontMetrics m(font_);
    const QRect textRect(10, 6, m.horizontalAdvance(title), m.height());
    p.fillRect(textRect.intersected(rect()), Qt::white);
    p.setPen(Qt::black);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);

    // The right margin, so that the title never runs into the border.
    p.fillRect(QRect(QPoint(right - 10, 0), QPoint(right, bottom)), face);

    // The sunken frame.
    p.setPen(QPen(shadow, 2));
    p.drawLine(8, 3, right - 10, 3);
    p.drawLine(8, 3, 8, bottom - 4);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(7, bottom - 4, right - 10, bottom - 4);
    p.drawLine(right - 10, bottom - 4, right - 10, 2);
}

}  // namespace miruka
