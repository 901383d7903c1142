// Store operations behind the rewriting commands: duplicate marking, log-cut grouping
// and the command echo of the extract writer.
#include <cstdio>
#include <cstring>
#include <string>

#include "store/article_base.h"
#include "store/display_orders.h"
#include "store/text_utils.h"

namespace miruka {

namespace {

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` (within `width` bytes) starts with `prefix` (`prefixLength` bytes), the case of
// single-byte ASCII letters ignored. The second byte of a double-byte character is
// compared as it is: folding it would make ア (83 41) equal ヂ (83 61).
bool StartsWithNoCase(const char* text, size_t width, const char* prefix, size_t prefixLength)
{
    if (prefixLength > width) return false;
    for (size_t i = 0; i < prefixLength; ++i) {
        // A text that ends before the prefix does is no match, while an empty prefix matches every
        // text.
        if (text[i] == '\0') return false;
        // A lead byte that is the last byte of the prefix is compared alone below, so a prefix cut
        // inside a character can still match.
        if (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < prefixLength) {
            if (text[i] != prefix[i] || text[i + 1] != prefix[i + 1]) return false;
            ++i;
            continue;
        }
        if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
    }
    return true;
}

bool EqualsNoCase(const char* text, size_t width, const char* other)
{
    const size_t n = std::strlen(other);
    // The prefix test has shown that n is at most width, so text[n] is read only inside the field.
    // A field filled to its last byte has no NUL and is equal by its width alone.
    return StartsWithNoCase(text, width, other, n) && (n == width || text[n] == '\0');
}

// Stops at the NUL or at the end of the field, so leftover bytes behind the NUL do not count and a
// full field needs no terminator.
template <size_t N>
bool SameText(const char (&x)[N], const char (&y)[N]) { return std::strncmp(x, y, N) == 0; }

// Leading blanks, an optional sign and digits, as a number; saturates instead of
// overflowing on a long run of digits.
long NumberOf(const char* text, size_t width)
{
    size_t i = 0;
    while (i < width && text[i] == ' ') ++i;
    bool negative = false;
    if (i < width && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long value = 0;
    for (; i < width && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The last value that still takes a digit is 99999999999, so the result has at most twelve
        // digits; later digits are passed over.
        if (value < 100000000000L) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Year digit and month of a "YY/MM/DD" date: 97/05/03 gives 705.
long YearMonthOf(const Article& a)
{
    const size_t n = strnlen(a.date, sizeof a.date);
    // A position beyond the end of a short date becomes a NUL, which ends the number there, so an
    // empty date gives 0. 97/10/03 gives "710".
    const char digits[3] = {n > 1 ? a.date[1] : '\0', n > 3 ? a.date[3] : '\0', n > 4 ? a.date[4] : '\0'};
    return NumberOf(digits, sizeof digits);
}

template <size_t N>
std::string FieldText(const char (&field)[N]) { return std::string(field, strnlen(field, N)); }

}  // namespace

// Relies on the forum order to bring equal articles next to each other, and marks the earlier one
// of each equal pair. Of three copies the first two are marked and the last stays. The marked
// records remain in the table, and the result is 1 or 0, not the number of copies.
int ArticleBase::MarkDuplicates(int order, int count)
{
    count = SortableCount(count);
    SortArticles(kOrderForum, count);
    int found = 0;
    for (int i = 0; i + 1 < count; ++i) {
        Article& a = *At(i);
        const Article& next = *At(i + 1);
        // Deleted articles sort last; a copy is never dropped because of a deleted one,
        // or running this twice would delete the copy the first run kept.
        if (a.state == kStateDeleted || next.state == kStateDeleted) break;
        if (a.forumIndex == next.forumIndex && SameText(a.number, next.number) &&
            SameText(a.title, next.title) && SameText(a.date, next.date) && SameText(a.time, next.time)) {
            a.markNo = 0;
            a.state = kStateDeleted;
            found = 1;
        }
    }
    // Needed even when nothing was found, because the sort above has already replaced the caller's
    // order.
    SortArticles(order, count);
    return found;
}

// The first character of the key chooses the test: "?" compares forum codes with codePrefix, "$"
// wants a name equal to the rest of the key, and anything else is the beginning of a name. An
// empty key therefore takes every forum up to the limit. `selected` needs room for
// kMaxLogCutForums indexes, which are stored in ascending order.
int ArticleBase::LogCutForums(const char* key, const char* codePrefix, int* selected) const
{
    if (key == nullptr) key = "";
    if (codePrefix == nullptr) codePrefix = "";
    int selectedCount = 0;
    const size_t prefixLength = std::strlen(codePrefix);
    for (int f = 0; f < kMaxForums && selectedCount < kMaxLogCutForums; ++f) {
        const ForumEntry* e = Forum(f);
        // The first missing entry ends the search, so the forum table must be filled without gaps.
        if (e == nullptr) break;
        bool take;
        if (key[0] == '?') take = StartsWithNoCase(e->code, sizeof e->code, codePrefix, prefixLength);
        else if (key[0] == '$') take = EqualsNoCase(e->name, sizeof e->name, key + 1);
        else take = StartsWithNoCase(e->name, sizeof e->name, key, std::strlen(key));
        if (take) selected[selectedCount++] = f;
    }
    return selectedCount;
}

// Mode 0 picks all articles of the selected forums that are not deleted. Modes 1 (blocks of
// article numbers) and 2 (year digit and month) work in two calls: with group 0 the group values
// are listed in Groups() and their number is returned, then a call with one of those values picks
// its articles. Picked articles are numbered from 1 in markNo. The articles are left in forum
// order.
int ArticleBase::GroupForLogCut(int count, const char* key, const char* codePrefix, int blockSize, int group, int mode)
{
    if (key == nullptr) key = "";
    if (codePrefix == nullptr) codePrefix = "";
    if (mode == 1 && blockSize < 1) return 0;   // no block size, no blocks
    count = SortableCount(count);

    int32_t* groups = Groups();
    // Done before the forums are looked up, so a listing that selects no forum does not leave the
    // groups of an earlier call behind.
    if (mode > 0 && group == 0) std::memset(groups, 0, sizeof(int32_t) * kMaxGroups);
    SortArticles(kOrderForum, count);

    int selected[kMaxLogCutForums];
    const int selectedCount = LogCutForums(key, codePrefix, selected);
    if (selectedCount == 0) return 0;
    const size_t prefixLength = std::strlen(codePrefix);

    // With a code prefix, the article's forum code must start with it less its last byte.
    const size_t familyLength = prefixLength > 0 ? prefixLength - 1 : 0;
    int appended = 0;
    int picked = 0;
    auto pick = [&picked](Article& a) {
        a.markNo = ++picked;
        a.state = kStateFiltered;
    };
    for (int s = 0; s < selectedCount; ++s) {
        const int f = selected[s];
        const ForumEntry* e = Forum(f);
        // Matters when the key selected the forums by name: with the prefix "AB1", a selected
        // forum is used only if its code starts with "AB".
        if (prefixLength > 0 && !StartsWithNoCase(e->code, sizeof e->code, codePrefix, familyLength)) continue;
        for (int i = 0; i < count; ++i) {
            Article& a = *At(i);
            // Deleted articles must be passed over here, since picking overwrites the state and
            // would bring them back.
            if (a.forumIndex != f || a.state == kStateDeleted) continue;
            if (mode == 0) {
                pick(a);
                continue;
            }
            long value;
            if (mode == 1) {
                if (a.kind == 1 || a.kind == 11 || a.kind == 31) continue;   // mail has no blocks
                // Blocks count from 1: with a block size of 100, article 100 falls into block 1
                // and article 101 into block 2.
                value = (NumberOf(a.number, sizeof a.number) - 1) / blockSize + 1;
            } else if (mode == 2) {
                value = YearMonthOf(a);
            } else {
                continue;
            }
            if (group == 0) {
                // Only the value listed last is compared, so a value that comes back after another
                // one, as when the next forum starts again at block 1, is listed a second time.
                // Values beyond kMaxGroups are dropped.
                if (appended < kMaxGroups && (appended == 0 || groups[appended - 1] != value))
                    groups[appended++] = static_cast<int32_t>(value);
            } else if (value == group) {
                pick(a);
            }
        }
    }
    return (mode > 0 && group == 0) ? appended : picked;
}

// The `kind` argument alone chooses the form of the echo; the article's own kind is not looked at.
// A position without an article, or a kind without a case, gives an empty text.
std::string ArticleBase::CommandEcho(int kind, int position)
{
    if (position < 0 || position >= kMaxArticles || At(position) == nullptr) return "";
    const Article& a = *At(position);
    const ForumEntry* e = Forum(a.forumIndex);
    // An article whose forum has no entry borrows forum 0; if that is missing too, code and name
    // stay empty and the number is 0.
    if (e == nullptr) e = Forum(0);
    const std::string code = e ? FieldText(e->code) : std::string();
    const std::string name = e ? FieldText(e->name) : std::string();
    const int number = e ? e->number : 0;

    char buf[512];
    switch (kind) {
    case 2:
        // Numbers from 50 up are shown as COM less 50, so 53 prints as "COM( 3)" and 12 as
        // "FOR(12)".
        std::snprintf(buf, sizeof buf, "\r\n- %s  %s(%2d):%s          -\r\n", code.c_str(),
                      number < 50 ? "FOR" : "COM", number < 50 ? number : number - 50, name.c_str());
        return buf;
    case 5:
        return "ＯＳＬ\r\n番号またはコマンド=\r\n" + FieldText(a.title) + "\r\n\r\n";
    case 6:
        return "\r\nＩＤ[" + FieldText(a.id) + "]またはコマンド=\r\n";
    case 7:
        return "番号またはコマンド=" + code + "\r\n";
    case 12:
        std::snprintf(buf, sizeof buf, "\r\n- %s  MES(%2d):%s          -\r\n", code.c_str(), number, name.c_str());
        return buf;
    case 13:
        if (name == "ＨＰ") return "";
        return "ID  < HP >\r\n：\r\n" + name + "\r\n";
    case 15:
    case 17: {
        std::string text = "\r\n＞GO " + code + "\r\n＞LIB\r\nデータライブラリ (1:データ一覧  )\r\n";
        if (kind == 17) {
            // Going through NumberOf drops leading blanks and zeros, so "  007" is echoed as 7.
            std::snprintf(buf, sizeof buf, "＞%ld\r\n", NumberOf(a.number, sizeof a.number));
            text += buf;
        }
        return text;
    }
    case 19:
        return "\r\n＞GO " + code + "\r\n";
    case 20:
        return "\r\n＞GO " + code + "\r\n1:お知らせ\r\n";
    case 42:
        return "インターネットニュース\r\n\r\n";
    case 103:
        return "\r\n前回までのお知らせ\r\n\r\n";
    default:
        return "";
    }
}

}  // namespace miruka
