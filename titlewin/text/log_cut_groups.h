#pragma once
// The groups of a log-cut definition line and their selection in the store, through
// the store's GroupForLogCut.
#include <vector>

#include "store/article_base.h"
#include "titlewin/text/log_cut_definition.h"

namespace miruka {

// The group values of `line` among the first `total` articles, each once, in the order
// they first appear: {0} for a line without a "$" field (its one group may be empty),
// none for a line whose key selects no forum entry.
// Value 0 of a split line (no date, or a number below 1) names no group: GroupForLogCut
// takes group 0 as "collect", so such articles stay where they are.
std::vector<int> LogCutGroups(ArticleBase& store, int total, const LogCutLine& line);

// Selects the articles of one group: the next mark numbers 1, 2, … and state 6.
// Returns how many were selected.
int SelectLogCutGroup(ArticleBase& store, int total, const LogCutLine& line, int group);

// A selected group that is not deleted: its articles unmarked and shown again.
void ReleaseLogCutGroup(ArticleBase& store, int total);

// A selected group that is deleted: its articles unmarked and marked deleted (state 9).
// Returns how many.
int DeleteLogCutGroup(ArticleBase& store, int total);

}  // namespace miruka
