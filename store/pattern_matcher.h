#pragma once
// Where a pattern first occurs in one line of Shift-JIS text.
#include <cstddef>
#include <memory>

namespace miruka {

struct MatchResult {
    int byteColumn = 0;
    int charColumn = 0;
    int byteLength = 0;
    int charLength = 0;
};

// A pattern compiled once for the lines of a whole search; each Match answers what
// MatchPattern answers for the same text and pattern.
class CompiledPattern {
public:
    explicit CompiledPattern(const char* pattern);
    ~CompiledPattern();
    CompiledPattern(CompiledPattern&&) noexcept;
    CompiledPattern& operator=(CompiledPattern&&) noexcept;

    // 1 and the result when the pattern occurs in the NUL-terminated text, 0 when not.
    int Match(const char* text, MatchResult* result) const;
    // The same for a text whose terminating NUL is at text[length].
    int Match(const char* text, size_t length, MatchResult* result) const;

    struct Program;

private:
    std::unique_ptr<Program> program_;
};

// 1 and the result when the pattern occurs in the text, 0 when it does not.
int MatchPattern(const char* text, const char* pattern, MatchResult* result);

}  // namespace miruka
