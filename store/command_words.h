#pragma once
// The words of a program setting, the user's own text: blanks and tabs separate words,
// double quotes group blanks into a word and are dropped. Programs are started from
// these words without a shell.
#include <string>
#include <vector>

namespace miruka {

std::vector<std::string> CommandWords(const std::string& setting);

}  // namespace miruka
