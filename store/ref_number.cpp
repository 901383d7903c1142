#include "store/ref_number.h"

#include "store/text_utils.h"

namespace miruka {
namespace {

bool IsLetterPair(std::string_view text, std::size_t i, char first, char second)
{
    if (i + 1 >= text.size()) return false;
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    return upper(text[i]) == first && upper(text[i + 1]) == second;
}

}  // namespace

std::string RefNumber(std::string_view text)
{
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        if (IsLetterPair(text, i, 'R', 'E') || IsLetterPair(text, i, 'A', 'P')) {
            std::size_t j = i + 2;
            while (j < text.size() && (text[j] == ' ' || text[j] == '#' || text[j] == ':')) ++j;
            std::size_t end = j;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - j < 9) ++end;
            if (end > j) {
                const std::string digits(text.substr(j, end - j));
                return std::string(9 - digits.size(), ' ') + digits;
            }
        }
        // A trail byte never starts "RE" or "AP".
        if (IsLeadByte(static_cast<unsigned char>(text[i]))) ++i;
    }
    return std::string();
}

}  // namespace miruka
