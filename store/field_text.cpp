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
    char cutCode[16];
    char cutName[52];
    Put(cutCode, code);
    Put(cutName, name);
    return base.RegisterForum(cutCode, cutName, number);
}

// The first byte of a double-byte character whose second byte is not there, at the end
// of the first `length` bytes. The byte after one that cannot be a first byte (a
// single-byte character or a second byte) always begins a character, so only the run of
// possible first bytes at the end is looked at: they pair off from its start, and an odd
// run leaves its last byte alone.
bool EndsInLoneLeadByte(const char* text, std::size_t length)
{
    std::size_t run = 0;
    while (run < length && IsLeadByte(static_cast<unsigned char>(text[length - 1 - run]))) ++run;
    return run % 2 == 1;
}

}  // namespace

std::string Columns(const char* line, int column, int n)
{
    if (n <= 0) return std::string();
    const std::size_t from = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
    const std::size_t end = strnlen(line, from + static_cast<std::size_t>(n));
    if (end <= from) return std::string();
    // A window that ends inside a double-byte character of the line leaves that
    // character out; the characters are counted from the line's first byte.
    const std::size_t count = end - from - (EndsInLoneLeadByte(line, end) ? 1 : 0);
    return std::string(line + from, count);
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
    // The text ends at its first NUL or at n bytes, whichever comes first, and then
    // before a double-byte character cut in two there: one whose second byte lies
    // beyond n, or a first byte left alone at the text's end (a text cut before).
    const std::size_t end = strnlen(s, n > 0 ? static_cast<std::size_t>(n) : 0);
    return EndsInLoneLeadByte(s, end) ? end - 1 : end;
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
