/*
 * Cuts and joins cp932 text for the commands on a selection. The span functions rest on one walk
 * over character lengths, so that cuts fall between characters. The row functions share one loop
 * that picks the flagged rows, and differ only in what they put in front of each row or strip from
 * it.
 */
#include "artwin/text/selection_text.h"

#include <algorithm>

#include "store/text_utils.h"

namespace miruka {

namespace {

const char kRowIndent[] = "   ";
const char kFullWidthBlank[] = "　";

// A lead byte at the very end counts as one byte, so a walk over the text lands exactly on its
// size and not one past it.
size_t CharacterLength(const std::string& text, size_t at)
{
    return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// A row without a flag counts as not selected, so `flags` may be shorter than the rows.
bool Selected(const std::vector<char>& flags, size_t row) { return row < flags.size() && flags[row] == 'Y'; }

template <typename Each>
void ForSelectedRows(const std::vector<std::string>& rows, const std::vector<char>& flags, Each each)
{
    const size_t count = std::min(rows.size(), static_cast<size_t>(kMaxSelectedRows));
    for (size_t r = 0; r < count; ++r)
        if (Selected(flags, r)) each(rows[r]);
}

}  // namespace

std::string MeasuredRowText(const std::string& row) { return kRowIndent + row + " "; }

std::vector<size_t> CharacterStarts(const std::string& text)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); i += CharacterLength(text, i)) starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

std::string CharacterRange(const std::string& text, int from, int to)
{
    const std::vector<size_t> starts = CharacterStarts(text);
    const int characters = static_cast<int>(starts.size()) - 1;
    // Both ends are clamped, so a range may reach outside the text: from -2 to 3 in "ab" gives
    // "ab".
    from = std::max(from, 0);
    to = std::min(to, characters);
    if (from >= to) return std::string();
    return text.substr(starts[static_cast<size_t>(from)], starts[static_cast<size_t>(to)] - starts[static_cast<size_t>(from)]);
}

std::string CutWhole(const std::string& text, size_t bytes)
{
    size_t end = 0;
    for (size_t i = 0; i < text.size();) {
        // The step is tested before it is taken: with a limit of 4, "abc" and a double-byte
        // character give "abc", since the next end would be 5.
        const size_t next = i + CharacterLength(text, i);
        if (next > bytes) break;
        end = i = next;
    }
    return text.substr(0, end);
}

std::string FrontPacked(const std::string& row)
{
    size_t i = 0;
    for (;;) {
        // Half-width and full-width blanks may be mixed in any order. At the row's end both tests
        // fail, so a row of blanks gives an empty string.
        if (i < row.size() && row[i] == ' ') ++i;
        else if (row.compare(i, 2, kFullWidthBlank) == 0) i += 2;
        else break;
    }
    return row.substr(i);
}

std::string SelectedRowsText(const std::vector<std::string>& rows, const std::vector<char>& flags)
{
    std::string text;
    ForSelectedRows(rows, flags, [&](const std::string& row) { text += row + "\r\n"; });
    return text;
}

std::string QuotedRowsText(const std::vector<std::string>& rows, const std::vector<char>& flags,
                           const std::string& lineTopper, bool frontPacked)
{
    std::string text;
    ForSelectedRows(rows, flags, [&](const std::string& row) {
        text += lineTopper + (frontPacked ? FrontPacked(row) : row) + "\r\n";
    });
    return text;
}

std::string IdFromSpan(const std::string& span)
{
    // The span may start in the blanks the pane draws before a row; an ID cut at its
    // first blank would then always be empty.
    const size_t start = std::min(span.find_first_not_of(' '), span.size());
    // For a span of blanks only, `start` is the span's size and the ID is empty. "  AB CD" is
    // first cut to "AB CD" and then to "AB".
    std::string id = CutWhole(span.substr(start), kIdSpanBytes);
    const size_t blank = id.find(' ');
    return blank == std::string::npos ? id : id.substr(0, blank);
}

// Leading blanks are kept here, unlike in the ID, and count towards the limit.
std::string HandleFromSpan(const std::string& span) { return CutWhole(span, kHandleSpanBytes); }

std::string SearchTextFromSpan(const std::string& span) { return CutWhole(span, kSearchSpanBytes); }

}  // namespace miruka
