#pragma once
// Comparisons on one Shift-JIS log line. Every read stops at the line's NUL, so short
// lines are safe; columns are 1-based byte columns.
#include <cstring>
#include <initializer_list>

#include "store/text_utils.h"

namespace miruka {

inline bool StartsWith(const char* line, const char* prefix)
{
    for (; *prefix != '\0'; ++line, ++prefix)
        if (*line != *prefix) return false;
    return true;
}

inline char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A prefix compared without regard to the case of ASCII letters.
inline bool StartsWithNoCase(const char* line, const char* prefix)
{
    for (; *prefix != '\0'; ++line, ++prefix)
        if (*line == '\0' || AsciiUpper(*line) != AsciiUpper(*prefix)) return false;
    return true;
}

// The first place where `needle` occurs on a character boundary (a trail byte never
// starts a match), or null.
inline const char* FindText(const char* line, const char* needle)
{
    if (*needle == '\0') return line;
    for (const char* s = std::strstr(line, needle); s != nullptr; s = std::strstr(s + 1, needle))
        if (StartsCharacter(line, s)) return s;
    return nullptr;
}

inline char* FindText(char* line, const char* needle)
{
    return const_cast<char*>(FindText(static_cast<const char*>(line), needle));
}

inline bool Contains(const char* line, const char* needle)
{
    return FindText(line, needle) != nullptr;
}

inline bool StartsWithAny(const char* line, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes)
        if (StartsWith(line, p)) return true;
    return false;
}

inline bool StartsWithAnyNoCase(const char* line, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes)
        if (StartsWithNoCase(line, p)) return true;
    return false;
}

inline bool ContainsAny(const char* line, std::initializer_list<const char*> needles)
{
    for (const char* n : needles)
        if (Contains(line, n)) return true;
    return false;
}

// Byte k (1-based) of a line of `length` bytes; 0 past its end.
inline unsigned char ByteAt(const char* line, int length, int k)
{
    return (k >= 1 && k <= length) ? static_cast<unsigned char>(line[k - 1]) : 0;
}

inline bool IsDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The line from 1-based column `column` on, or the empty text past its end.
inline const char* FromColumn(const char* line, int column)
{
    const std::size_t length = std::strlen(line);
    if (column < 1) column = 1;
    return static_cast<std::size_t>(column - 1) < length ? line + column - 1 : line + length;
}

}  // namespace miruka
