#pragma once
// Selected rows or a span appended to a file the user chose (commands "ﾌｧｲﾙへ書きこみ"):
// a file that does not exist is created, an existing one is written at its end. A
// failed write cuts the file back to what it held, so nothing is left half-written.
#include <string>

namespace miruka {

extern const char kCouldNotAppendOpen[];   // "Could not append open"

// The span as its file line: "%s\r\n".
std::string SpanFileText(const std::string& span);

// Appends `text` to the file at `path`; false when it could not be opened or written.
bool AppendSelectionToFile(const std::string& path, const std::string& text);

}  // namespace miruka
