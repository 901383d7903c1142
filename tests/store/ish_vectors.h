#pragma once
// The ISH test vectors of the shared directory and ways to damage them.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace miruka::testing {

inline std::string IshVector(const std::string& name)
{
    std::ifstream in(std::string(MIRUKA_SHARED_DIR) + "/ish-vectors/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text without the given physical lines (counted from 1, split at LF).
inline std::string WithoutLines(const std::string& text, const std::set<int>& drop)
{
    std::string out;
    int number = 1;
    for (size_t at = 0; at < text.size(); ++number) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (drop.count(number) == 0) out += text.substr(at, end - at);
        at = end;
    }
    return out;
}

// Applies `change` to physical line `number` (without its LF).
template <typename Change>
std::string WithLineChanged(const std::string& text, int number, Change change)
{
    size_t at = 0;
    for (int n = 1; n < number; ++n) at = text.find('\n', at) + 1;
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    change(line);
    return text.substr(0, at) + line + text.substr(end);
}

}  // namespace miruka::testing
