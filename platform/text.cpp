/*
 * Converts between program text and QString by passing UTF-16 to and from the store's functions.
 */
#include "platform/text.h"

#include "store/cp932_text.h"

namespace miruka::platform {

namespace {

QString FromUtf16(const std::u16string& text)
{
    // QString copies the characters, so the temporary u16string may go afterwards.
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string_view Utf16Of(const QString& text)
{
    // The view borrows the QString's buffer and must not outlive it or a change to it.
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

}  // namespace

QString ToScreen(std::string_view cp932) { return FromUtf16(ShownUtf16(cp932)); }

bool FromScreen(const QString& text, std::string& out, char32_t* bad) { return TypedToCp932(Utf16Of(text), out, bad); }

QString FileNameToScreen(std::string_view name) { return FromUtf16(ShownFileName(name)); }

std::string FileNameFromScreen(const QString& typed) { return FileNameOf(Utf16Of(typed)); }

}  // namespace miruka::platform
