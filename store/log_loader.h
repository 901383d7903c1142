#pragma once
// Cutting a log into articles.
#include <string>

#include "store/parse_line.h"

namespace miruka {

class ArticleBase;

// The kind of article that the line starts, or 0.
int DetectStart(ParseLine& p);

// The rules of any kind, or null.
const KindRules* RulesFor(int32_t kind);

}  // namespace miruka
