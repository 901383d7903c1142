/*
 * Looks up one dword value in the text of a registry file, reading the file again on each call.
 * The path comes from the environment, and the lines are then walked in order while a flag tells
 * whether the last key header was the wanted one. The first well-formed value wins; otherwise the
 * caller's fallback is returned.
 */
#include "cli/registry_setting.h"

#include <strings.h>

#include <cstdlib>
#include <sstream>

#include "store/regular_file.h"

namespace miruka::cli {

namespace {

std::string RegistryFile()
{
    // An empty MIRUKA_HOME counts as unset. "/data" and "/data/" both give "/data/registry.reg".
    if (const char* home = std::getenv("MIRUKA_HOME"); home != nullptr && *home != '\0') {
        std::string dir = home;
        if (dir.back() != '/') dir += "/";
        return dir + "registry.reg";
    }
    const char* user = std::getenv("HOME");
    return std::string(user != nullptr ? user : "") + "/.config/miruka/registry.reg";
}

std::string Trimmed(const std::string& text)
{
    // Stripping '\r' as well lets files with "\r\n" line ends match the header and value tests.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

uint32_t DwordSetting(const std::string& key, const std::string& name, uint32_t fallback)
{
    // A registry file that is not an ordinary file (a FIFO would block) gives the fallback.
    std::string contents;
    if (!ReadRegularFile(RegistryFile(), contents)) return fallback;
    std::istringstream in(contents);
    const std::string header = "[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\" + key + "]";
    const std::string quoted = "\"" + name + "\"";
    bool inKey = false;
    std::string line;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (!line.empty() && line[0] == '[') {
            // Every header line decides anew, so values under another key, even a subkey, are
            // passed over.
            inKey = strcasecmp(line.c_str(), header.c_str()) == 0;
            continue;
        }
        if (!inKey || line.size() <= quoted.size() || strncasecmp(line.c_str(), quoted.c_str(), quoted.size()) != 0)
            continue;
        const std::string value = Trimmed(line.substr(quoted.size()));
        if (value.compare(0, 7, "=dword:") != 0) continue;
        const std::string digits = Trimmed(value.substr(7));
        char* end = nullptr;
        const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
        // One to eight hex digits fit 32 bits: "0000000a" gives 10. A malformed value is skipped
        // and the search goes on.
        if (digits.empty() || digits.size() > 8 || *end != '\0') continue;
        return static_cast<uint32_t>(v);
    }
    return fallback;
}

}  // namespace miruka::cli
