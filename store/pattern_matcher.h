#pragma once
// Where a pattern first occurs in one line of Shift-JIS text.

namespace miruka {

struct MatchResult {
    int byteColumn = 0;
    int charColumn = 0;
    int byteLength = 0;
    int charLength = 0;
};

// 1 and the result when the pattern occurs in the text, 0 when it does not.
int MatchPattern(const char* text, const char* pattern, MatchResult* result);

}  // namespace miruka
