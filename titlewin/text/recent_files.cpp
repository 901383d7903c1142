#include "titlewin/text/recent_files.h"

#include "titlewin/text/file_identity.h"

namespace miruka {

int RecentFiles::Count() const
{
    int n = 0;
    while (n < kRecentFiles && !entries_[n].empty()) ++n;
    return n;
}

int RecentFiles::Find(const std::string& name) const
{
    for (int i = 0; i < kRecentFiles; ++i)
        if (!entries_[i].empty() && SameFile(entries_[i], name)) return i;
    return -1;
}

void RecentFiles::PutOnTop(const std::vector<std::string>& loadedNames)
{
    for (const std::string& name : loadedNames) {
        if (name.empty()) continue;
        int at = Find(name);
        if (at < 0) at = kRecentFiles - 1;
        for (int i = at; i > 0; --i) entries_[i] = entries_[i - 1];
        entries_[0] = name;
    }
}

void RecentFiles::Remove(int i)
{
    if (i < 0 || i >= kRecentFiles) return;
    for (int k = i; k + 1 < kRecentFiles; ++k) entries_[k] = entries_[k + 1];
    entries_[kRecentFiles - 1].clear();
    for (int k = kRecentFiles - 1; k >= 1; --k)
        if (!entries_[k].empty() && SameFile(entries_[k], entries_[k - 1])) entries_[k].clear();
}

std::vector<std::string> RecentFiles::MenuTexts() const
{
    std::vector<std::string> texts;
    for (int i = 0; i < kRecentMenuItems && !entries_[i].empty(); ++i)
        texts.push_back("&" + std::to_string(i) + ": " + entries_[i]);
    return texts;
}

}  // namespace miruka
