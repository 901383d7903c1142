#pragma once
// The selection state of an article window's text pane and its drag rules, without the
// window: a press on a row, moves with the button held, and the release that chooses
// the pop-up. Dragging down across rows selects whole rows (their flags become 'Y');
// dragging along the row of the press selects a span of its characters, measured in
// the text "   %s " with the pane's font (`TextWidth`). The pane turns mouse
// positions into rows and scrolls; the rules here decide what is selected.
#include <functional>
#include <string>

#include "artwin/text/display_rows.h"

namespace miruka {

// The drawn width in pixels of a cp932 text in the pane's font.
using TextWidth = std::function<int(const std::string&)>;

class TextSelection {
public:
    enum class Popup { None, Rows, Span };
    enum class Repaint { None, AnchorRow, Pane };

    // The left button goes down at `x` on `row` (`row` may lie beyond the rows: then
    // nothing is held). Every row flag becomes 'N'.
    void Press(int row, int x, DisplayRows& rows, const TextWidth& width);
    // The pointer moved to `x` on `row` with the button held.
    Repaint Move(int row, int x, DisplayRows& rows, const TextWidth& width);
    // The button goes up: which pop-up to show (the mark of a closed pop-up is cleared).
    Popup Release();
    // After the pop-up: the drag state ends. The flags and the span text stay for the
    // command chosen from it.
    void EndDrag();
    // A selection pop-up closed; the copy, quote and cancel commands clear the mark.
    void PopupClosed() { afterPopup_ = true; }
    void ClearAfterPopup() { afterPopup_ = false; }

    bool ButtonDown() const { return buttonDown_; }
    int AnchorRow() const { return anchorRow_; }
    int CurrentRow() const { return currentRow_; }
    int AnchorCharacter() const { return anchorChar_; }
    bool RowsSelected() const { return rowsSelected_; }
    bool SpanSelected() const { return spanSelected_; }
    bool AfterPopup() const { return afterPopup_; }
    const std::string& Span() const { return span_; }
    // The span's row, for drawing it: the row of the last press.
    int SpanRow() const { return spanRow_; }
    // Where the span starts in the measured text, in characters.
    int SpanStart() const { return anchorChar_; }

private:
    bool buttonDown_ = false;
    int anchorRow_ = -1;
    int currentRow_ = -1;
    int anchorChar_ = -1;
    int spanRow_ = -1;
    int spanLength_ = -1;
    bool rowsSelected_ = false;
    bool spanSelected_ = false;
    bool afterPopup_ = false;
    std::string span_;
};

// The character of the measured text under `x`: the index before the first prefix
// (of at least three characters) that is wider than `x`; -1 when `x` is right of the
// whole text.
int CharacterAt(const std::string& measured, int x, const TextWidth& width);

}  // namespace miruka
