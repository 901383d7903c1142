#pragma once
// One walk over a command's arguments for every miruka-cli command: the words (plain
// arguments, and every argument after "--") in order, and the options "--NAME", each
// known by its table row and taking the argument after it when the row says so.
#include <functional>
#include <string>
#include <vector>

namespace miruka::cli {

struct OptionRule {
    const char* name;           // "--search"
    bool takesValue = false;
};

// `take(name, value, error)` is called for each option in turn (value empty for a
// switch); it returns false with `error` set to refuse it. An unknown option, an option
// without its value and a refusal end the walk with the message in `error` ("miruka-cli
// COMMAND: ..."). Arguments before `first` are not looked at.
using TakeOption = std::function<bool(const std::string& name, const std::string& value, std::string& error)>;
bool WalkArguments(const char* command, const std::vector<std::string>& args, const std::vector<OptionRule>& rules,
                   const TakeOption& take, std::vector<std::string>& words, std::string& error, size_t first = 0);

// A whole decimal number from `low` to `high`.
bool NumberInRange(const std::string& text, long low, long high, long& value);
bool NumberInRange(const std::string& text, int low, int high, int& value);

}  // namespace miruka::cli
