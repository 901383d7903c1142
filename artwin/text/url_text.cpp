/*
 * Finds URLs in article rows and prepares the browser's command words. A row is searched for a
 * scheme, read up to the first byte that cannot belong to a URL, and then trimmed at its end. The
 * row search uses the same function, so a row counts exactly when a URL can be taken from it.
 */
#include "artwin/text/url_text.h"

#include <algorithm>
#include <cstring>

#include "artwin/text/selection_text.h"
#include "store/command_words.h"
#include "store/line_text.h"

namespace miruka {

const char kNoUrlFound[] = "ＵＲＬが見つかりません";

namespace {

// The printable ASCII characters that RFC 3986 allows in a URL, with "%".
bool IsUrlCharacter(unsigned char c)
{
    // The upper bound also stops at a double-byte character's lead byte. Its trail byte can look
    // like an ASCII letter and would otherwise be read as part of the URL.
    if (c <= 0x20 || c >= 0x7F) return false;
    return std::strchr("\"<>\\^`{|}", c) == nullptr;
}

size_t Count(const std::string& text, char c) { return static_cast<size_t>(std::count(text.begin(), text.end(), c)); }

// Sentence punctuation after a URL, and a bracket that closes nothing in it, are not
// part of it.
void DropTrailingPunctuation(std::string& url, size_t schemeLength)
{
    while (url.size() > schemeLength) {
        const char last = url.back();
        const bool punctuation = std::strchr(".,;:!?'", last) != nullptr;
        const bool unopened = (last == ')' && Count(url, ')') > Count(url, '(')) ||
                              (last == ']' && Count(url, ']') > Count(url, '['));
        if (!punctuation && !unopened) break;
        url.pop_back();
    }
}

const char* FirstOf(const char* row, std::initializer_list<const char*> schemes)
{
    const char* first = nullptr;
    for (const char* s : schemes) {
        const char* at = FindText(row, s);
        if (at != nullptr && (first == nullptr || at < first)) first = at;
    }
    return first;
}

}  // namespace

std::string UrlInRow(const std::string& row)
{
    const char* text = row.c_str();
    const char* start = FirstOf(text, {"http://", "https://"});
    if (start == nullptr) start = FindText(text, "ftp://");
    if (start == nullptr) return std::string();
    const char* end = start;
    while (*end != '\0' && IsUrlCharacter(static_cast<unsigned char>(*end))) ++end;
    std::string url(start, end);
    // The length of the scheme with its "://", below which nothing is trimmed: for "http" the
    // colon is at 4, which makes 7.
    DropTrailingPunctuation(url, static_cast<size_t>(std::strchr(start, ':') - start) + 3);
    return url;
}

int FirstUrlRow(const std::vector<std::string>& rows, const std::vector<char>& flags, bool onlySelected)
{
    const size_t count = std::min(rows.size(), static_cast<size_t>(kMaxSelectedRows));
    for (size_t r = 0; r < count; ++r) {
        if (onlySelected && (r >= flags.size() || flags[r] != 'Y')) continue;
        if (!UrlInRow(rows[r]).empty()) return static_cast<int>(r);
    }
    return -1;
}

std::string WebAddressOfSpan(const std::string& span)
{
    const size_t start = span.find_first_not_of(' ');
    if (start == std::string::npos || span[start] == '-') return std::string();
    // A character other than a blank is known to exist here, so the last one is found too: " ab "
    // has its first at 1 and its last at 2, which gives a length of 2.
    return span.substr(start, span.find_last_not_of(' ') - start + 1);
}

bool WebBrowserSet(const std::string& webExe)
{
    return !CommandWords(webExe).empty() && webExe.find('*') == std::string::npos;
}

std::vector<std::string> WebArguments(const std::string& webExe, const std::string& address)
{
    std::vector<std::string> arguments = CommandWords(webExe);
    // Added after the setting was split into words, so blanks inside the address do not divide it.
    arguments.push_back(address);
    return arguments;
}

}  // namespace miruka
