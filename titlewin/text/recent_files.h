#pragma once
// The recent-file list: 12 names, the most recent first, ending at the first empty
// entry. The File menu shows the first 10 as commands 250 to 259.
#include <array>
#include <string>
#include <vector>

namespace miruka {

constexpr int kRecentFiles = 12;
constexpr int kRecentMenuItems = 10;
constexpr int kRecentFirstCommand = 250;

class RecentFiles {
public:
    const std::string& Entry(int i) const { return entries_[i]; }
    void SetEntry(int i, const std::string& name) { entries_[i] = name; }
    std::array<std::string, kRecentFiles>& Entries() { return entries_; }

    // Number of entries up to the first empty one.
    int Count() const;

    // Position of `name` among the entries (the same file), or -1.
    int Find(const std::string& name) const;

    // After a load: each loaded name in turn moves to the top (from where it was, or
    // pushing the last entry out), so the last file of a load ends on top.
    void PutOnTop(const std::vector<std::string>& loadedNames);

    // A recent file that no longer exists: removes entry i, then empties every entry
    // that repeats the entry before it.
    void Remove(int i);

    // The menu texts "&%d: %s" for entries 0 to 9 up to the first empty one.
    std::vector<std::string> MenuTexts() const;

private:
    std::array<std::string, kRecentFiles> entries_;
};

}  // namespace miruka
