/*
 * Keeps a fixed array of file names in most-recent-first order by shifting entries, with the first
 * empty entry as its end. Names are compared with SameFile, so a reloaded file moves up instead of
 * appearing twice.
 */
#include "titlewin/text/recent_files.h"

#include "store/file_facts.h"

namespace miruka {

int RecentCount(const RecentFileList& list)
{
    int n = 0;
    while (n < kRecentFiles && !list[n].empty()) ++n;
    return n;
}

int FindRecent(const RecentFileList& list, const std::string& name)
{
    for (int i = 0; i < kRecentFiles; ++i)
        if (!list[i].empty() && SameFile(list[i], name)) return i;
    return -1;
}

void PutRecentOnTop(RecentFileList& list, const std::vector<std::string>& loadedNames)
{
    for (const std::string& name : loadedNames) {
        if (name.empty() || name.size() > kMaxRecentName) continue;
        int at = FindRecent(list, name);
        // An unknown name is treated as if it stood in the last slot, so the shift below
        // overwrites that entry.
        if (at < 0) at = kRecentFiles - 1;
        for (int i = at; i > 0; --i) list[i] = list[i - 1];
        list[0] = name;
    }
}

void RemoveRecent(RecentFileList& list, int i)
{
    if (i < 0 || i >= kRecentFiles) return;
    for (int k = i; k + 1 < kRecentFiles; ++k) list[k] = list[k + 1];
    list[kRecentFiles - 1].clear();
    // Runs from the end so that in A, A, A each entry is compared before its predecessor is
    // cleared.
    for (int k = kRecentFiles - 1; k >= 1; --k)
        if (!list[k].empty() && SameFile(list[k], list[k - 1])) list[k].clear();
}

std::vector<std::string> RecentMenuTexts(const RecentFileList& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < kRecentMenuItems && !list[i].empty(); ++i)
        texts.push_back("&" + std::to_string(i) + ": " + list[i]);
    return texts;
}

}  // namespace miruka
