/*
 * Works out how stored search texts become a list and how a new text enters it, without touching
 * the registry itself. HistoryAtSetUp() builds the list and ConfirmIntoHistory() updates it in
 * place, both matching through FindInHistory(), which ignores case. AddToStoredHistory() works on
 * the stored entries instead, matches exact bytes and returns the writes for the caller to carry
 * out.
 */
#include "dialogs/text/search_history.h"

#include <cstdio>

#include "store/text_utils.h"

namespace miruka {

// A const array at namespace scope is normally local to its unit; the extern declaration in the
// header gives it external linkage.
const char kSearchHistoryKey[] = "Software\\TORI\\MIRUKA\\TSearchStrDlg";

namespace {

const char kFailed[] = "Failed!";

}  // namespace

std::string HistoryEntryName(const std::string& caption, int n)
{
    char number[8];
    std::snprintf(number, sizeof number, "%02d", n);
    return caption + "Str" + number;
}

std::string HistorySelectionName(const std::string& caption) { return caption + "SetSelNum"; }

int FindInHistory(const std::vector<std::string>& list, const std::string& text)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (SameTextIgnoringCase(list[i], text)) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> HistoryAtSetUp(const std::vector<std::optional<std::string>>& stored,
                                        const std::string& startText)
{
    std::vector<std::string> list;
    for (int n = 0; n < kHistoryEntries; ++n) {
        const std::string entry = n < static_cast<int>(stored.size()) && stored[static_cast<size_t>(n)]
                                      ? *stored[static_cast<size_t>(n)] : std::string(kFailed);
        // A gap hides what follows it: the entries "a", none, "c" with the start text "b" give the
        // list "b", "a".
        if (entry == kFailed) {
            if (!startText.empty() && FindInHistory(list, startText) < 0) list.insert(list.begin(), startText);
            break;
        }
        list.push_back(entry);
    }
    return list;
}

int ConfirmIntoHistory(std::vector<std::string>& list, const std::string& text)
{
    // A match keeps the spelling already listed: "ABC" stays when "abc" is confirmed.
    int position = FindInHistory(list, text);
    if (position < 0) {
        list.insert(list.begin(), text);
        position = 0;
    }
    while (static_cast<int>(list.size()) > kHistoryEntries) list.pop_back();
    return position;
}

HistoryAddition AddToStoredHistory(const std::vector<std::optional<std::string>>& stored, const std::string& text)
{
    HistoryAddition added;
    for (int n = 0; n < kHistoryEntries; ++n) {
        const std::optional<std::string>* entry = n < static_cast<int>(stored.size()) ? &stored[static_cast<size_t>(n)] : nullptr;
        if (entry != nullptr && entry->has_value() && **entry == text) {
            added.selected = n;
            return added;
        }
        if (entry == nullptr || !entry->has_value()) {
            added.writes.emplace_back(n, text);
            added.selected = n;
            return added;
        }
    }
    // Reached only when all ten entries hold a value, so each dereference finds one. Entry 9 takes
    // the old entry 8, and so on down to entry 1, which takes the old entry 0.
    for (int n = kHistoryEntries - 1; n > 0; --n) added.writes.emplace_back(n, *stored[static_cast<size_t>(n - 1)]);
    added.writes.emplace_back(0, text);
    added.selected = 0;
    return added;
}

}  // namespace miruka
