#pragma once
// Texts taken from a Shift-JIS log line and put into the fixed fields of a record.
// Widths are byte counts; a cut keeps whole double-byte characters unless its comment
// says otherwise.
//
// The recognisers work on pieces: views of the bytes of a line or a field, cut by the
// rules below without copying, and put into a record's field by the Put family. A
// piece holds no NUL (lines end at their first NUL). The std::string forms further
// down give the same texts as copies.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace miruka {

struct ParseLine;

namespace piece {

// n bytes from 1-based column `column`; fewer where the line ends, none past its end.
// A double-byte character of the line that the window's end would split is left out.
std::string_view Columns(std::string_view line, int column, int n);
std::string_view Columns(const char* line, int column, int n);

// The line from 1-based column `column` on, empty past its end.
std::string_view FromColumn(std::string_view line, int column);

// The text before its first CR.
std::string_view CutAtCr(std::string_view text);
std::string_view CutAtCr(const char* text);

// The text before its first CR or LF: a piece handed out without CR keeps no line end.
std::string_view CutAtLineEnd(std::string_view text);
std::string_view CutAtLineEnd(const char* text);

// The length of Cut(text, n).
std::size_t CutLength(std::string_view text, int n);

// At most n bytes of the text, never ending inside a double-byte character; a first
// byte left alone at the text's end is dropped too.
inline std::string_view Cut(std::string_view text, int n) { return text.substr(0, CutLength(text, n)); }

// Whether the text starts with the prefix.
inline bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The place of the first `needle` on a character boundary of the text (a second byte
// never starts a match), or npos.
std::size_t Find(std::string_view text, std::string_view needle);

// Trailing blanks removed, full-width ones as well.
std::string_view Trimmed(std::string_view text);

// Trailing ASCII blanks removed; a full-width blank stays.
std::string_view TrimmedRight(std::string_view text);

}  // namespace piece

// A text put together from pieces in a fixed buffer of N bytes. What would go beyond
// N bytes is dropped: a field that keeps at most N bytes of the whole text gets the
// same bytes from it, since a cut looks only at the bytes it keeps.
template <std::size_t N>
class ShortText {
public:
    ShortText() = default;
    explicit ShortText(std::string_view text) { Append(text); }

    ShortText& Append(std::string_view text)
    {
        const std::size_t n = text.size() < N - size_ ? text.size() : N - size_;
        if (n == 0) return *this;   // an empty piece may have no bytes at all
        std::memcpy(bytes_ + size_, text.data(), n);
        size_ += n;
        return *this;
    }
    ShortText& Append(char c) { return Append(std::string_view(&c, 1)); }
    // Blanks up to `width` bytes, as "%-*s" pads.
    ShortText& PadTo(std::size_t width)
    {
        while (size_ < width && size_ < N) bytes_[size_++] = ' ';
        return *this;
    }
    std::string_view View() const { return std::string_view(bytes_, size_); }
    operator std::string_view() const { return View(); }
    std::size_t Size() const { return size_; }

private:
    char bytes_[N];
    std::size_t size_ = 0;
};

// The length of Cut(text, n) for the text up to its first NUL.
std::size_t CutLength(const char* text, int n);

// Copies a text into a record field, at most maxBytes of it and never more than the
// field holds; a text that does not fit is cut at a character boundary.
template <std::size_t N>
void Put(char (&field)[N], std::string_view text, int maxBytes = static_cast<int>(N) - 1)
{
    const std::size_t length = piece::CutLength(text, maxBytes < static_cast<int>(N) - 1 ? maxBytes : static_cast<int>(N) - 1);
    if (length > 0) std::memmove(field, text.data(), length);   // an empty piece may have no bytes at all
    field[length] = '\0';
}

template <std::size_t N>
void Put(char (&field)[N], const char* text, int maxBytes = static_cast<int>(N) - 1)
{
    const std::size_t length = CutLength(text, maxBytes < static_cast<int>(N) - 1 ? maxBytes : static_cast<int>(N) - 1);
    std::memmove(field, text, length);
    field[length] = '\0';
}

// A std::string ends at its first NUL, as its C string does.
template <std::size_t N>
void Put(char (&field)[N], const std::string& text, int maxBytes = static_cast<int>(N) - 1)
{
    Put(field, text.c_str(), maxBytes);
}

// Every blank of the field turned into '0', as dates and times are kept.
void ZeroFill(char* field);

// Put, then blanks turned into '0': "97/ 5/ 3" -> "97/05/03". A blank is no first byte
// and neither is '0', so the cut is the one of the text before.
template <std::size_t N>
void PutZeroFilled(char (&field)[N], std::string_view text, int maxBytes = static_cast<int>(N) - 1)
{
    Put(field, text, maxBytes);
    ZeroFill(field);
}

// Today's date "YY/MM/DD" with its blanks turned into zeros.
ShortText<8> TodayZeroFilledText();

// Today's year, "/" and a month and day of the line: "YY/MM/DD".
ShortText<8> DateInThisYear(std::string_view monthAndDay);

// "%9.9s" of a number text: right-aligned in nine bytes; a longer text keeps its first
// nine bytes, even where the ninth is the first half of a double-byte character.
ShortText<9> Right9Text(std::string_view text);

// Right-aligned in nine bytes; a longer text is cut before the first double-byte
// character that would not fit.
ShortText<9> Right9WholeCharsText(std::string_view text);

// "%-40s  %s" of a subject and a name, as far as the 60 bytes of a title go (Put cuts
// the title to them).
ShortText<60> SubjectAndName(std::string_view subject, std::string_view name);

// The std::string forms of the rules above. A text that holds a NUL ends there for
// Columns, Cut and Trimmed.
std::string Columns(const char* line, int column, int n);
std::string CutAtCr(std::string text);
std::string CutAtLineEnd(std::string text);
std::string Cut(std::string text, int n);
std::string Trimmed(std::string text);
std::string TrimmedRight(std::string text);

// Every blank turned into '0', as dates and times are kept: "97/ 5/ 3" -> "97/05/03".
std::string ZeroFilled(std::string text);
std::string TodayZeroFilled();
std::string Right9(const std::string& text);
std::string Right9WholeChars(const std::string& text);

// The text with each backspace taking back the byte before it.
std::string BackspacesApplied(const char* text);

// The forum table keeps 15 bytes of a code and 51 of a name; both are cut here so that
// no half character is stored.
//
// Files the record being built under the forum; where no record is being built the
// forum is not registered either.
void SetForum(ParseLine& p, std::string_view code, std::string_view name, int32_t number);

// Registers the forum whether or not a record is being built, and files the record
// under it when there is one.
void RegisterAndSetForum(ParseLine& p, std::string_view code, std::string_view name, int32_t number);

}  // namespace miruka
