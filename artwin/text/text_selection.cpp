/*
 * Turns a press, moves and a release into either selected rows or a span of characters. A press
 * resets the state and fixes the anchor; moves along the anchor row set the span, and moves to
 * another row set flags in `DisplayRows`. The release only reports which pop-up fits, so `EndDrag`
 * has to follow it to stop further moves from selecting.
 */
#include "artwin/text/text_selection.h"

#include <algorithm>

#include "artwin/text/selection_text.h"

namespace miruka {

namespace {

void SetFlags(DisplayRows& rows, int from, int to, char flag)
{
    const int last = std::min(to, static_cast<int>(rows.flags.size()) - 1);
    for (int r = std::max(from, 0); r <= last; ++r) rows.flags[static_cast<size_t>(r)] = flag;
}

}  // namespace

int CharacterAt(const std::string& measured, int x, const TextWidth& width)
{
    const std::vector<size_t> starts = CharacterStarts(measured);
    const int characters = static_cast<int>(starts.size()) - 1;
    // Starts behind the three blanks of the measured text, so a press anywhere in them gives index
    // 2, the last blank. With characters 10 pixels wide, x = 35 gives 3, the row's first
    // character: the prefix of four is the first one wider than 35.
    for (int k = std::min(3, characters); k <= characters; ++k)
        if (width(measured.substr(0, starts[static_cast<size_t>(k)])) > x) return k - 1;
    return -1;
}

void TextSelection::Press(int row, int x, DisplayRows& rows, const TextWidth& width)
{
    rows.flags.assign(rows.rows.size(), 'N');
    rowsSelected_ = false;
    spanSelected_ = false;
    anchorChar_ = -1;
    spanLength_ = -1;
    buttonDown_ = true;
    anchorRow_ = currentRow_ = row;
    spanRow_ = row;
    if (row < 0 || row >= rows.Count()) {
        buttonDown_ = false;
        return;
    }
    anchorChar_ = CharacterAt(MeasuredRowText(rows.rows[static_cast<size_t>(row)]), x, width);
    span_.clear();
}

TextSelection::Repaint TextSelection::Move(int row, int x, DisplayRows& rows, const TextWidth& width)
{
    if (!buttonDown_) return Repaint::None;
    if (row == currentRow_ && row == anchorRow_) {
        if (row >= rows.Count() || anchorChar_ < 0) return Repaint::None;
        const std::string measured = MeasuredRowText(rows.rows[static_cast<size_t>(row)]);
        const int under = CharacterAt(measured, x, width);
        // The character under the pointer is not part of the span: from anchor 3 to a pointer on
        // 5, characters 3 and 4 are taken. Right of the text, the span runs to its end.
        const int end = under < 0 ? static_cast<int>(CharacterStarts(measured).size()) - 1 : under;
        const std::string span = CutWhole(CharacterRange(measured, anchorChar_, end), kSpanBytes);
        // The anchor is fixed during a drag, so an equal length means the same span and needs no
        // repaint. The -1 set by the press lets the first move through even when its span is
        // empty.
        if (static_cast<int>(span.size()) == spanLength_) return Repaint::None;
        spanLength_ = static_cast<int>(span.size());
        span_ = span;
        const int characters = static_cast<int>(CharacterStarts(span).size()) - 1;
        // Right after a pop-up was dismissed a click that slips by one character selects
        // nothing; nor does a drag back to where it began.
        spanSelected_ = characters > 0 && !(afterPopup_ && characters < 2);
        return Repaint::AnchorRow;
    }
    if (row > currentRow_) SetFlags(rows, currentRow_, row, 'Y');
    else SetFlags(rows, row + 1, currentRow_, 'N');
    // Rows above the anchor are cleared again after a jump downwards across it: with the anchor at
    // 5, a move from 3 to 6 first marks 3 to 6, and this leaves 5 and 6.
    SetFlags(rows, 0, anchorRow_ - 1, 'N');
    rowsSelected_ = row >= anchorRow_;
    spanSelected_ = false;
    currentRow_ = row;
    return Repaint::Pane;
}

TextSelection::Popup TextSelection::Release()
{
    afterPopup_ = false;
    // Rows win over a span: a drag that went down and came back to the anchor row leaves that row
    // selected, even if later moves also set a span.
    if (rowsSelected_) return Popup::Rows;
    if (spanSelected_) return Popup::Span;
    return Popup::None;
}

void TextSelection::EndDrag()
{
    rowsSelected_ = false;
    spanSelected_ = false;
    buttonDown_ = false;
    anchorRow_ = currentRow_ = -1;
}

}  // namespace miruka
