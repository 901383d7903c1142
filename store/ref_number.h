#pragma once
// The number of the article that a title or subject comments on.
#include <string>
#include <string_view>

namespace miruka {

// The number after "RE" or "AP" in either case, skipping blanks, '#' and ':' in
// between, right-aligned in nine characters ("%9s"); empty when there is none. Only the
// first nine digits are kept, so the result always fits a nine-character field.
std::string RefNumber(std::string_view text);

}  // namespace miruka
