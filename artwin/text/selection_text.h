#pragma once
// The texts made from a selection in an article window's text pane: the selected rows
// as they are or with the quote mark (LineTopper) in front, optionally front-packed
// (leading half-width and full-width blanks removed), and a span of characters of one
// row. A span is measured in the text "   %s " (three blanks, the row, one blank), as
// the pane draws the row; a double-byte character counts as one character and is never
// cut in half. No window is needed: the pane's commands and `miruka-cli quote` call the
// same code.
#include <string>
#include <vector>

namespace miruka {

constexpr int kMaxSelectedRows = 1000;
constexpr size_t kSpanBytes = 127;           // the span text
constexpr size_t kClipboardSpanBytes = 200;  // a span or URL put on the clipboard
constexpr size_t kSearchSpanBytes = 40;      // a span taken as search text
constexpr size_t kIdSpanBytes = 8;           // a span taken as ID
constexpr size_t kHandleSpanBytes = 16;      // a span taken as handle name

// The text of a row as a span is measured in: "   %s ".
std::string MeasuredRowText(const std::string& row);

// The byte offset at which each character of a cp932 text starts, and the text's size
// as the last element (so character k runs from starts[k] to starts[k + 1]).
std::vector<size_t> CharacterStarts(const std::string& text);

// Characters `from` (included) to `to` (not included) of the text; empty when the range
// holds no character.
std::string CharacterRange(const std::string& text, int from, int to);

// The text cut to at most `bytes` bytes, before a double-byte character that would not
// fit whole.
std::string CutWhole(const std::string& text, size_t bytes);

// The row without its leading half-width blanks and full-width blanks "　".
std::string FrontPacked(const std::string& row);

// Every row whose flag is 'Y' (at most 1000 rows), each as "%s\r\n", in row order. The
// whole selection is kept, however long it is.
std::string SelectedRowsText(const std::vector<std::string>& rows, const std::vector<char>& flags);

// Every selected row as "%s%s\r\n" with the quote mark in front; front-packed rows lose
// their leading blanks first.
std::string QuotedRowsText(const std::vector<std::string>& rows, const std::vector<char>& flags,
                           const std::string& lineTopper, bool frontPacked);

// What the handle registration takes from a span: the ID is the span without its leading
// blanks, cut to 8 bytes and then at its first blank; the handle is cut to 16 bytes.
std::string IdFromSpan(const std::string& span);
std::string HandleFromSpan(const std::string& span);
// The search text of a span: cut to 40 bytes.
std::string SearchTextFromSpan(const std::string& span);

}  // namespace miruka
