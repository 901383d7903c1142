/*
 * Derives the resume file's path from the setting and the log's path; an empty directory means
 * that no resume file is used.
 */
#include "titlewin/text/resume_place.h"

#include <strings.h>

#include "store/file_facts.h"

namespace miruka {

bool NamesInputDir(const std::string& resumDir)
{
    // Without the NUL, so the mark is matched as a prefix.
    constexpr size_t n = sizeof kInputDirMark - 1;
    return resumDir.size() >= n && ::strncasecmp(resumDir.c_str(), kInputDirMark, n) == 0;
}

std::string ResumeDirectory(const std::string& resumDir, const std::string& logPath)
{
    const std::string directory = NamesInputDir(resumDir) ? DirectoryOf(logPath) : resumDir;
    if (directory.empty() || directory.front() != '/') return std::string();
    return WithSlash(directory);
}

std::string ResumeFileName(const std::string& directory, const std::string& logPath)
{
    std::string base = logPath.substr(DirectoryOf(logPath).size());
    const std::string::size_type dot = base.rfind('.');
    // Only the last extension goes: "a.b.log" becomes "a.b.mkw", while ".log" becomes ".log.mkw".
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    return directory + base + ".mkw";
}

}  // namespace miruka
