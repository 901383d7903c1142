#pragma once
// The "$" macros of a macro file: what an article and the moment of the run put in
// place of "$1", "$8", "$YY" ... in a body line, a response file's path or a title.
#include <string>
#include <vector>

#include "store/article.h"

namespace miruka {

// The local date and time of a run.
struct MacroClock {
    int year = 1970, month = 1, day = 1;   // year with four digits
    int hour = 0, minute = 0, second = 0;
    int weekday = 0;                       // 0 = Monday
    // Today's date as the date utilities report it (a fixed day in tests), and the clock.
    static MacroClock Now();
};

// What the macros of one run are made from.
struct MacroContext {
    const Article* article = nullptr;
    std::string forumName;     // $6, the `name` of the article's forum entry
    std::string folder;        // $1
    std::string numberText;    // $2
    std::string titleText;     // $T before the handle
    std::string handleText;    // $T after the full-width blank
    MacroClock clock;
};

// Where the expanded text goes: a path gets every text taken from the log made into a
// safe file-name part.
enum class MacroTarget { BodyLine, Path, Title };

// The replacement of the macro that `rest` (the text after a "$") begins with, and the
// number of its letters; 0 letters when it is no macro. $a, $b and the recipients of $3
// are whole-line matters of the body line and not handled here.
std::string MacroReplacement(const std::string& rest, const MacroContext& c, size_t& letters);

// Expands every "$" of `text` from left to right; a replacement is never expanded again.
std::string ExpandMacros(const std::string& text, const MacroContext& c, MacroTarget target);

}  // namespace miruka
