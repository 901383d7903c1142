/*
 * Turns a directory and a pattern into sorted item texts and maintains the two histories, without
 * any user interface. SplitStartPath() yields a directory and a pattern, ListMatchingFiles() makes
 * records from such a pair, SortFileRecords() orders them and ListItems() turns them into texts;
 * ItemFileName() undoes the marking of that last step. Sorting is ascending, and a descending list
 * comes from reading the records backwards. The functions share no state: records and histories
 * belong to the caller.
 */
#include "dialogs/text/open_listing.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "store/file_facts.h"

namespace miruka {

namespace {

// If one text begins with the other, the shorter one comes first: "ab" sorts before "abc".
int CompareBytes(const std::string& a, const std::string& b)
{
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// 1 when a must come after b under `key`.
int CompareRecords(const OpenFileRecord& a, const OpenFileRecord& b, int key)
{
    int c = 0;
    switch (key) {
    case kSortByExtension:
        c = CompareBytes(a.extension, b.extension);
        if (c == 0) c = CompareBytes(a.name, b.name);
        break;
    case kSortByTime:
        c = a.timeKey < b.timeKey ? -1 : a.timeKey > b.timeKey ? 1 : 0;
        if (c == 0) c = CompareBytes(a.name, b.name);
        break;
    default:
        c = CompareBytes(a.name, b.name);
        if (c == 0) c = CompareBytes(a.extension, b.extension);
        break;
    }
    // An equal pair also yields 1, so this is not a strict ordering and cannot serve std::sort.
    return c >= 0 ? 1 : 0;
}

}  // namespace

int DateNumberOf(int64_t mtime)
{
    const time_t t = static_cast<time_t>(mtime);
    struct tm tm {};
    localtime_r(&t, &tm);
    // tm_year counts from 1900: 5 March 2024 gives 124 % 100 = 24 and so 240305.
    return (tm.tm_year % 100) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

OpenFileRecord RecordOf(const std::string& fileName, int64_t mtime)
{
    OpenFileRecord r;
    // Only the last dot splits: "a.tar.gz" becomes "a.tar" and ".gz", while ".gz" alone gets an
    // empty name.
    const size_t dot = fileName.rfind('.');
    r.name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    r.extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
    const time_t t = static_cast<time_t>(mtime);
    struct tm tm {};
    localtime_r(&t, &tm);
    // Years before 1980 are packed as year 0, which keeps the shifted value from going negative.
    const int64_t packedDate = (int64_t(std::max(tm.tm_year - 80, 0)) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday;
    const int64_t packedTime = (tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2);
    // The packed time stays below 50000, so it cannot carry into the date. 5 March 2024 packs to
    // 44 * 512 + 3 * 32 + 5 = 22629 and 12:30:10 to 25541, giving 2262925541, more than a signed
    // 32-bit integer holds. Seconds are halved, so two writes within the same two-second step have
    // equal keys.
    r.timeKey = packedDate * 100000 + packedTime;
    r.dateNumber = DateNumberOf(mtime);
    return r;
}

std::vector<OpenFileRecord> ListMatchingFiles(const std::string& directory, const std::string& pattern,
                                              size_t* longestName, bool* anyMatch)
{
    std::vector<OpenFileRecord> records;
    size_t longest = 0;
    bool matched = false;
    std::vector<std::string> names;
    VisibleNames(directory, names);
    const std::string base = WithSlash(directory);
    for (const std::string& name : names) {
        if (static_cast<int>(records.size()) >= kMaxListedFiles) break;
        if (!MatchesWildcard(pattern, name)) continue;
        const FileFacts facts = FactsOf(base + name);
        if (!facts.ordinary) continue;
        // Set before the size test, so a directory whose matches are all empty yields no records
        // but still reports a match.
        matched = true;
        if (facts.size == 0) continue;
        records.push_back(RecordOf(name, facts.writeTime));
        longest = std::max(longest, name.size());
    }
    if (longestName) *longestName = longest;
    if (anyMatch) *anyMatch = matched;
    return records;
}

void SortFileRecords(std::vector<OpenFileRecord>& records, int key)
{
    const int count = static_cast<int>(records.size());
    if (count < 2) return;
    // With two records the first gap below would be (2 - 1) / 2 = 0, and they would never be
    // compared.
    if (count == 2) {
        if (CompareRecords(records[0], records[1], key) == 1) std::swap(records[0], records[1]);
        return;
    }
    // Five records use the gaps 2 and 1. After a swap the earlier-sorting record is carried back
    // gap by gap until it meets one that belongs before it or reaches the front.
    for (int gap = (count - 1) / 2; gap > 0; gap /= 2) {
        for (int i = 0; i + gap <= count - 1; ++i) {
            for (int j = i;;) {
                if (CompareRecords(records[j], records[j + gap], key) != 1) break;
                std::swap(records[j], records[j + gap]);
                if (j < gap) break;
                j -= gap;
            }
        }
    }
}

std::vector<std::string> ListItems(const std::vector<OpenFileRecord>& records, bool ascending,
                                   bool markToday, int today)
{
    std::vector<std::string> items;
    items.reserve(records.size());
    for (size_t k = 0; k < records.size(); ++k) {
        const OpenFileRecord& r = records[ascending ? k : records.size() - 1 - k];
        std::string item;
        if (markToday) item += r.dateNumber == today ? '*' : ' ';
        item += r.name + r.extension;
        items.push_back(item);
    }
    return items;
}

std::string ItemFileName(const std::string& item, bool marked)
{
    // Just one character is dropped, so a blank that belongs to the file name survives: "* a.log"
    // gives " a.log". The flag must be the markToday value the items were built with.
    if (marked && !item.empty() && (item[0] == '*' || item[0] == ' ')) return item.substr(1);
    return item;
}

OpenStart SplitStartPath(const std::string& path, const std::string& currentDirectory)
{
    OpenStart start;
    start.path = path;
    if (path.empty() || path[0] != '/') start.path = WithSlash(currentDirectory) + path;
    start.directory = DirectoryOf(start.path);
    // The length of the directory is the cut position, so DirectoryOf() has to return a leading
    // part of the path.
    start.pattern = start.path.substr(start.directory.size());
    if (!HasWildcard(start.pattern)) {
        // Copied first, because WildcardOf() reworks the pattern in place.
        start.preselection = start.pattern;
        WildcardOf(start.pattern);
    }
    return start;
}

void AddPatternToHistory(std::vector<std::string>& history, const std::string& text)
{
    const bool known = std::any_of(history.begin(), history.end(),
                                   [&](const std::string& h) { return strcasecmp(h.c_str(), text.c_str()) == 0; });
    if (!known && text.find('*') != std::string::npos) history.insert(history.begin(), text);
    while (static_cast<int>(history.size()) > kHistoryShown) history.pop_back();
}

std::vector<std::string> PatternsToSave(const std::vector<std::string>& history, const std::string& text)
{
    // A copy of at most ten entries, so the caller's history keeps its order.
    std::vector<std::string> slots(history.begin(),
                                   history.begin() + std::min<size_t>(history.size(), kHistorySlots));
    const auto found = std::find(slots.begin(), slots.end(), text);
    if (found != slots.end()) {
        // The match moves to the front: A, B, C with the text C becomes C, A, B. Without a match,
        // the text D gives D, B, C and A is lost.
        std::rotate(slots.begin(), found, found + 1);
    } else if (slots.empty()) {
        slots.push_back(text);
    } else {
        slots[0] = text;
    }
    return slots;
}

std::vector<std::string> StorableHistory(const std::vector<std::string>& history)
{
    std::vector<std::string> kept;
    for (const std::string& h : history)
        if (h.size() <= kMaxHistoryEntry) kept.push_back(h);
    return kept;
}

void AddDirectoryToHistory(std::vector<std::string>& history, const std::string& directory)
{
    // Entries keep the case the file system gives them: names that differ only in case
    // are different directories here, so an upper-cased entry could name none.
    const std::string entry = WithSlash(directory);
    // Removing before inserting moves a directory visited again to the top instead of listing it
    // twice.
    history.erase(std::remove_if(history.begin(), history.end(),
                                 [&](const std::string& h) { return SameFile(h, entry); }),
                  history.end());
    history.insert(history.begin(), entry);
    while (static_cast<int>(history.size()) > kHistoryShown) history.pop_back();
}

}  // namespace miruka
