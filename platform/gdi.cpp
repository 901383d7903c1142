/*
 * Converts colours and fonts between the stored records and Qt's classes, picks the fixed-pitch
 * font, and reports screens and palette colours. The functions share no state and can be called in
 * any order, but those that touch fonts, screens, the palette or pixmaps need an existing
 * QGuiApplication. Face names are cp932 in LogFontA and pass through ToScreen and FromScreen on
 * the way to and from Qt.
 */
#include "platform/gdi.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPalette>
#include <QScreen>

#include <cstring>
#include <cstdlib>

#include "platform/text.h"

namespace miruka::platform {

// Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ToQColor(Colorref c) { return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255); }
Colorref FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

// A name that fills all 32 bytes has no NUL, so the field size bounds the length.
std::string FaceName(const LogFontA& f) { return std::string(f.lfFaceName, strnlen(f.lfFaceName, sizeof f.lfFaceName)); }

QFont ToQFont(const LogFontA& f)
{
    QFont font(ToScreen(FaceName(f)));
    int h = std::abs(f.lfHeight);
    // Qt accepts only positive pixel sizes; height 0 leaves Qt's default size.
    if (h > 0)
        font.setPixelSize(h);
    // A weight of 0 or less keeps Qt's default; others are held to Qt's range, so 1000 becomes
    // 900.
    if (f.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(qBound(100, static_cast<int>(f.lfWeight), 900)));
    font.setItalic(f.lfItalic != 0);
    font.setUnderline(f.lfUnderline != 0);
    font.setStrikeOut(f.lfStrikeOut != 0);
    // The low two bits hold the pitch and the high bits the family, so 0x31 & 3 is 1, fixed.
    font.setFixedPitch((f.lfPitchAndFamily & 3) == kFixedPitch);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

LogFontA FromQFont(const QFont& font)
{
    LogFontA f{};
    QFontMetrics m(font);
    // A font sized in points reports pixelSize() as -1, so its height comes from the metrics.
    f.lfHeight = -(font.pixelSize() > 0 ? font.pixelSize() : m.ascent() + m.descent() - m.leading());
    if (f.lfHeight == 0)
        f.lfHeight = -m.height();
    f.lfWeight = font.weight();   // both use the 100 .. 900 scale
    f.lfItalic = font.italic() ? 1 : 0;
    f.lfUnderline = font.underline() ? 1 : 0;
    f.lfStrikeOut = font.strikeOut() ? 1 : 0;
    f.lfCharSet = kShiftJisCharset;
    f.lfPitchAndFamily = kFixedPitch;
    std::string face;
    FromScreen(font.family(), face);
    // At most 31 bytes go into the zeroed record, so the last byte stays NUL.
    std::strncpy(f.lfFaceName, face.c_str(), sizeof f.lfFaceName - 1);
    return f;
}

QFont FixedSystemFont()
{
    const QString kFaces[] = {QStringLiteral("IPAGothic"), QStringLiteral(u"IPAゴシック"),
                              QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("VL Gothic")};
    const QStringList families = QFontDatabase::families();
    for (const QString& name : kFaces) {
        if (families.contains(name, Qt::CaseInsensitive)) {
            QFont f(name);
            f.setPixelSize(14);
            f.setFixedPitch(true);
            return f;
        }
    }
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(14);
    return f;
}

int LineHeight(const QFont& font)
{
    QFontMetrics m(font);
    return m.height() + m.leading();
}

int ScreenWidth()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int ScreenHeight()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

std::vector<ScreenArea> ScreenAreas()
{
    std::vector<ScreenArea> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    auto add = [&areas](QScreen* s) {
        const QRect g = s->geometry();
        areas.push_back(ScreenArea{g.x(), g.y(), g.width(), g.height()});
    };
    if (primary)
        add(primary);
    // The primary screen was added above; skipping it here keeps it from appearing twice.
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary)
            add(s);
    return areas;
}

Colorref SystemColor(SysColor which)
{
    QPalette p = QGuiApplication::palette();
    switch (which) {
    case SysColor::Highlight: return FromQColor(p.color(QPalette::Active, QPalette::Highlight));
    case SysColor::HighlightText: return FromQColor(p.color(QPalette::Active, QPalette::HighlightedText));
    case SysColor::Window: return FromQColor(p.color(QPalette::Base));
    case SysColor::WindowText: return FromQColor(p.color(QPalette::Text));
    case SysColor::ButtonFace: return FromQColor(p.color(QPalette::Button));
    case SysColor::ButtonShadow: return FromQColor(p.color(QPalette::Dark));
    }
    return 0;
}

QIcon ButtonIcon(const char* glyph, unsigned rgb)
{
    QPixmap pixmap(26, 26);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Here red is the high byte, the reverse of Colorref: 0xFF0000 is red, but as a Colorref it
    // would be blue.
    const QColor base{QRgb(rgb)};
    QPainterPath frame;
    frame.addRoundedRect(QRectF(1, 1, 24, 24), 5, 5);
    p.fillPath(frame, base);
    p.setPen(base.darker(150));
    p.drawPath(frame);
    if (glyph != nullptr) {
        const QString text = ToScreen(glyph);
        QFont f = FixedSystemFont();
        f.setBold(true);
        // The size counts UTF-16 units after conversion, so one double-byte cp932 character has
        // length 1 and is drawn at 16 pixels; longer text gets a smaller font to fit the square.
        f.setPixelSize(text.size() >= 3 ? 9 : text.size() == 2 ? 11 : 16);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 26, 26), Qt::AlignCenter, text);
    }
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

}  // namespace miruka::platform
