#pragma once
// The recent-file list: 12 names, the most recent first, ending at the first empty
// entry. The File menu shows the first 10 as the commands from CM_RECENT_FILE_FIRST on.
#include <array>
#include <string>
#include <vector>

namespace miruka {

constexpr int kRecentFiles = 12;
constexpr int kRecentMenuItems = 10;
constexpr size_t kMaxRecentName = 255;   // an entry is kept in 256 bytes with its NUL

using RecentFileList = std::array<std::string, kRecentFiles>;

// Number of entries up to the first empty one.
int RecentCount(const RecentFileList& list);

// Position of `name` among the entries (the same file), or -1.
int FindRecent(const RecentFileList& list, const std::string& name);

// After a load: each loaded name in turn moves to the top (from where it was, or
// pushing the last entry out), so the last file of a load ends on top. A name longer
// than an entry holds is left out: stored, it would read back as missing and end the
// list at the next start.
void PutRecentOnTop(RecentFileList& list, const std::vector<std::string>& loadedNames);

// A recent file that no longer exists: removes entry i, then empties every entry that
// repeats the entry before it.
void RemoveRecent(RecentFileList& list, int i);

// The menu texts "&%d: %s" for entries 0 to 9 up to the first empty one.
std::vector<std::string> RecentMenuTexts(const RecentFileList& list);

}  // namespace miruka
