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
// The same answer from a line's own `length` bytes, none after them looked at: a plain
// function of the bytes, which the line reader asks ahead of the parser. It holds in
// the states of the parser that StartsNothingHolds accepts.
bool LineStartsNothing(const char* text, int length);
// False in the steps of NIFTY-Serve's HP name (130, 131), where any line may be taken.
bool StartsNothingHolds(const ParserContext& ctx);

}  // namespace miruka
