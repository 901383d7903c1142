#pragma once
// cp932 <-> Unicode, the one place where text changes its encoding. Every text inside
// the program is a cp932 byte string; the screen (through platform/), the CLI's edge,
// the registry file and file names for captions meet Unicode here.
//
// Two kinds of conversion: the exact ones refuse what does not convert (a byte sequence
// that is not cp932, a character that has no cp932 form), so nothing is ever stored in
// a form it was not given in; the ones for showing never fail and put U+FFFD where a
// byte does not decode.
#include <string>
#include <string_view>

namespace miruka {

// Exact conversions; false when something does not convert, and `out` is then empty.
bool Cp932ToUtf8(std::string_view cp932, std::string& out);
bool Utf8ToCp932(std::string_view utf8, std::string& out);

// cp932 text to be shown. A byte that does not decode, or a lead byte with its trail
// byte that together name no character, becomes one U+FFFD; so does a lead byte cut
// off at the end.
std::string ShownUtf8(std::string_view cp932);
std::u16string ShownUtf16(std::string_view cp932);

// JIS-style forms an input method may produce for characters that cp932 holds under
// another code: U+301C -> U+FF5E, U+2212 -> U+FF0D, U+2016 -> U+2225, U+00A2/00A3/00AC
// -> U+FFE0/FFE1/FFE2, U+00A5 -> "\". Any other character comes back as it is.
char32_t FoldInputForm(char32_t c);

// What a person typed, as cp932, input-method forms folded first. A character without
// a cp932 form is refused: false, `out` empty and `*bad` that character (U+FFFD for
// text that is not well-formed UTF-8 or UTF-16).
bool TypedToCp932(std::string_view utf8, std::string& out, char32_t* bad = nullptr);
bool TypedToCp932(std::u16string_view utf16, std::string& out, char32_t* bad = nullptr);

// The message for a refused character: "この文字は使えません (U+00E9)".
std::string UnmappableMessage(char32_t bad);

// File names are the file system's bytes: UTF-8 as a rule, cp932 in old trees.
bool IsUtf8(std::string_view bytes);
// A file name for the screen: UTF-8 as it is, any other name read as cp932.
std::u16string ShownFileName(std::string_view name);
// A name typed on the screen as the file system spells it (UTF-8).
std::string FileNameOf(std::u16string_view typed);
// A file name inside a cp932 text such as a caption: a UTF-8 name converted (a
// character without a cp932 form shows as "?", the name itself is never changed), any
// other name taken as cp932 already.
std::string FileNameText(std::string_view name);

}  // namespace miruka
