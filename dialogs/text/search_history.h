#pragma once
// The history of the history dialogs (the search texts, the quote mark): at most ten
// texts under the dialog's caption C in the "TSearchStrDlg" key, "<C>Str00" (the top
// of the list) to "<C>Str09", and "<C>SetSelNum", the list position last confirmed.
// The article window adds search texts to the same values.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace miruka {

constexpr int kHistoryEntries = 10;
constexpr int kHistoryEntryBytes = 40;     // a longer stored entry is not readable
constexpr int kLineTopperTextBytes = 99;   // what the edit part takes

extern const char kSearchHistoryKey[];     // "Software\TORI\MIRUKA\TSearchStrDlg"

std::string HistoryEntryName(const std::string& caption, int n);   // "<C>Str%02d"
std::string HistorySelectionName(const std::string& caption);      // "<C>SetSelNum"

// The list at set-up from the stored entries 00, 01, ... (none: the value could not be
// read). The list ends at the first entry that is unreadable or holds "Failed!"; there
// the start text, when not empty and not in the list yet, goes on top. After ten
// entries the start text is not added.
std::vector<std::string> HistoryAtSetUp(const std::vector<std::optional<std::string>>& stored,
                                        const std::string& startText);

// The position of `text` in the list, or -1.
int FindInHistory(const std::vector<std::string>& list, const std::string& text);

// A confirmed text: found, the list keeps its order; otherwise it goes on top. The list
// is cut to ten entries. Returns the text's position.
int ConfirmIntoHistory(std::vector<std::string>& list, const std::string& text);

// A text the article window hands to the search (a selected span), added to the stored
// entries 00 to 09 (none: missing or unreadable): the first entry equal to it is taken,
// else the first missing entry receives it, else every entry moves one down (09 is
// dropped) and it becomes entry 00. `writes` are the entries to store, `selected` the
// position to store as "<C>SetSelNum".
struct HistoryAddition {
    std::vector<std::pair<int, std::string>> writes;
    int selected = 0;
};
HistoryAddition AddToStoredHistory(const std::vector<std::optional<std::string>>& stored, const std::string& text);

}  // namespace miruka
