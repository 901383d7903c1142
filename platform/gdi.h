#pragma once
// Colours and fonts as the settings store them: COLORREF (red in the low byte, then
// green, then blue) and the 60-byte LOGFONTA record, with their Qt forms. Also the
// fixed-pitch CJK font that stands for the stock fixed-pitch system font, line
// heights, the screen size and the system colours.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QColor;
class QFont;
class QIcon;

namespace miruka::platform {

using Colorref = uint32_t;

constexpr Colorref Rgb(int r, int g, int b) { return uint32_t(r & 255) | (uint32_t(g & 255) << 8) | (uint32_t(b & 255) << 16); }

#pragma pack(push, 1)
struct LogFontA {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[32];     // cp932, NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(LogFontA) == 60, "LOGFONTA is 60 bytes");
static_assert(offsetof(LogFontA, lfFaceName) == 28);

constexpr uint8_t kShiftJisCharset = 128;
constexpr uint8_t kFixedPitch = 1;

QColor ToQColor(Colorref c);
Colorref FromQColor(const QColor& c);

// A negative height is the character height in pixels, a positive one the cell height.
QFont ToQFont(const LogFontA& f);
LogFontA FromQFont(const QFont& font);
std::string FaceName(const LogFontA& f);   // cp932

// The fixed-pitch CJK font in which a full-width character is two half-width cells.
QFont FixedSystemFont();
// Height plus external leading of a font: the title line height without a title font.
int LineHeight(const QFont& font);

// Primary screen in pixels.
int ScreenWidth();
int ScreenHeight();

// Where a screen lies on the desktop, in pixels.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};
// Every screen, the primary one first; empty when there is none.
std::vector<ScreenArea> ScreenAreas();

enum class SysColor { Highlight, HighlightText, Window, WindowText, ButtonFace, ButtonShadow };
Colorref SystemColor(SysColor which);

// A toolbar button's 26-pixel icon drawn in code: a rounded square of `rgb` (0xRRGGBB)
// with a short cp932 glyph in white; no glyph leaves the square empty.
QIcon ButtonIcon(const char* glyph, unsigned rgb);

}  // namespace miruka::platform
