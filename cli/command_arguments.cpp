/*
 * Splits a command's arguments into words and options in one pass, and checks numbers given as
 * text. The walk stops at the first error, so words and options handed over before it stay with
 * the caller.
 */
#include "cli/command_arguments.h"

#include <cstdlib>

namespace miruka::cli {

bool WalkArguments(const char* command, const std::vector<std::string>& args, const std::vector<OptionRule>& rules,
                   const TakeOption& take, std::vector<std::string>& words, std::string& error, size_t first)
{
    const std::string prefix = std::string("miruka-cli ") + command + ": ";
    bool optionsEnd = false;
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A single dash makes no option: "-" and "-5" are words.
        if (optionsEnd || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            words.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
            continue;
        }
        const OptionRule* rule = nullptr;
        for (const OptionRule& r : rules)
            if (a == r.name) rule = &r;
        if (rule == nullptr) {
            error = prefix + "unknown option " + a + "\n";
            return false;
        }
        std::string value;
        if (rule->takesValue) {
            if (i + 1 >= args.size()) {
                error = prefix + a + " needs a value\n";
                return false;
            }
            // Taken unseen, so a value may itself begin with "--"; advancing i keeps it from being
            // walked again.
            value = args[++i];
        }
        if (!take(a, value, error)) return false;
    }
    return true;
}

bool NumberInRange(const std::string& text, long low, long high, long& value)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol leaves end at the first character it cannot use, so "12x" stops at x and is refused.
    // Empty text is tested apart, as end is then already at the terminator.
    if (text.empty() || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

bool NumberInRange(const std::string& text, int low, int high, int& value)
{
    long v = 0;
    if (!NumberInRange(text, static_cast<long>(low), static_cast<long>(high), v)) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace miruka::cli
