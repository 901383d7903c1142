#pragma once
// Small operations on Shift-JIS (cp932) byte strings and dates. Widths and
// columns are byte counts; destinations are caller-provided buffers large enough for
// the result (the source's length, or n + 1 bytes where a count is given).
#include <cstdint>
#include <string>

namespace miruka {

// Shift-JIS byte classes.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool IsHalfKana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }

// Two bytes as one number below 0x10000, the first in the high byte: the index of a line's
// first two bytes in a table of the pairs a test looks for.
inline unsigned BytePair(char first, char second)
{
    return static_cast<unsigned>(static_cast<unsigned char>(first)) << 8 | static_cast<unsigned char>(second);
}

// Whether `at` begins a character of the line that starts at `line`. A byte that
// cannot be a first byte always ends a character, so only the run of possible first
// bytes before `at` is looked at: they pair off from its start, and an odd run makes
// `at` the second byte of a character.
inline bool StartsCharacter(const char* line, const char* at)
{
    const char* p = at;
    while (p > line && IsLeadByte(static_cast<unsigned char>(p[-1]))) --p;
    return (at - p) % 2 == 0;
}

void ReplaceByte(char* dest, const char* replacement, const char* source, const char* target);
void ApplyBackspaces(char* dest, const char* source);
void DropTail(char* dest, const char* source, int n);
char* TrimBlanks(char* text);
void CopyColumns(char* dest, const char* source, int column, int n);
void ExpandTabs(char* dest, const char* source, int tabWidth);
char* CutAtWidth(char* text, int n);
// `text` kept to at most `bytes` bytes without splitting a double-byte character.
std::string CutWhole(const std::string& text, int bytes);
// Equal texts with ASCII letters compared without regard to case; a double-byte
// character matches only itself (its second byte may have the value of an ASCII
// letter: "ア" 83 41, "ヂ" 83 61).
bool SameTextIgnoringCase(const std::string& a, const std::string& b);

std::string Today();       // "YY/MM/DD" blank-padded: "97/ 5/ 3"
int TodayNumber();         // YYMMDD
int TodayYear();           // the year of Today with four digits
int Weekday();             // 0 = Monday … 6 = Sunday
// Tests fix the day that Today, TodayNumber and Weekday report; year 0 clears it.
void SetFixedToday(int year, int month, int day);

// "%2d" of 1-12 from the first three bytes ("Jan" ... "Dec", case ignored), so the rest
// of a date may follow them; 13 for anything else.
std::string MonthNumber(const char* abbreviation);
std::string NameFromTitle(const char* text);

// Rewrites a search text into a pattern that finds half-width and full-width forms
// alike. Returns 0 (text unchanged) when a "[" class is not closed.
int KanaPattern(std::string& text);

}  // namespace miruka
