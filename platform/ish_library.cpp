/*
 * Finds the optional library in one of two fixed directories, loads it, runs its one entry point
 * and closes it again, keeping no handle between calls.
 */
#include "platform/ish_library.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QWidget>

#include "platform/files.h"

namespace miruka::platform {

namespace {

std::string ProgramLibraryDirectory()
{
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    // readlink writes no NUL, so the returned length ends the path; "/usr/bin/miruka" gives
    // "/usr/bin/../lib/miruka/".
    std::string path(exe, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + "../lib/miruka/";
}

bool RegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string FindIshLibrary()
{
    for (const std::string& dir : {ProgramDirectory(), ProgramLibraryDirectory()}) {
        if (dir.empty() || dir[0] != '/') continue;   // only absolute places: dlopen must not search
        // The name is joined without a separator, so each directory must end in a slash.
        const std::string path = dir + kIshLibraryName;
        if (RegularFile(path)) return path;
    }
    return "";
}

bool CallIshLibrary(QWidget* window, const std::string& commandLine)
{
    const std::string path = FindIshLibrary();
    if (path.empty()) return false;
    // RTLD_NOW makes an unresolved function fail the load here, not midway through the call.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    using IshProc = void (*)(void*, const char*);
    auto ish = reinterpret_cast<IshProc>(::dlsym(library, "Ish"));
    if (ish != nullptr) {
        void* handle = window != nullptr ? reinterpret_cast<void*>(window->winId()) : nullptr;
        ish(handle, commandLine.c_str());
    }
    ::dlclose(library);
    // Ish returns nothing, so true means that it ran, not that it succeeded.
    return ish != nullptr;
}

}  // namespace miruka::platform
