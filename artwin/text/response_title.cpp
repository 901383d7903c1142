/*
 * Derives a response's title and the quoted name from an article's title. ResponseTitle shortens
 * the text first, then NumberReply raises the count of a leading reply prefix, and
 * RemoveReplyPrefixes drops the uncounted prefixes behind it. Scans step by whole characters, so
 * the second byte of a double-byte character is not taken for a character of its own.
 */
#include "artwin/text/response_title.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "store/text_utils.h"

namespace miruka {

namespace {

const char kFullBlank[] = "　";

// Gives the character's length in bytes. A lead byte at the very end counts as 1, so a scan does
// not step past the string.
int CharAt(const std::string& s, size_t i)
{
    return i + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
}

// Byte offset of `what` in `s` at a character boundary, or npos.
size_t FindChar(const std::string& s, const std::string& what, size_t from = 0)
{
    for (size_t i = from; i < s.size(); i += CharAt(s, i))
        if (s.compare(i, what.size(), what) == 0) return i;
    return std::string::npos;
}

bool IsReplyLetters(const std::string& s, size_t i)
{
    if (i + 1 >= s.size()) return false;
    const char a = s[i], b = s[i + 1];
    return ((a == 'R' || a == 'r') && (b == 'E' || b == 'e')) || (a == 'C' && b == 'o');
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// CutAtWidth works in place on a C string, hence the writable copy with its own terminator.
std::string CutBytes(const std::string& s, int n)
{
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back('\0');
    CutAtWidth(buf.data(), n);
    return buf.data();
}

std::string WithoutTrailingBlanks(const std::string& s)
{
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back('\0');
    TrimBlanks(buf.data());
    return buf.data();
}

bool StartsNoCase(const std::string& s, const char* two)
{
    return s.size() >= 2 && std::tolower(static_cast<unsigned char>(s[0])) == two[0] &&
           std::tolower(static_cast<unsigned char>(s[1])) == two[1];
}

// "RE^%d:%s" / "Co^%d:%s" for a title that begins with a reply prefix; the title itself
// otherwise.
std::string NumberReply(const std::string& t)
{
    // "RE:abc" becomes "RE^2:abc" and "RE^3:abc" becomes "RE^4:abc". A "#" or digit right after
    // "RE:" leaves the title as it is.
    const bool re = StartsNoCase(t, "re");
    if (!re && !StartsNoCase(t, "co")) return t;
    if (t.size() < 3) return t;
    int count = 0;
    std::string text;
    if (t[2] == ':') {
        if (t.size() > 3 && (t[3] == '#' || IsDigit(t[3]))) return t;
        count = 2;
        text = t.substr(3);
    } else if (t[2] == '^') {
        int n = 0;
        // At most two digits are read, so the new count is at most 100 and fits into head.
        for (size_t i = 3; i < 5 && i < t.size() && IsDigit(t[i]); ++i) n = n * 10 + (t[i] - '0');
        const size_t colon = t.find(':');
        if (colon == std::string::npos) return t;
        count = n + 1;
        text = t.substr(colon + 1);
    } else {
        return t;
    }
    char head[16];
    std::snprintf(head, sizeof head, re ? "RE^%d:" : "Co^%d:", count);
    return head + text;
}

}  // namespace

std::string RemoveReplyPrefixes(const std::string& title)
{
    std::string out;
    bool justRemoved = false;
    size_t i = 0;
    while (i < title.size()) {
        // A prefix is matched anywhere in the title, but not directly after one just removed:
        // "RE:RE:abc" gives "RE:abc". "RE^2:" stays because "^" is not among the characters
        // tested.
        if (!justRemoved && IsReplyLetters(title, i) && i + 2 < title.size() &&
            (title[i + 2] == '#' || title[i + 2] == ':' || IsDigit(title[i + 2]))) {
            i += 3;
            while (i < title.size() && (title[i] == '#' || title[i] == '>' || IsDigit(title[i]))) ++i;
            justRemoved = true;
            continue;
        }
        justRemoved = false;
        const int n = CharAt(title, i);
        out.append(title, i, n);
        i += n;
    }
    return out;
}

std::string ResponseTitle(const std::string& title, int kind)
{
    std::string t = title;
    // Only a title holding "$8" is changed, but then each "$" in it becomes a blank: "a$8b$1"
    // gives "a 8b 1".
    if (FindChar(t, "$8") != std::string::npos)
        for (size_t i = 0; i < t.size(); i += CharAt(t, i))
            if (t[i] == '$') t[i] = ' ';
    t = CutBytes(t, 40);
    const size_t gt = FindChar(t, ">");
    // "Taro>Hello" becomes "Hello"; a title that begins or ends with ">" is kept whole.
    if (!t.empty() && t[0] != '>' && gt != std::string::npos && t.back() != '>') t = t.substr(gt + 1);
    // Must come before the cut below, which would find this blank at offset 0 and leave an empty
    // title.
    if (t.compare(0, 2, kFullBlank) == 0) t = t.substr(2);
    if (kind < 40) {
        const size_t blank = FindChar(t, kFullBlank);
        if (blank != std::string::npos) t = t.substr(0, blank);
    }
    t = WithoutTrailingBlanks(t);
    // The order matters: "RE:RE:abc" is first numbered to "RE^2:RE:abc" and then loses the inner
    // prefix, giving "RE^2:abc".
    return RemoveReplyPrefixes(NumberReply(t));
}

// Takes the text before the first ">": "RE: Taro>Hi" loses "RE:" and the blank behind it and gives
// "Taro>". A name over 16 bytes, ">" included, gives an empty string and is not shortened.
std::string QuoteName(const std::string& title)
{
    const size_t gt = FindChar(title, ">");
    if (gt == std::string::npos || gt == 0) return std::string();
    std::string name = RemoveReplyPrefixes(title.substr(0, gt));
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    name += ">";
    return name.size() > 16 ? std::string() : name;
}

}  // namespace miruka
