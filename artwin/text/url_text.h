#pragma once
// The URLs of an article's rows, for the web browser. A URL starts at the first
// "http://" or "https://" of a row, or, when the row has none, at its first "ftp://"
// (on a character boundary: a trail byte never starts one), and runs as far as the
// characters of a URL go: it ends at a blank, a double-byte or half-width kana
// character, a control byte or one of  " < > \ ^ ` { | } ; punctuation that closes a
// sentence (". , ; : ! ? '") and a closing bracket without its opening one are left out
// at its end.
#include <string>
#include <vector>

namespace miruka {

extern const char kNoUrlFound[];   // "ＵＲＬが見つかりません"

// The URL in the row, or empty when it has none.
std::string UrlInRow(const std::string& row);

// The first row (at most 1000 looked at) that holds a URL, among the rows whose flag is
// 'Y' when `onlySelected`, else among all; -1 when none does.
int FirstUrlRow(const std::vector<std::string>& rows, const std::vector<char>& flags, bool onlySelected);

// The address a span gives the browser: the span without the blanks around it; empty
// when nothing is left or it begins with "-" (the browser would take it for an option).
std::string WebAddressOfSpan(const std::string& span);

// True when the browser setting WebExe names a program (it is not empty and holds no "*").
bool WebBrowserSet(const std::string& webExe);
// The words of WebExe, then the address as one argument of its own.
std::vector<std::string> WebArguments(const std::string& webExe, const std::string& address);

}  // namespace miruka
