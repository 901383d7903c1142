/*
 * Scans the text from the left, stepping over two-byte characters whole, and returns the first
 * reference whose letters lead to a digit; letters without one do not end the search.
 */
#include "store/ref_number.h"

#include "store/text_utils.h"

namespace miruka {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether "RE" or "AP", in either case, starts at text[i].
bool IsRefLetters(std::string_view text, std::size_t i)
{
    const char first = Upper(text[i]);
    if (first != 'R' && first != 'A') return false;
    if (i + 1 >= text.size()) return false;
    return Upper(text[i + 1]) == (first == 'R' ? 'E' : 'P');
}

}  // namespace

std::string RefNumber(std::string_view text)
{
    // The scan ends at a NUL even when the view runs on past it.
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        if (IsRefLetters(text, i)) {
            std::size_t j = i + 2;
            while (j < text.size() && (text[j] == ' ' || text[j] == '#' || text[j] == ':')) ++j;
            std::size_t end = j;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - j < 9) ++end;
            if (end > j) {
                // One to nine digits were found, so the padding is 0 to 8 blanks: "RE:#123" gives
                // six blanks, then 123.
                std::string number(9 - (end - j), ' ');
                return number.append(text.substr(j, end - j));
            }
        }
        // A trail byte never starts "RE" or "AP".
        if (IsLeadByte(static_cast<unsigned char>(text[i]))) ++i;
    }
    return std::string();
}

}  // namespace miruka
