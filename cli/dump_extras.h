#pragma once
// The options of `miruka-cli dump` that order, filter and mark the loaded store, the
// columns they add, and the line format of dump shared with other commands.
#include <string>
#include <vector>

#include "store/article_base.h"

namespace miruka::cli {

struct StoreDumpOptions {
    int order = -1;                   // --order N; -1 keeps the load order
    bool tree = false;                // --tree: build the comment tree, add depth and ancestors
    bool hideNotices = false;         // --hide-notices
    bool selectId = false;            // --select-id ID
    std::string id;
    bool dedupe = false;              // --dedupe
    std::vector<std::string> narrow;  // --narrow TEXT, in the order given
    bool echo = false;                // --echo: add the command echo of each article
};

// Parses the value of --order; false for anything but 0–7, 9 and 10.
bool ParseOrder(const std::string& text, int& order);

// Applies the options to a loaded store in the order a title window would: duplicates,
// narrowing (each text against the shown articles), notices, ID selection, tree, sort.
// `files` are the loaded logs by file index; `searched` tells whether the load was a
// search. False with a message when an option cannot be applied.
bool ApplyStoreOptions(ArticleBase& base, const StoreDumpOptions& options, const std::vector<std::string>& files,
                       bool searched, std::string& error);

// The columns the options add: after the tab-separated header, and for the article at
// `position`; both empty or starting with a tab.
std::string ExtraColumnsHeader(const StoreDumpOptions& options);
std::string ExtraColumns(ArticleBase& base, int position, const StoreDumpOptions& options);

// The line format of dump (dump_command.cpp): the header line, one article's line (both
// ending in "\n"), and one escaped text field with its leading tab.
std::string DumpHeaderLine();
std::string DumpArticleLine(const ArticleBase& base, const Article& a);
void AppendDumpField(std::string& out, const char* text);

}  // namespace miruka::cli
