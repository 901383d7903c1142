#pragma once
// Lines that no start detector can take. Most lines of a log are article text, and
// every start detector (and every detector that only records context) looks for a
// fixed mark: a first byte, the first character, or a byte at a fixed column. A line
// that shows none of those marks is passed by all of them at once.
#include "store/parse_line.h"

namespace miruka {

// True when every start detector answers 0 for the line and changes nothing; false
// when one of them may take it (the detectors then decide).
bool StartsNothing(const ParseLine& p);

}  // namespace miruka
