#pragma once
// cp932 and file names at the screen: QString adapters of store/cp932_text.h, which
// does every conversion. Every text inside the program is a cp932 byte string; these
// are the only places where it becomes a QString and back.
#include <QString>
#include <string>
#include <string_view>

namespace miruka::platform {

// cp932 bytes to the screen; what does not decode shows as U+FFFD.
QString ToScreen(std::string_view cp932);

// What the user typed, as cp932, the input-method forms folded first. Returns false
// and leaves `out` empty when a character has no cp932 form; `bad` then holds it.
bool FromScreen(const QString& text, std::string& out, char32_t* bad = nullptr);

// A file name (the file system's bytes) for the screen, and one typed back into them.
QString FileNameToScreen(std::string_view name);
std::string FileNameFromScreen(const QString& typed);

}  // namespace miruka::platform
