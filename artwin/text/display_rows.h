#pragma once
// The display rows of an article window: one article of a log read from its byte range,
// tabs expanded, long lines wrapped at 80 bytes, service noise and encoded blocks left
// out (an omission row in their place), a heading row for the kinds that have one, at
// most 999 rows, and the rows into which the article's two search hits fall. No window
// is needed to build them; the article window and `miruka-cli rows` call the same code.
#include <string>
#include <vector>

#include "store/article.h"

namespace miruka {

constexpr int kMaxDisplayRows = 999;
constexpr int kRowFlagBytes = 1001;
constexpr int kRowBytes = 80;

extern const char kOmissionRow[];   // "    <<<  表示省略  >>>"
extern const char kOverflowRow[];   // "    <<<   表示行数Over   >>>"

// Where a search hit of the article is drawn: its row, and the byte column and length
// in that row's log line (the column one further when the line was wrapped).
struct HitRow {
    int row = 0;         // 0 when the article has no such hit
    int column = 0;
    int length = 0;
};

struct DisplayRows {
    std::vector<std::string> rows;   // without line ends, at most 80 bytes of a log line each
    std::vector<char> flags;         // 'N' not selected, 'Y' selected
    HitRow hits[2];                  // [0] the last hit, [1] the hit before it
    int Count() const { return static_cast<int>(rows.size()); }
};

// What a load takes besides the article record.
struct RowSettings {
    int tabWidth = 8;            // setting Tab
    std::string forumName;       // name of the article's forum entry (heading of kinds 12, 13, >50)
};

// Macro category of an article kind; kinds of 60 and above keep `current`.
int MacroCategoryOfKind(int kind, int current);

// The heading row of the article, or empty for the kinds without one.
std::string HeadingRow(const Article& a, const std::string& forumName);

// Reads the article's byte range from `fileName` and builds its rows. False when the
// file cannot be opened or read, or no longer holds the article's whole range (it was
// shortened or replaced since it was loaded); `rows` is then empty.
bool LoadDisplayRows(const std::string& fileName, const Article& a, const RowSettings& settings, DisplayRows& rows);

}  // namespace miruka
