#pragma once
// What the reading loop hands to the start detectors, header tests and recognisers of
// a kind, and what they may ask of it in return.
#include <cstddef>
#include <cstdint>

#include "store/article.h"

namespace miruka {

class ArticleBase;
struct ParserContext;

constexpr int kJoinedLineBytes = 2 * 82;

// Answers of header test 1.
enum HeaderAnswer : int {
    kNotThisKind = 0,
    kHeaderLine = 1,
    kStartsAnother = 2,
    kStartsHere = 3,
    kDrop = 4,
    kContinuation = 5,
    kBody = 6,
};

struct ParseLine {
    ArticleBase& base;
    ParserContext& ctx;
    char* text;             // NUL-terminated, CR LF included; a joined line is longer than 82 bytes
    int length;
    int64_t offset;         // file offset of the line's first byte
    int lineNo;             // 1-based number of this line
    Article* article;       // record being built, or null when there is none

    // Requests back to the reading loop; the loop clears them before every call.
    bool keepStep1Undone = false;   // a step-1 recogniser: header step 1 stays undone
    bool notSearched = false;       // this line is not searched
    bool restartHere = false;       // the article restarts at this line (offset, firstLine)
    bool reopenPrevious = false;    // this line continues the article before
};

// The tests and recognisers of one kind. A null test answers 0; a null recogniser does
// nothing. Header tests 2 and 3 answer 1 on success, 0 otherwise.
struct KindRules {
    int32_t kind;
    void (*start)(ParseLine&);
    int (*headerTest1)(ParseLine&);
    void (*step1)(ParseLine&);
    int (*headerTest2)(ParseLine&);
    void (*step2)(ParseLine&);
    int (*headerTest3)(ParseLine&);
    void (*step3)(ParseLine&);
};

// The rules of `kind` in a service's table, or null when the table has none.
template <std::size_t N>
const KindRules* FindKindRules(const KindRules (&table)[N], int32_t kind)
{
    for (const KindRules& rules : table)
        if (rules.kind == kind) return &rules;
    return nullptr;
}

// The byte length of p.text. The loop's length is trusted while it still ends the text;
// a recogniser that shortened the text in place gets it counted again.
inline int TextLength(const ParseLine& p)
{
    if (p.length >= 0 && p.text[p.length] == '\0') return p.length;
    int n = 0;
    while (p.text[n] != '\0') ++n;
    return n;
}

// Ends the header: the next line is body text.
inline void EndHeader(ParserContext& ctx);

}  // namespace miruka

#include "store/parser_context.h"

namespace miruka {
inline void EndHeader(ParserContext& ctx)
{
    ctx.headerOpen = false;
    ctx.bodyOpen = true;
}
}  // namespace miruka
