#pragma once
// The file listing of the multi-file open dialog without the dialog: which files of a
// directory are listed, how they sort, how the items read, and the pattern and
// directory histories.
#include <cstdint>
#include <string>
#include <vector>

namespace miruka {

constexpr int kMaxListedFiles = 500;
constexpr int kHistoryShown = 9;
constexpr int kHistorySlots = 10;
constexpr int kMaxConfirmedPath = 80;
constexpr size_t kMaxHistoryEntry = 255;

enum OpenSortKey : int { kSortByName = 1, kSortByExtension = 2, kSortByTime = 3 };

struct OpenFileRecord {
    std::string name;         // up to the last "."
    std::string extension;    // from the last "." on, with the "."; empty without one
    int64_t timeKey = 0;      // packed date * 100000 + packed time of the last write
    int dateNumber = 0;       // YYMMDD of the last write, local time
};

// Matching ordinary, non-hidden files of `directory` whose size is not 0, the first
// 500 found. `longestName` is the longest listed name with its extension; `anyMatch`
// tells whether any file matched at all, empty ones included.
std::vector<OpenFileRecord> ListMatchingFiles(const std::string& directory, const std::string& pattern,
                                              size_t* longestName = nullptr, bool* anyMatch = nullptr);

OpenFileRecord RecordOf(const std::string& fileName, int64_t mtime);
int DateNumberOf(int64_t mtime);

// The Shell sort of the listing: the key, then the name (or, for the name key, the
// extension); bytes compared unsigned, case counts; equal pairs are swapped.
void SortFileRecords(std::vector<OpenFileRecord>& records, int key);

// The item texts in list order: ascending or descending; with `markToday` each item
// starts with "*" for a file written on `today` (YYMMDD) and a blank otherwise.
std::vector<std::string> ListItems(const std::vector<OpenFileRecord>& records, bool ascending,
                                   bool markToday, int today);

// An item back to its file name: a first "*" or blank dropped.
std::string ItemFileName(const std::string& item, bool marked);

// Where the dialog starts: the listing directory (ending with "/"), the text for the
// pattern box, and the file to pre-select when the path named one.
struct OpenStart {
    std::string path;          // the start path made absolute
    std::string directory;
    std::string pattern;
    std::string preselection;
};
OpenStart SplitStartPath(const std::string& path, const std::string& currentDirectory);

// A pattern typed or picked joins the top of the history when it holds "*" and is not
// there yet (ignoring case); the history keeps 9.
void AddPatternToHistory(std::vector<std::string>& history, const std::string& text);

// The patterns saved at a confirmation: the confirmed text becomes entry 00. Found at
// n (exact bytes), the entries before it move down one place; not found, it replaces
// entry 00.
std::vector<std::string> PatternsToSave(const std::vector<std::string>& history, const std::string& text);

// The entries of a history that fit a stored value (255 bytes and the NUL), in order:
// a longer one would read back as missing and end the list there.
std::vector<std::string> StorableHistory(const std::vector<std::string>& history);

// The current directory moves to the top of the directory history (an equal entry is
// removed first); the history keeps 9.
void AddDirectoryToHistory(std::vector<std::string>& history, const std::string& directory);

}  // namespace miruka
