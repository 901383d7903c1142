// The narrowing search: does one article's text hold the pattern?
#include "store/narrow_by_search.h"

#include <string>

#include "store/line_classifier.h"
#include "store/mfile.h"
#include "store/pattern_matcher.h"

namespace miruka {

// Tests an article's text line by line against a further pattern and stops at the first hit. The
// loop over the store picks shown articles and their files, then reads back the state each test
// wrote to count those still shown.
void ArticleBase::NarrowBySearch(int position, const char* pattern, const std::string& fileName)
{
    if (position < 0 || position >= kMaxArticles || At(position) == nullptr) return;
    Article& a = *At(position);
    MatchLineCounter() = 0;
    // Saved before the test, so after a miss the previous and the current hit both hold the old
    // place.
    a.prevHitLine = a.hitLine;
    a.prevHitColumn = a.hitColumn;
    a.prevHitLength = a.hitLength;

    bool found = false;
    const CompiledPattern compiled(pattern);
    MFile reader(fileName, a.offset, a.length);
    if (reader.IsValid() && a.length >= 0) {
        char line[kMaxLineBytes + 1];
        while (reader.GetLine(line) > 0) {
            if (ClassifyLine(line, a.kind, 0) == 2) break;   // a prompt of the service ends the text
            MatchResult match;
            if (compiled.Match(line, &match)) {
                // Counted from 0: a hit on the third line gives 2, one step for each line that
                // failed before it.
                a.hitLine = MatchLineCounter();
                a.hitColumn = match.byteColumn;
                a.hitLength = match.byteLength;
                found = true;
                break;
            }
            ++MatchLineCounter();
        }
    }
    // An article with a negative length or an unreadable file ends up filtered out too.
    a.state = found ? kStateShown : kStateFiltered;
}

int NarrowShownArticles(ArticleBase& base, int count, const char* pattern, const std::vector<std::string>& files)
{
    int shown = 0;
    const int n = base.SortableCount(count);
    for (int i = 0; i < n; ++i) {
        const Article& a = *base.At(i);
        if (a.state != kStateShown || a.fileIndex < 0 || a.fileIndex >= static_cast<int>(files.size())) continue;
        base.NarrowBySearch(i, pattern, files[static_cast<size_t>(a.fileIndex)]);
        if (a.state == kStateShown) ++shown;
    }
    return shown;
}

}  // namespace miruka
