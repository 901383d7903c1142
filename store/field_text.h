#pragma once
// Texts taken from a Shift-JIS log line and put into the fixed fields of a record.
// Widths are byte counts; a cut keeps whole double-byte characters unless its comment
// says otherwise.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace miruka {

struct ParseLine;

// n bytes from 1-based column `column`; fewer where the line ends, none past its end.
// A double-byte character of the line that the window's end would split is left out.
std::string Columns(const char* line, int column, int n);

// The text before its first CR.
std::string CutAtCr(std::string text);

// The text before its first CR or LF: a piece handed out without CR keeps no line end.
std::string CutAtLineEnd(std::string text);

// At most n bytes of the text, never ending inside a double-byte character; a first
// byte left alone at the text's end is dropped too.
std::string Cut(std::string text, int n);
// The length of Cut(text, n) for the text up to its first NUL.
std::size_t CutLength(const char* text, int n);

// Trailing blanks removed, full-width ones as well.
std::string Trimmed(std::string text);

// Trailing ASCII blanks removed; a full-width blank stays.
std::string TrimmedRight(std::string text);

// Every blank turned into '0', as dates and times are kept: "97/ 5/ 3" -> "97/05/03".
std::string ZeroFilled(std::string text);
std::string TodayZeroFilled();

// "%9.9s" of a number text: right-aligned in nine bytes; a longer text keeps its first
// nine bytes, even where the ninth is the first half of a double-byte character.
std::string Right9(const std::string& text);

// Right-aligned in nine bytes; a longer text is cut before the first double-byte
// character that would not fit.
std::string Right9WholeChars(const std::string& text);

// The text with each backspace taking back the byte before it.
std::string BackspacesApplied(const char* text);

// Copies a text into a record field, at most maxBytes of it and never more than the
// field holds; a text that does not fit is cut at a character boundary.
template <std::size_t N>
void Put(char (&field)[N], const std::string& text, int maxBytes = static_cast<int>(N) - 1)
{
    const std::size_t length = CutLength(text.c_str(), maxBytes < static_cast<int>(N) - 1 ? maxBytes : static_cast<int>(N) - 1);
    std::memmove(field, text.c_str(), length);
    field[length] = '\0';
}

// The forum table keeps 15 bytes of a code and 51 of a name; both are cut here so that
// no half character is stored.
//
// Files the record being built under the forum; where no record is being built the
// forum is not registered either.
void SetForum(ParseLine& p, const std::string& code, const std::string& name, int32_t number);

// Registers the forum whether or not a record is being built, and files the record
// under it when there is one.
void RegisterAndSetForum(ParseLine& p, const std::string& code, const std::string& name, int32_t number);

}  // namespace miruka
