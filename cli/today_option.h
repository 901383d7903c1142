#pragma once
// The day a command takes as today: --today YYYY-MM-DD, else $MIRUKA_TODAY, else the clock.
#include <string>

namespace miruka::cli {

// Fixes today from `value`, or from MIRUKA_TODAY when `value` is empty. False with a
// message naming `command` when the date is malformed.
bool FixToday(const std::string& value, const std::string& command, std::string& error);

}  // namespace miruka::cli
