#include "store/field_text.h"

#include <algorithm>
#include <utility>

#include "store/article_base.h"
#include "store/parse_line.h"
#include "store/text_utils.h"

namespace miruka {
namespace {

// The text up to its first NUL, for the C string operations that work in place.
std::string UpToNul(std::string text)
{
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string RightAligned9(const std::string& kept) { return std::string(9 - kept.size(), ' ') + kept; }

int RegisterCutForum(ArticleBase& base, const std::string& code, const std::string& name, int32_t number)
{
    return base.RegisterForum(Cut(code, 15).c_str(), Cut(name, 51).c_str(), number);
}

// The first byte of a double-byte character whose second byte is not there.
bool EndsInLoneLeadByte(const char* text, std::size_t length)
{
    std::size_t i = 0;
    while (i < length) {
        if (IsLeadByte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 == length) return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace

std::string Columns(const char* line, int column, int n)
{
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    CopyColumns(out.data(), line, column, n);
    out = UpToNul(std::move(out));
    // A window that ends inside a double-byte character of the line leaves that
    // character out; the characters are counted from the line's first byte.
    if (!out.empty()) {
        const std::size_t end = static_cast<std::size_t>(column > 1 ? column - 1 : 0) + out.size();
        if (EndsInLoneLeadByte(line, end)) out.pop_back();
    }
    return out;
}

std::string CutAtCr(std::string text)
{
    const std::size_t cr = text.find('\r');
    if (cr != std::string::npos) text.resize(cr);
    return text;
}

std::string CutAtLineEnd(std::string text)
{
    const auto end = std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
    text.erase(end, text.end());
    return text;
}

std::size_t CutLength(const char* s, int n)
{
    // One walk over whole characters from the start, as CutAtWidth walks: the text
    // ends at its first NUL or after the last character that fits. A first byte left
    // alone at the end (a text that was cut before) goes as well.
    const std::size_t limit = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::size_t end = 0;
    bool loneLeadByte = false;
    while (s[end] != '\0') {
        const bool lead = IsLeadByte(static_cast<unsigned char>(s[end]));
        const std::size_t length = lead && s[end + 1] != '\0' ? 2 : 1;
        if (end + length > limit) break;
        loneLeadByte = lead && length == 1;
        end += length;
    }
    return loneLeadByte ? end - 1 : end;
}

std::string Cut(std::string text, int n)
{
    text.resize(CutLength(text.c_str(), n));
    return text;
}

std::string Trimmed(std::string text)
{
    TrimBlanks(text.data());
    return UpToNul(std::move(text));
}

std::string TrimmedRight(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string ZeroFilled(std::string text)
{
    std::replace(text.begin(), text.end(), ' ', '0');
    return text;
}

std::string TodayZeroFilled() { return ZeroFilled(Today()); }

std::string Right9(const std::string& text) { return RightAligned9(std::string(text.c_str(), strnlen(text.c_str(), 9))); }

std::string Right9WholeChars(const std::string& text) { return RightAligned9(Cut(text, 9)); }

std::string BackspacesApplied(const char* text)
{
    std::string out(std::strlen(text) + 1, '\0');
    ApplyBackspaces(out.data(), text);
    return UpToNul(std::move(out));
}

void SetForum(ParseLine& p, const std::string& code, const std::string& name, int32_t number)
{
    if (p.article == nullptr) return;
    p.article->forumIndex = RegisterCutForum(p.base, code, name, number);
}

void RegisterAndSetForum(ParseLine& p, const std::string& code, const std::string& name, int32_t number)
{
    const int index = RegisterCutForum(p.base, code, name, number);
    if (p.article != nullptr) p.article->forumIndex = index;
}

}  // namespace miruka
