/*
 * Finds and creates the directories for the program's own files, and makes empty temporary files
 * in them or in a given directory.
 */
#include "platform/files.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "store/file_facts.h"

namespace miruka::platform {

std::string UserDirectory(const std::string& belowHome)
{
    const char* home = std::getenv("MIRUKA_HOME");
    std::string dir;
    // An empty MIRUKA_HOME counts as unset. A set one is used as it stands, and belowHome is
    // ignored.
    if (home && *home) {
        dir = home;
    } else {
        const char* user = std::getenv("HOME");
        dir = std::string(user ? user : "/tmp") + "/" + belowHome;
    }
    if (dir.back() != '/')
        dir += '/';
    MakeDirectories(dir);
    return dir;
}

std::string ProgramDirectory() { return UserDirectory(".local/share/miruka"); }

std::string CreatePrivateTemp(const std::string& directory, const std::string& prefix)
{
    std::string dir = directory.empty() ? ProgramDirectory() : directory;
    if (dir.back() != '/')
        dir += '/';
    std::string tmpl = dir + prefix + "XXXXXX";
    // mkstemp overwrites the six X in place, so it needs a writable copy ended by a NUL.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());    // O_EXCL, mode 0600
    if (fd < 0)
        return "";
    ::close(fd);
    return name.data();
}

}  // namespace miruka::platform
