#pragma once
// The response title ($8) and the quote name ($7) made from an article's title, and the
// removal of reply prefixes ("RE:", "Re#", "Co:" ...) that both use.
#include <string>

namespace miruka {

// Removes every "RE" (either case of each letter) and "Co" standing right before "#",
// ":" or a digit, together with that character and the "#", ">" and digits after it.
// A prefix right behind a removed one stays; the numbered form "RE^" stays.
std::string RemoveReplyPrefixes(const std::string& title);

// The title of a response to an article of `kind` with `title`: cut to 40 bytes, the
// quoted part or the first full-width word kept, the reply count raised ("RE^2:",
// "Co^3:") and the other reply prefixes removed.
std::string ResponseTitle(const std::string& title, int kind);

// The quote name: the title's part before its first ">" without reply prefixes or a
// leading blank, followed by ">"; empty when there is none or it is longer than 16 bytes.
std::string QuoteName(const std::string& title);

}  // namespace miruka
