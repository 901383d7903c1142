#pragma once
// The texts the setting commands of the title window turn into settings.
#include <array>
#include <string>

#include "titlewin/settings.h"

namespace miruka {

// The excluded IDs as typed: cut at the first blank, upper case (single-byte letters
// only), split at ",", each kept to 8 bytes; pieces after the fifth are dropped.
void ParseExcludedIds(const std::string& typed, std::array<std::string, kOwnIdCount>& ids);

// The page mark as typed (at most 2 bytes): a one-byte mark gets a blank behind it.
std::string PageMarkOf(const std::string& typed);

}  // namespace miruka
