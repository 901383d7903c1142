/*
 * Splits a setting in one pass, with a flag for open quotes and one for a started word.
 */
#include "store/command_words.h"

namespace miruka {

std::vector<std::string> CommandWords(const std::string& setting)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : setting) {
        if (c == '"') {
            quoted = !quoted;
            // A quote alone starts a word, so "" gives an empty word.
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace miruka
