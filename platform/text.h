#pragma once
// cp932 <-> Unicode at the screen. Every text inside the program is a cp932 byte
// string; these are the only places where it becomes a QString and back.
#include <QString>
#include <string>
#include <string_view>

namespace miruka::platform {

// cp932 bytes to UTF-16. Stateless: a lead byte cut off at the end decodes as U+FFFD
// instead of being swallowed.
QString ToScreen(std::string_view cp932);

// What the user typed, as cp932. Folds the JIS-style forms an input method may produce
// (U+301C, U+2212, U+2016, U+00A2/A3/AC, U+00A5) to the cp932 ones first. Returns false
// and leaves `out` empty when a character has no cp932 form; `bad` then holds it.
bool FromScreen(const QString& text, std::string& out, QString* bad = nullptr);

// cp932 <-> UTF-8 for files such as registry.reg (iconv). Return false when a byte
// sequence does not convert; `out` is then unspecified.
bool Cp932ToUtf8(std::string_view cp932, std::string& out);
bool Utf8ToCp932(std::string_view utf8, std::string& out);

// The message shown when FromScreen refuses a character.
std::string UnmappableMessage(const QString& bad);

}  // namespace miruka::platform
