#include "store/field_text.h"

#include <algorithm>
#include <utility>

#include "store/article_base.h"
#include "store/line_text.h"
#include "store/parse_line.h"
#include "store/text_utils.h"

namespace miruka {
namespace {

// The first byte of a double-byte character whose second byte is not there, at the end
// of the first `length` bytes.
bool EndsInLoneLeadByte(const char* text, std::size_t length) { return !StartsCharacter(text, text + length); }

// The text up to its first NUL.
std::string_view UpToNul(std::string_view text)
{
    const void* nul = std::memchr(text.data(), '\0', text.size());
    return nul == nullptr ? text : text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
}

ShortText<9> RightAligned9(std::string_view kept)
{
    ShortText<9> out;
    out.PadTo(9 - kept.size());
    out.Append(kept);
    return out;
}

bool IsFullWidthBlankAt(std::string_view text, std::size_t i)
{
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0x81 && text[i + 1] == '@';
}

int RegisterCutForum(ArticleBase& base, std::string_view code, std::string_view name, int32_t number)
{
    char cutCode[16];
    char cutName[52];
    Put(cutCode, code);
    Put(cutName, name);
    return base.RegisterForum(cutCode, cutName, number);
}

}  // namespace

namespace piece {

std::string_view Columns(std::string_view line, int column, int n)
{
    if (n <= 0) return std::string_view();
    const std::size_t from = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
    const std::size_t end = std::min(line.size(), from + static_cast<std::size_t>(n));
    if (end <= from) return std::string_view();
    // A window that ends inside a double-byte character of the line leaves that
    // character out; the characters are counted from the line's first byte.
    const std::size_t count = end - from - (EndsInLoneLeadByte(line.data(), end) ? 1 : 0);
    return line.substr(from, count);
}

std::string_view Columns(const char* line, int column, int n)
{
    if (n <= 0) return std::string_view();
    const std::size_t from = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
    return Columns(std::string_view(line, strnlen(line, from + static_cast<std::size_t>(n))), column, n);
}

std::size_t Find(std::string_view text, std::string_view needle)
{
    if (needle.empty()) return 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1))
        if (StartsCharacter(text.data(), text.data() + at)) return at;
    return std::string_view::npos;
}

std::string_view FromColumn(std::string_view line, int column)
{
    const std::size_t from = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
    return from < line.size() ? line.substr(from) : std::string_view();
}

std::string_view CutAtCr(std::string_view text)
{
    const void* cr = text.empty() ? nullptr : std::memchr(text.data(), '\r', text.size());
    return cr == nullptr ? text : text.substr(0, static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()));
}

std::string_view CutAtCr(const char* text)
{
    std::size_t n = 0;
    while (text[n] != '\0' && text[n] != '\r') ++n;
    return std::string_view(text, n);
}

std::string_view CutAtLineEnd(std::string_view text)
{
    // The line end is looked for with memchr: a CR first, then an LF before it.
    const std::string_view beforeCr = CutAtCr(text);
    const void* lf = beforeCr.empty() ? nullptr : std::memchr(beforeCr.data(), '\n', beforeCr.size());
    return lf == nullptr ? beforeCr : text.substr(0, static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()));
}

std::string_view CutAtLineEnd(const char* text)
{
    std::size_t n = 0;
    while (text[n] != '\0' && text[n] != '\r' && text[n] != '\n') ++n;
    return std::string_view(text, n);
}

std::size_t CutLength(std::string_view text, int n)
{
    // The text ends at n bytes, and then before a double-byte character cut in two
    // there: one whose second byte lies beyond n, or a first byte left alone at the
    // text's end (a text cut before).
    const std::size_t end = std::min(text.size(), n > 0 ? static_cast<std::size_t>(n) : 0);
    return EndsInLoneLeadByte(text.data(), end) ? end - 1 : end;
}

std::string_view Trimmed(std::string_view text)
{
    // Trailing blanks, then trailing full-width blanks found by walking the characters
    // from the start (so that a second byte 0x81 before "@" is never taken for one),
    // then trailing blanks again. A character may reach into the blanks cut off first.
    std::size_t length = TrimmedRight(text).size();
    const bool endsInFullWidthBlank =
        length >= 2 && static_cast<unsigned char>(text[length - 2]) == 0x81 && text[length - 1] == '@';
    if (!endsInFullWidthBlank) return text.substr(0, length);   // the walk would keep it all
    std::size_t keep = 0;
    for (std::size_t i = 0; i < length;) {
        const std::size_t n = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (!(n == 2 && IsFullWidthBlankAt(text, i))) keep = i + n;
        i += n;
    }
    return TrimmedRight(text.substr(0, std::min(keep, length)));
}

std::string_view TrimmedRight(std::string_view text)
{
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == ' ') --length;
    return text.substr(0, length);
}

}  // namespace piece

std::size_t CutLength(const char* s, int n)
{
    const std::size_t end = strnlen(s, n > 0 ? static_cast<std::size_t>(n) : 0);
    return EndsInLoneLeadByte(s, end) ? end - 1 : end;
}

void ZeroFill(char* field)
{
    for (; *field != '\0'; ++field)
        if (*field == ' ') *field = '0';
}

ShortText<8> TodayZeroFilledText() { return ShortText<8>(ZeroFilled(Today())); }

ShortText<8> DateInThisYear(std::string_view monthAndDay)
{
    ShortText<8> date(TodayZeroFilledText().View().substr(0, 2));
    date.Append('/').Append(monthAndDay);
    return date;
}

ShortText<9> Right9Text(std::string_view text) { return RightAligned9(text.substr(0, 9)); }

ShortText<9> Right9WholeCharsText(std::string_view text) { return RightAligned9(piece::Cut(text, 9)); }

ShortText<60> SubjectAndName(std::string_view subject, std::string_view name)
{
    ShortText<60> title(subject);
    title.PadTo(40).Append("  ").Append(name);
    return title;
}

std::string Columns(const char* line, int column, int n) { return std::string(piece::Columns(line, column, n)); }

std::string CutAtCr(std::string text) { return std::string(piece::CutAtCr(text)); }

std::string CutAtLineEnd(std::string text) { return std::string(piece::CutAtLineEnd(text)); }

std::string Cut(std::string text, int n) { return std::string(piece::Cut(UpToNul(text), n)); }

std::string Trimmed(std::string text) { return std::string(piece::Trimmed(UpToNul(text))); }

std::string TrimmedRight(std::string text) { return std::string(piece::TrimmedRight(text)); }

std::string ZeroFilled(std::string text)
{
    std::replace(text.begin(), text.end(), ' ', '0');
    return text;
}

std::string TodayZeroFilled() { return std::string(TodayZeroFilledText().View()); }

std::string Right9(const std::string& text) { return std::string(Right9Text(UpToNul(text)).View()); }

std::string Right9WholeChars(const std::string& text) { return std::string(Right9WholeCharsText(UpToNul(text)).View()); }

std::string BackspacesApplied(const char* text)
{
    std::string out(std::strlen(text) + 1, '\0');
    ApplyBackspaces(out.data(), text);
    out.resize(std::strlen(out.c_str()));
    return out;
}

void SetForum(ParseLine& p, std::string_view code, std::string_view name, int32_t number)
{
    if (p.article == nullptr) return;
    p.article->forumIndex = RegisterCutForum(p.base, code, name, number);
}

void RegisterAndSetForum(ParseLine& p, std::string_view code, std::string_view name, int32_t number)
{
    const int index = RegisterCutForum(p.base, code, name, number);
    if (p.article != nullptr) p.article->forumIndex = index;
}

}  // namespace miruka
