// The search-text builder: rewrites what the user typed into a pattern for
// MatchPattern that finds letters, digits, hyphens and half-width katakana in their
// half-width and full-width forms alike.
//
// There is no fixed size limit: the pattern is built in a std::string, so a search
// text of any length is converted, never refused. Every byte grows to at most 8 bytes,
// so a search text of 255 bytes gives a pattern of at most 2040 bytes.
//
// A voiced or semi-voiced mark after a character that has no such form (a letter,
// "ﾟ" after ｶ, a mark after a mark) stays a literal after that character's usual
// pattern, so the text still finds itself: ｶﾟ becomes [ｶカ]ﾟ and aﾞ [aAＡａ]ﾞ.
#include <string>
#include <vector>

#include "store/text_utils.h"

namespace miruka {

namespace {

enum class Cls : unsigned char {
    Copy,        // literals, class members, double-byte characters, brackets
    LineEnd,     // "$"
    Hyphen,      // "-" or "ｰ"
    Digit,
    Letter,
    Kana,
    Voiced,      // kana followed by "ﾞ"
    SemiVoiced,  // kana followed by "ﾟ"
    Dropped,     // the mark of a voiced or semi-voiced pair
};

constexpr unsigned char kProlonged = 0xB0;
constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;

// Trail bytes (after 0x83) of the full-width katakana for the half-width katakana
// 0xA6 ... 0xDD; 0xB0 (the prolonged sound mark) belongs to the hyphen class.
constexpr unsigned char kFullKanaTrail[0xDE - 0xA6] = {
    0x92,                                            // ｦ ヲ
    0x40, 0x42, 0x44, 0x46, 0x48, 0x83, 0x85, 0x87,  // ｧｨｩｪｫｬｭｮ ァィゥェォャュョ
    0x62,                                            // ｯ ッ
    0x00,                                            // ｰ
    0x41, 0x43, 0x45, 0x47, 0x49,                    // ｱｲｳｴｵ
    0x4A, 0x4C, 0x4E, 0x50, 0x52,                    // ｶｷｸｹｺ
    0x54, 0x56, 0x58, 0x5A, 0x5C,                    // ｻｼｽｾｿ
    0x5E, 0x60, 0x63, 0x65, 0x67,                    // ﾀﾁﾂﾃﾄ
    0x69, 0x6A, 0x6B, 0x6C, 0x6D,                    // ﾅﾆﾇﾈﾉ
    0x6E, 0x71, 0x74, 0x77, 0x7A,                    // ﾊﾋﾌﾍﾎ
    0x7D, 0x7E, 0x80, 0x81, 0x82,                    // ﾏﾐﾑﾒﾓ
    0x84, 0x86, 0x88,                                // ﾔﾕﾖ
    0x89, 0x8A, 0x8B, 0x8C, 0x8D,                    // ﾗﾘﾙﾚﾛ
    0x8F, 0x93,                                      // ﾜﾝ
};

constexpr unsigned char kVu = 0x94;   // ヴ after 0x83

bool IsKana(unsigned char c) { return (c >= 0xA6 && c <= 0xAF) || (c >= 0xB1 && c <= 0xDD); }
bool IsAlpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHalfRow(unsigned char c, unsigned char first, unsigned char last) { return c >= first && c <= last; }

// Trail byte of the voiced full-width form, or 0 when the kana has none.
unsigned char VoicedTrail(unsigned char c)
{
    if (c == 0xB3) return kVu;                                   // ｳ
    if (IsHalfRow(c, 0xB6, 0xC1) || IsHalfRow(c, 0xC2, 0xC4) ||  // ｶ-ﾁ, ﾂ-ﾄ
        IsHalfRow(c, 0xCA, 0xCE))                                // ﾊ-ﾎ
        return kFullKanaTrail[c - 0xA6] + 1;
    return 0;
}

// Trail byte of the semi-voiced full-width form, or 0 when the kana has none.
unsigned char SemiVoicedTrail(unsigned char c)
{
    return IsHalfRow(c, 0xCA, 0xCE) ? kFullKanaTrail[c - 0xA6] + 2 : 0;   // ﾊ-ﾎ
}

void AppendKanaClass(std::string& out, unsigned char c)
{
    switch (c) {
    case 0xA6: out += "[ｦヲ]"; return;
    case 0xAF: out += "[ｯッ]"; return;
    case 0xD0: out += "[ﾐミ]"; return;
    case 0xD4: out += "[ﾔヤ]"; return;
    case 0xD5: out += "[ﾕユ]"; return;
    case 0xDC: out += "[ﾜワ]"; return;
    case 0xDD: out += "[ﾝン]"; return;
    default: break;
    }
    out += '[';
    out += static_cast<char>(c);
    out += '\x83';
    out += static_cast<char>(kFullKanaTrail[c - 0xA6]);
    out += ']';
}

// "(" half-width kana and mark "|" full-width form ")".
void AppendPair(std::string& out, unsigned char c, unsigned char mark, unsigned char trail)
{
    out += '(';
    out += static_cast<char>(c);
    out += static_cast<char>(mark);
    out += '|';
    out += '\x83';
    out += static_cast<char>(trail);
    out += ')';
}

}  // namespace

int KanaPattern(std::string& text)
{
    const size_t n = text.size();
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    std::vector<Cls> cls(n, Cls::Copy);

    bool inClass = false;
    // A backslash escapes the one character after it. Letters and digits that follow
    // an escaped letter or digit (the digits of "\x41", "\J82A0") stay as they are
    // too, but "$", "[", "]" and "\" after them are operators again, as the matcher
    // reads them.
    bool escape = false;
    bool escapedRun = false;
    size_t previous = n;   // start of the character before the current one; n: none
    for (size_t i = 0; i < n;) {
        const unsigned char c = byte(i);
        const size_t start = i;
        const bool escaped = escape;
        const bool continued = escapedRun;
        escape = false;
        escapedRun = false;
        if (IsLeadByte(c)) {
            i += i + 1 < n ? 2 : 1;
            previous = start;
            continue;
        }
        if (IsKana(c)) {
            // Directly after a backslash the matcher reads a kana as itself; a class
            // written there would turn its "[" into a literal.
            if (!inClass && !escaped) cls[i] = Cls::Kana;
        } else if (IsAlpha(c) || IsDigit(c) || c == '-' || c == kProlonged) {
            if (escaped || continued) escapedRun = true;
            else if (!inClass) cls[i] = IsAlpha(c) ? Cls::Letter : IsDigit(c) ? Cls::Digit : Cls::Hyphen;
        } else if (c == '$') {
            if (!escaped) {
                cls[i] = Cls::LineEnd;
                inClass = false;
            }
        } else if (c == '[' || c == ']') {
            if (!escaped) inClass = c == '[';
        } else if (c == '\\') {
            escape = !escaped;
        } else if (c == kVoicedMark || c == kSemiVoicedMark) {
            // The mark joins the kana before it (from byte 1 on, so ｶﾞ at the start
            // pairs too) when that kana has the voiced or semi-voiced form.
            if (i > 0 && !inClass && previous < n && cls[previous] == Cls::Kana) {
                const unsigned char k = byte(previous);
                const bool voiced = c == kVoicedMark;
                if ((voiced ? VoicedTrail(k) : SemiVoicedTrail(k)) != 0) {
                    cls[previous] = voiced ? Cls::Voiced : Cls::SemiVoiced;
                    cls[i] = Cls::Dropped;
                }
            }
        }
        ++i;
        previous = start;
    }
    if (inClass) return 0;

    std::string out;
    out.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = byte(i);
        switch (cls[i]) {
        case Cls::Copy: out += static_cast<char>(c); break;
        case Cls::LineEnd: out += "\\r\\n"; break;
        case Cls::Hyphen: out += "[-ｰ－ー]"; break;
        case Cls::Digit:
            out += '[';
            out += static_cast<char>(c);
            out += '\x82';
            out += static_cast<char>(c + 0x1F);
            out += ']';
            break;
        case Cls::Letter: {
            const unsigned char upper = c & ~0x20;
            out += '[';
            out += static_cast<char>(upper | 0x20);
            out += static_cast<char>(upper);
            out += '\x82';
            out += static_cast<char>(upper + 0x1F);
            out += '\x82';
            out += static_cast<char>(upper + 0x40);
            out += ']';
            break;
        }
        case Cls::Kana: AppendKanaClass(out, c); break;
        case Cls::Voiced: AppendPair(out, c, kVoicedMark, VoicedTrail(c)); break;
        case Cls::SemiVoiced: AppendPair(out, c, kSemiVoicedMark, SemiVoicedTrail(c)); break;
        case Cls::Dropped: break;
        }
    }
    text = std::move(out);
    return 1;
}

}  // namespace miruka
