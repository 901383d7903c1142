/*
 * Compares file names by device and inode when stat succeeds on both, and by a purely textual
 * normal form otherwise.
 */
#include "titlewin/text/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace miruka {

std::string NormalisedPath(const std::string& path)
{
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) != nullptr) full = std::string(cwd) + "/" + full;
    }
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= full.size()) {
        size_t slash = full.find('/', i);
        if (slash == std::string::npos) slash = full.size();
        const std::string part = full.substr(i, slash - i);
        // Works on the text alone, so symbolic links are not resolved. A ".." at the root has
        // nothing to drop: "/../a" gives "/a".
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = slash + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

bool SameFile(const std::string& a, const std::string& b)
{
    // An empty name would normalise to the current directory, so it is settled first and equals
    // just another empty name.
    if (a.empty() || b.empty()) return a == b;
    struct stat sa, sb;
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return NormalisedPath(a) == NormalisedPath(b);
}

bool IsOrdinaryFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace miruka
