#pragma once
// A 32-bit setting read from the registry file the desktop program keeps
// ($MIRUKA_HOME/registry.reg, else ~/.config/miruka/registry.reg), without the
// program's registry layer.
#include <cstdint>
#include <string>

namespace miruka::cli {

// The value `name` of the key "Software\TORI\MIRUKA\<key>" (names ignoring case), or
// `fallback` when the file, the key or a dword value of that name is missing.
uint32_t DwordSetting(const std::string& key, const std::string& name, uint32_t fallback);

}  // namespace miruka::cli
