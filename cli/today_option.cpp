/*
 * Settles the date handed to SetFixedToday; with neither source set it succeeds and fixes nothing.
 */
#include "cli/today_option.h"

#include <cstdio>
#include <cstdlib>

#include "store/text_utils.h"

namespace miruka::cli {

bool FixToday(const std::string& value, const std::string& command, std::string& error)
{
    std::string today = value;
    if (today.empty()) {
        if (const char* env = std::getenv("MIRUKA_TODAY")) today = env;
    }
    if (today.empty()) return true;
    int y = 0, m = 0, d = 0;
    char end = '\0';
    // The trailing %c catches extra text: "2024-01-05x" converts four items instead of three and
    // is refused.
    if (std::sscanf(today.c_str(), "%d-%d-%d%c", &y, &m, &d, &end) != 3 || y < 1900 || m < 1 || m > 12 || d < 1 ||
        d > 31) {
        error = "miruka-cli " + command + ": today must be YYYY-MM-DD: " + today + "\n";
        return false;
    }
    SetFixedToday(y, m, d);
    return true;
}

}  // namespace miruka::cli
