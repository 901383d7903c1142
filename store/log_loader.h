#pragma once
// Cutting a log into articles.
#include <cstdint>
#include <string>

#include "store/parse_line.h"

namespace miruka {

class ArticleBase;

// The kind of article that the line starts, or 0.
int DetectStart(ParseLine& p);
// The same answer from every detector in turn, without passing by the lines that no
// detector can take.
int RunStartDetectors(ParseLine& p);

// The rules of any kind, or null.
const KindRules* RulesFor(int32_t kind);

// What the reading loop asks about lines: which kind a line starts and the tests and
// recognisers of each kind. LoadLog uses the services' rules (DetectStart, RulesFor);
// the loop's own tests hand it small rule sets of their own.
struct ParserRules {
    int (*detectStart)(ParseLine&);
    const KindRules* (*rulesFor)(int32_t kind);
    // What detectStart answers at once from a line's bytes alone (null: nothing): true
    // when it answers 0 for the line in every state that startsNothingHolds accepts.
    // The line reader asks it of every line ahead of the loop.
    bool (*startsNothing)(const char* text, int length) = nullptr;
    bool (*startsNothingHolds)(const ParserContext& ctx) = nullptr;
};

const ParserRules& ServiceRules();

// ArticleBase::LoadLog with the given rules.
int LoadLogWithRules(ArticleBase& base, const std::string& fileName, int fileIndex, int startCount,
                     const std::string& searchText, const ParserRules& rules);

}  // namespace miruka
