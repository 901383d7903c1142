/*
 * Checks a regular-expression matcher over Shift-JIS text, where a character is one or two bytes,
 * so a result carries its start and length in both bytes and characters. The tables of pattern,
 * text and expected result go through CheckTable and Find into MatchPattern; each table fixes one
 * area, such as anchors, classes or backtracking order. Further tests time-stress nested
 * repetitions, probe the size limits, and run patterns built by KanaPattern. The last part repeats
 * the checks on CompiledPattern, which is built once and matched against many texts, and compares
 * both ways with answers from a Python script.
 */
#include "store/pattern_matcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "store/text_utils.h"

namespace miruka {
namespace {

// Mirrors the four fields of MatchResult. Columns are 0-based: あい in "xあいy" gives {1, 1, 4, 2},
// that is byte 1, character 1, four bytes, two characters.
struct Match {
    int byteColumn;
    int charColumn;
    int byteLength;
    int charLength;
};
// Needs values that no real match can have. Zeros would not do, because an empty match at the
// start of a text is {0, 0, 0, 0}.
constexpr Match kNoMatch = {-1, -1, -1, -1};

bool operator==(const Match& a, const Match& b)
{
    return a.byteColumn == b.byteColumn && a.charColumn == b.charColumn && a.byteLength == b.byteLength &&
           a.charLength == b.charLength;
}

// GoogleTest picks this operator up when it prints a failed comparison, so a failure shows the
// four numbers or "no match" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Match& m)
{
    if (m == kNoMatch) return out << "no match";
    return out << "{" << m.byteColumn << ", " << m.charColumn << ", " << m.byteLength << ", " << m.charLength << "}";
}

// Takes the pattern first, while MatchPattern takes the text first. A return of 0 means not found,
// and r is then left unread. Both strings go over as bare C strings, so a NUL inside either would
// end it there.
Match Find(const std::string& pattern, const std::string& text)
{
    MatchResult r;
    if (MatchPattern(text.c_str(), pattern.c_str(), &r) == 0) return kNoMatch;
    return {r.byteColumn, r.charColumn, r.byteLength, r.charLength};
}

struct MatchCase {
    const char* name;
    const char* pattern;
    const char* text;
    Match want;
};

// Uses EXPECT rather than ASSERT, so one failing row does not hide the rows after it. The row's
// name, pattern and text go into the message, since the line number is the same for every row.
void CheckTable(const MatchCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(Find(cases[i].pattern, cases[i].text), cases[i].want)
            << cases[i].name << ": " << cases[i].pattern << " in " << cases[i].text;
}

// Several rows depend on the Shift-JIS bytes: ア is 83 41, whose second byte is the code of "A",
// and ソ is 83 5C, whose second byte is a backslash. A search for "A" in "アA" must therefore skip
// the pair and answer byte 2, character 1.
const MatchCase kElements[] = {
    {"star repeats the element before it", "ab*c", "xxabbbcyy", {2, 2, 5, 5}},
    {"double-byte counts once", "あい", "xあいy", {1, 1, 4, 2}},
    {"dot takes a double-byte character", "a.c", "aあc", {0, 0, 4, 3}},
    {"dot never matches the end", "a.c", "ac", kNoMatch},
    {"dot takes line-end bytes", "c..", "abc\r\n", {2, 2, 3, 3}},
    {"question mark takes one at most", "ab?c", "xxabbcyy", kNoMatch},
    {"plus needs one", "ab+c", "xxacyy", kNoMatch},
    {"case matters", "ABC", "abc", kNoMatch},
    {"half-width kana is not its full-width form", "ｱ", "ア", kNoMatch},
    {"a trail byte is never a character of its own", "A", "アA", {2, 1, 1, 1}},
    {"a backslash trail byte is not a backslash", "\\\\", "ソ\\", {2, 1, 1, 1}},
    {"a lead byte before the end is one byte", "\\x82", "a\x82", {1, 1, 1, 1}},
    {"dot takes a lone lead byte", "a.", "a\x82", {0, 0, 2, 2}},
    {"a lead byte takes any non-NUL second byte", "\\r", "\x82\r", kNoMatch},
    {"right bracket outside a class", "a]", "a]", {0, 0, 2, 2}},
    {"group with a star", "x(ab)*y", "xababy", {0, 0, 6, 6}},
};

TEST(PatternMatcher, Elements) { CheckTable(kElements, std::size(kElements)); }

// The anchors differ from common regex dialects. A leading caret binds the whole pattern, so
// "^a|b" does not find the b in "xb". A dollar anchors only where nothing but closing parentheses,
// or an unmatched one that ends the pattern, follows it; before a bar, a star or more text it is a
// plain character. The end lies after CR LF, so "c$" misses "abc\r\n".
const MatchCase kAnchors[] = {
    {"caret anchors at the start", "^ab", "abx", {0, 0, 2, 2}},
    {"caret start only", "^ab", "xab", kNoMatch},
    {"caret anchors every alternative", "^a|b", "xb", kNoMatch},
    {"dollar anchors at the end", "ab$", "xab", {1, 1, 2, 2}},
    {"dollar end only", "ab$", "abx", kNoMatch},
    {"the end is after the line end", "c$", "abc\r\n", kNoMatch},
    {"line end written out", "c\\r\\n$", "abc\r\n", {2, 2, 3, 3}},
    {"dollar alone is the end position", "$", "ab", {2, 2, 0, 0}},
    {"caret and dollar: the empty text", "^$", "", {0, 0, 0, 0}},
    {"dollar before a bar is a literal", "a$|b", "xa$", {1, 1, 2, 2}},
    {"dollar inside a group before more is a literal", "(a$)b", "a$b", {0, 0, 3, 3}},
    {"dollar before closing parentheses anchors", "(x|b$)", "bb", {1, 1, 1, 1}},
    {"dollar before an unmatched parenthesis anchors", "a$)x", "aa", {1, 1, 1, 1}},
    {"dollar with a star is a literal", "a$*", "a$$", {0, 0, 3, 3}},
    {"caret after the start is a literal", "a^b", "a^b", {0, 0, 3, 3}},
    {"second caret is a literal", "^^", "^x", {0, 0, 1, 1}},
    {"caret inside a group is a literal", "(^a)", "x^a", {1, 1, 2, 2}},
};

TEST(PatternMatcher, Anchors) { CheckTable(kAnchors, std::size(kAnchors)); }

// A right bracket closes a class even as its first character: "[]a]" is an empty class followed by
// "a]", and "[^]a]" is any character followed by "a]", hence three bytes in "xa]". Ranges compare
// character codes with single bytes below double bytes, so "[a-あ]" includes the half-width ｱ (B1),
// and "[c-a]" works as "[a-c]".
const MatchCase kClasses[] = {
    {"negated class", "[^abc]", "abcd", {3, 3, 1, 1}},
    {"hyphen before the bracket is dropped", "[a-]", "-", kNoMatch},
    {"hyphen first is a member", "[-a]", "-", {0, 0, 1, 1}},
    {"hyphen alone is a member", "[-]", "x-", {1, 1, 1, 1}},
    {"hyphen after a range is a member", "[a-c-e]", "d-", {1, 1, 1, 1}},
    {"escaped hyphen is a member", "[a\\-z]", "m-", {1, 1, 1, 1}},
    {"range in reverse order", "[c-a]", "xb", {1, 1, 1, 1}},
    {"empty class matches nothing", "[]a]", "a]", kNoMatch},
    {"negated empty class matches anything", "[^]", "あ", {0, 0, 2, 1}},
    {"negated empty class then more", "[^]a]", "xa]", {0, 0, 3, 3}},
    {"escaped right bracket is a member", "[\\]]", "a]", {1, 1, 1, 1}},
    {"escaped letter in a class is capital", "[\\a]", "aA", {1, 1, 1, 1}},
    {"unclosed class runs to the end", "[ab", "xb", {1, 1, 1, 1}},
    {"double-byte range", "[ぁ-ん]", "アいa", {2, 1, 2, 1}},
    {"katakana is not in a hiragana range", "[ぁ-ん]", "ア", kNoMatch},
    {"single bytes order before double bytes", "[a-あ]", "ｱ", {0, 0, 1, 1}},
    {"negated class takes a double-byte character", "[^a]", "aあ", {1, 1, 2, 1}},
    {"range of escapes", "[\\t-\\r]", "a\n", {1, 1, 1, 1}},
};

TEST(PatternMatcher, Classes) { CheckTable(kClasses, std::size(kClasses)); }

// The numeric escapes take as many hex digits as they find up to their limit: "\j24220" is JIS
// 2422 (あ) followed by a literal 0. With no digit at all the escape falls back to the capital
// letter, so "\xg" looks for "Xg" and finds it at byte 2 of "xgXg".
const MatchCase kEscapes[] = {
    {"hex escape is that byte", "\\x41", "aA", {1, 1, 1, 1}},
    {"escaped small letter is capital", "\\a", "aA", {1, 1, 1, 1}},
    {"Shift-JIS escape", "\\J82A0", "aあ", {1, 1, 2, 1}},
    {"JIS escape", "\\j2422", "aあ", {1, 1, 2, 1}},
    {"tab, line feed, carriage return", "\\t\\N\\r", "x\t\n\r", {1, 1, 3, 3}},
    {"escaped full stop", "a\\.b", "axb a.b", {4, 4, 3, 3}},
    {"escaped backslash", "\\\\", "a\\", {1, 1, 1, 1}},
    {"escaped double-byte character", "\\あ", "あ", {0, 0, 2, 1}},
    {"backslash at the end is nothing", "a\\", "a", {0, 0, 1, 1}},
    {"escaped star is a literal", "a\\*", "aa*", {1, 1, 2, 2}},
    {"hex escape with one digit", "\\x9", "a\t", {1, 1, 1, 1}},
    {"hex escape with no digit is the letter", "\\xg", "xgXg", {2, 2, 2, 2}},
    {"JIS escape with no digit is the letter", "\\j", "jJ", {1, 1, 1, 1}},
    {"Shift-JIS escape with no digit is the letter", "\\J", "jJ", {1, 1, 1, 1}},
    {"short JIS value is a single byte", "\\j41", "aA", {1, 1, 1, 1}},
    {"short Shift-JIS value is a single byte", "\\J41", "aA", {1, 1, 1, 1}},
    {"hex digits stop at four", "\\j24220", "あ0", {0, 0, 3, 2}},
    {"Shift-JIS escape of an irregular pair", "\\J8220", "x\x82 ", {1, 1, 2, 1}},
    {"an irregular pair is not its second byte", " ", "\x82 ", kNoMatch},
};

TEST(PatternMatcher, Escapes) { CheckTable(kEscapes, std::size(kEscapes)); }

// The text is chosen so that a wrong reading shows. If the leading bar in "|a" made an empty
// alternative, "b" would give {0, 0, 0, 0} instead of no match; a trailing bar does make one, so
// "a|" gives just that.
const MatchCase kIrregular[] = {
    {"leading star is ignored", "*a", "ba", {1, 1, 1, 1}},
    {"leading bar is ignored", "|a", "b", kNoMatch},
    {"trailing bar adds the empty stretch", "a|", "b", {0, 0, 0, 0}},
    {"a bar after a bar is ignored", "a||b", "b", {0, 0, 1, 1}},
    {"leading operators in a group are ignored", "(*+?|a)b", "b", kNoMatch},
    {"star after the caret is ignored", "^*a", "a", {0, 0, 1, 1}},
    {"unmatched right parenthesis ends the pattern", "ab)cd", "abxx", {0, 0, 2, 2}},
    {"unclosed group runs to the end", "(ab", "xab", {1, 1, 2, 2}},
    {"empty pattern matches at the start", "", "abc", {0, 0, 0, 0}},
    {"empty pattern in an empty text", "", "", {0, 0, 0, 0}},
    {"empty group", "()", "x", {0, 0, 0, 0}},
};

TEST(PatternMatcher, IrregularPatterns) { CheckTable(kIrregular, std::size(kIrregular)); }

// The order in which choices are tried decides the answer, not the longest match: "a|ab" stops
// after one byte of "ab". In "(()|a)*" the empty alternative comes first and ends the loop at
// length 0, but with a "b" to follow, its failure sends the matcher back to take "a" twice, giving
// length 3 in "aab".
const MatchCase kBacktracking[] = {
    {"greedy star gives back", "a.*c", "abcbc", {0, 0, 5, 5}},
    {"star gives back for the rest", "a*ab", "aaab", {0, 0, 4, 4}},
    {"question mark after a star is one more operator", "a.*?c", "abcbc", {0, 0, 5, 5}},
    {"two stars", "a**", "aa", {0, 0, 2, 2}},
    {"question mark after question mark", "a??", "a", {0, 0, 1, 1}},
    {"left alternative wins though shorter", "a|ab", "ab", {0, 0, 1, 1}},
    {"backtracking into the right alternative", "(a|ab)c", "abc", {0, 0, 3, 3}},
    {"empty match at the first position", "b*", "abc", {0, 0, 0, 0}},
    {"earlier start beats the left alternative", "b|ab", "ab", {0, 0, 2, 2}},
    {"a repetition that matched empty ends the loop", "(()|a)*", "aa", {0, 0, 0, 0}},
    {"the same holds for plus", "(()|a)+", "aa", {0, 0, 0, 0}},
    {"the rest can still pull in more repetitions", "(()|a)*b", "aab", {0, 0, 3, 3}},
    {"an optional body repeats while it consumes", "(a?)*", "aa", {0, 0, 2, 2}},
    {"plus over a star", "(a*)+b", "aab", {0, 0, 3, 3}},
};

TEST(PatternMatcher, BacktrackingOrder) { CheckTable(kBacktracking, std::size(kBacktracking)); }

// Patterns that take a plain backtracker exponential time; the answers are what such
// a backtracker gives once it is done.
TEST(PatternMatcher, NestedRepetitionsAnswer)
{
    // Each further "a" multiplies the ways nested loops can divide the run, so at these lengths
    // trying them one by one would never finish in practice. A hang here is as much a failure as a
    // wrong answer.
    const std::string a82(82, 'a');
    const std::string a164(164, 'a');
    EXPECT_EQ(Find("(a*)*b", a82), kNoMatch);
    EXPECT_EQ(Find("(a*)*b", a82 + "b"), (Match{0, 0, 83, 83}));
    EXPECT_EQ(Find("((a|aa)*)*c", a82), kNoMatch);
    EXPECT_EQ(Find("((a|aa)*)*c", a164), kNoMatch);
    EXPECT_EQ(Find("((a|aa)*)*c", a164 + "c"), (Match{0, 0, 165, 165}));
    // The first 82 letters and CR LF fill bytes 0 to 83, and no match can cross the line end. The
    // search must give up on those starts before it succeeds at 84 with 82 letters and the "c", 83
    // bytes.
    EXPECT_EQ(Find("((a|aa)*)*c", a82 + "\r\n" + a82 + "c\r\n"), (Match{84, 84, 83, 83}));
    EXPECT_EQ(Find("(((((a*)*)*)*)*)*b", a164), kNoMatch);
    EXPECT_EQ(Find("(.*)*x(.*)*y", a164 + "x"), kNoMatch);
    EXPECT_EQ(Find("(a+)+$", a164 + "!"), kNoMatch);
    EXPECT_EQ(Find("(a|a?)+$", a164), (Match{0, 0, 164, 164}));
}

std::string Repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(PatternMatcher, EveryBuiltPatternOfA255ByteSearchTextFits)
{
    // Letters and hyphens make the longest patterns: eight bytes each.
    std::string text;
    // Gives "ab-de-g" and so on, a hyphen at each third place. The letters stay small, which the
    // full-width conversion below relies on.
    for (int i = 0; i < 255; ++i) text += i % 3 == 2 ? '-' : static_cast<char>('a' + i % 26);
    // KanaPattern rewrites its argument in place, so the search text is copied first and kept for
    // use as the line to be searched.
    std::string pattern = text;
    ASSERT_EQ(KanaPattern(pattern), 1);
    EXPECT_EQ(pattern.size(), 255u * 8);
    EXPECT_EQ(Find(pattern, "x" + text), (Match{1, 1, 255, 255}));

    std::string fullWidth;   // the same letters in full width find it too
    // Full-width small letters are 82 81 to 82 9A, so adding 20 hex to the ASCII code gives the
    // second byte: "a" (61) becomes 82 81. The hyphen maps to the two-byte long-vowel mark, which
    // makes 510 bytes for 255 characters.
    for (char c : text) fullWidth += c == '-' ? std::string("ー") : std::string{'\x82', static_cast<char>(c + 0x20)};
    EXPECT_EQ(Find(pattern, fullWidth), (Match{0, 0, 510, 255}));

    // The deepest nestings that 255 bytes can write: groups, stacked stars, and loops
    // inside loops that do not fold into one.
    const struct {
        std::string text;
        const char* line;
        Match want;
    } kDeep[] = {
        {Repeated("(", 254) + "a", "xA", {1, 1, 1, 1}},
        {"a" + Repeated("*", 254), "aaa", {0, 0, 3, 3}},
        {Repeated("(!|", 51) + Repeated(")*", 51), "!!!", {0, 0, 3, 3}},
        {Repeated("(!?", 51) + Repeated(")*", 51) + "x", "!!x", {0, 0, 3, 3}},
    };
    for (const auto& d : kDeep) {
        // The build works on a copy, because d.text is still needed for the failure message.
        std::string built = d.text;
        ASSERT_EQ(KanaPattern(built), 1);
        EXPECT_EQ(Find(built, d.line), d.want) << d.text;
    }
}

TEST(PatternMatcher, APatternBeyondTheWorkAreaIsNotFound)
{
    const std::string text(5000, 'a');
    // The limit is pinned from both sides: 4096 literals still match, and one more gives no match.
    // The text has 5000 letters, so that answer can come only from the limit and not from a text
    // that is too short.
    EXPECT_EQ(Find(std::string(4096, 'a'), text), (Match{0, 0, 4096, 4096}));
    EXPECT_EQ(Find(std::string(4097, 'a'), text), kNoMatch) << "longer than the work area";
    EXPECT_EQ(Find(Repeated("(", 300) + "a", text), kNoMatch) << "nested too deep";
    // About 3000 bytes long and 200 groups deep, so it stays below the length limit and below the
    // 254 levels accepted in the test above. What it exceeds is the room for loop states.
    EXPECT_EQ(Find(Repeated("(a?", 200) + Repeated("a?", 1000) + Repeated(")*", 200), text), kNoMatch)
        << "too many loop states";
}

// ---- a pattern compiled once ------------------------------------------------------

struct CompiledCase {
    const char* name;
    const char* text;
    Match want;
};

// The search texts' patterns look for the bytes of their characters first; bytes that
// only look like a character (a trail byte and the next byte) still get the full match.
TEST(CompiledPattern, AnswersAsTheMatcherForEveryLine)
{
    // Written in half-width kana, yet the built pattern has to find ミルカ in either width and in a
    // mixture of both.
    std::string pattern = "ﾐﾙｶ";
    ASSERT_EQ(KanaPattern(pattern), 1);
    const CompiledPattern compiled(pattern.c_str());
    // ミ is 83 7E. In the row that splits it, 88 83 is one character and 7E the next, so the bytes
    // are present but the character is not. The longer rows put the match across, up to and beyond
    // byte 16.
    const CompiledCase cases[] = {
        {"full-width", "xミルカy\r\n", {1, 1, 6, 3}},
        {"half-width", "ﾐﾙｶ\r\n", {0, 0, 3, 3}},
        {"mixed widths", "あﾐルｶ", {2, 1, 4, 3}},
        {"the bytes of ミ across two characters", "\x88\x83\x7eルカ", kNoMatch},
        {"one character missing", "ミル\r\n", kNoMatch},
        {"after the end of the text", "ミル\0カ", kNoMatch},
        {"empty", "", kNoMatch},
        {"across the first 16 bytes", "0123456789abcdeミルカ\r\n", {15, 15, 6, 3}},
        {"at the end of a long line", "0123456789012345678901234567890123456ﾐﾙカ", {37, 37, 4, 3}},
        {"a line of 16 bytes", "0123456789abcﾐﾙｶ", {13, 13, 3, 3}},
        {"a long line without it", "0123456789012345678901234567890123456ﾐﾙ\r\n", kNoMatch},
    };
    for (const CompiledCase& c : cases) {
        MatchResult r;
        // This form takes no length, so the text ends at its first NUL; the row "ミル\0カ" relies on
        // that. The result is copied into Match so that it can be compared and printed.
        const Match got = compiled.Match(c.text, &r) == 0 ? kNoMatch : Match{r.byteColumn, r.charColumn, r.byteLength, r.charLength};
        EXPECT_EQ(got, c.want) << c.name;
        // The same line goes through the uncompiled matcher too, so a row fails if the two ways
        // disagree.
        EXPECT_EQ(Find(pattern, c.text), c.want) << c.name;
    }
}

// A half-width kana byte is also the second byte of many kanji (暗 is 88 C3, the byte of
// ﾃ after 88; 亜 is 88 9F, both bytes such that could begin a pair): only bytes that
// begin a character of the text count, and the match is looked for from there on.
TEST(CompiledPattern, FindsOnlyCharactersOfTheText)
{
    std::string pattern = "ﾃｽﾄ";
    ASSERT_EQ(KanaPattern(pattern), 1);
    const CompiledPattern compiled(pattern.c_str());
    // Where a character begins can be known only by reading pairs from the start. In 亜ﾃｽﾄ (88 9F
    // C3 BD C4) a reader that started at 9F would pair it with C3 and lose the ﾃ; the right answer
    // is byte 2, character 1.
    const CompiledCase cases[] = {
        {"the byte of ﾃ inside a kanji", "暗ｽﾄ\r\n", kNoMatch},
        {"after one pair of bytes that could begin pairs", "亜ﾃｽﾄ", {2, 1, 3, 3}},
        {"inside the second kanji of such pairs", "亜暗ｽﾄ", kNoMatch},
        {"a kanji's byte first, the character later", "暗ｽﾄ ﾃｽﾄ\r\n", {5, 4, 3, 3}},
        {"a first character that fails, a later one that matches", "ﾃｽxテストﾃｽﾄ", {3, 3, 6, 3}},
        {"inside a kanji beyond the first 16 bytes", "亜亜亜亜亜亜亜亜暗ｽﾄ\r\n", kNoMatch},
        {"beyond the first 16 bytes", "亜亜亜亜亜亜亜亜ﾃｽﾄ\r\n", {16, 8, 3, 3}},
    };
    for (const CompiledCase& c : cases) {
        MatchResult r;
        const Match got = compiled.Match(c.text, &r) == 0 ? kNoMatch : Match{r.byteColumn, r.charColumn, r.byteLength, r.charLength};
        EXPECT_EQ(got, c.want) << c.name;
    }
    // A NUL inside the given length ends the text.
    const char withNul[] = "ab\0ﾃｽﾄ";
    // The given length covers the kana after the NUL as well, leaving out only the literal's own
    // terminator, so a hit would mean that the matcher read past the NUL.
    MatchResult r;
    EXPECT_EQ(compiled.Match(withNul, sizeof withNul - 1, &r), 0);
}

// ---- comparison with Python's backtracking engine ------------------------------------

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    // A lone "-" stands for no bytes. Fields are split at blanks, so an empty one would vanish and
    // shift those after it.
    if (hex == "-") return bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

TEST(PatternMatcher, AgreesWithPythonOnRandomPatterns)
{
    // Without a working python3 the test is skipped, not failed.
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string script = std::string(MIRUKA_FIXTURES) + "/../store/pattern_reference.py";
    FILE* pipe = popen(("python3 '" + script + "' 3000 1997").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    // A script that failed part way could leave a shortened list that still agrees, so its exit
    // status must be zero before any line is compared.
    ASSERT_EQ(pclose(pipe), 0);

    std::istringstream lines(output);
    std::string line;
    int cases = 0;
    int mismatches = 0;
    // The texts of one pattern follow each other: one compiled pattern answers them
    // all, after whatever the patterns before left in the work areas.
    std::string compiledFrom;
    std::unique_ptr<CompiledPattern> compiled;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string patternHex, textHex, first;
        fields >> patternHex >> textHex >> first;
        Match want = kNoMatch;
        // The third field is either "-" for no match or the byte column, and only in the latter
        // case do three more numbers follow.
        if (first != "-") {
            want.byteColumn = std::stoi(first);
            fields >> want.charColumn >> want.byteLength >> want.charLength;
        }
        const std::string pattern = FromHex(patternHex);
        const std::string text = FromHex(textHex);
        ++cases;
        const Match got = Find(pattern, text);
        // The counter goes up only on a mismatch, and after 20 the failures are counted but no
        // longer printed. The check on the compiled pattern shares it, so one line can count
        // twice.
        if (!(got == want) && ++mismatches <= 20)
            ADD_FAILURE() << "pattern " << pattern << " text " << text << ": got " << got << ", Python " << want;
        // The test for null matters when the first pattern is empty: it would equal the initial
        // compiledFrom, and the null pointer would be used below.
        if (!compiled || compiledFrom != pattern) {
            compiled = std::make_unique<CompiledPattern>(pattern.c_str());
            compiledFrom = pattern;
        }
        MatchResult r;
        const Match again = compiled->Match(text.c_str(), text.size(), &r) == 0
                                ? kNoMatch
                                : Match{r.byteColumn, r.charColumn, r.byteLength, r.charLength};
        if (!(again == want) && ++mismatches <= 20)
            ADD_FAILURE() << "compiled pattern " << pattern << " text " << text << ": got " << again << ", Python "
                          << want;
    }
    // Guards against passing on little or no output, since zero lines would also give zero
    // mismatches.
    EXPECT_GT(cases, 8000);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace miruka
