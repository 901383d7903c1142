/*
 * Checks the helpers that cut fields out of cp932 lines, where a second byte can look like a first
 * byte or like ASCII. Fixed examples pin the rules that differ on purpose. Random lines then
 * compare the fast functions with slow walks over whole characters, and the forms that work on a
 * window of a line with the std::string forms given a copy. One more test covers forum
 * registration, which uses the same cutting. The generators start from fixed seeds, so a failing
 * round can be repeated.
 */
#include "store/field_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "store/article_base.h"
#include "store/line_text.h"
#include "store/parse_line.h"
#include "store/text_utils.h"

namespace miruka {
namespace {

// The pairs of functions that differ on purpose: each recogniser keeps the one its
// fields were written with, so neither may drift towards the other.
TEST(FieldText, TextPieces)
{
    // got is filled while the table is built, which lets functions with different parameters share
    // one loop. All the calls have therefore run before the first comparison.
    const struct {
        const char* name;
        std::string got;
        std::string want;
    } kCases[] = {
        {"CR cut keeps a bare LF", CutAtCr("ab\ncd\r\n"), "ab\ncd"},
        {"line-end cut stops at a bare LF", CutAtLineEnd("ab\ncd\r\n"), "ab"},
        {"line-end cut stops at a CR", CutAtLineEnd("ab\r\n"), "ab"},
        {"nine-byte number splits a double-byte character", Right9("12345678あい"), "12345678\x82"},
        {"whole-character number stops before it", Right9WholeChars("12345678あい"), " 12345678"},
        {"short numbers are right-aligned alike", Right9("12") + "|" + Right9WholeChars("12"), "       12|       12"},
        {"trimming drops full-width blanks", Trimmed("ab　 "), "ab"},
        {"right trim keeps a full-width blank", TrimmedRight("ab　 "), "ab　"},
        {"cut keeps whole characters", Cut("abあ", 3), "ab"},
        {"columns stop at the line end", Columns("abcdef", 5, 4), "ef"},
        {"columns past the end are empty", Columns("abc", 9, 2), ""},
        {"columns leave out a character the window's end splits", Columns("aあい", 1, 4), "aあ"},
        {"columns from a later column split nothing either", Columns("あいう", 3, 3), "い"},
        {"a second byte with a first byte's value ends a character", Columns("亜亜x", 1, 4), "亜亜"},
        {"cut drops a first byte left alone", Cut("abc\x82", 10), "abc"},
        {"cut keeps a character whose second byte looks like a first", Cut("亜", 2), "亜"},
        {"blanks of a date become zeros", ZeroFilled("97/ 5/ 3"), "97/05/03"},
        {"backspaces take back a byte", BackspacesApplied("go fx\bmiru"), "go fmiru"},
    };
    for (const auto& c : kCases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Cut lengths and column windows agree with a walk over whole characters from the
// line's first byte, on lines of bytes that are first bytes, second bytes or both.
TEST(FieldText, CutsAgreeWithAWalkOverWholeCharacters)
{
    // Reference for CutLength: how many of the first n bytes remain when no character is split.
    // For "ab" and a double-byte character with n = 3 it stops at 2, since the next step would
    // reach 4.
    const auto walkCut = [](const std::string& s, int n) {
        std::size_t end = 0;
        bool lone = false;
        while (end < s.size()) {
            const bool lead = IsLeadByte(static_cast<unsigned char>(s[end]));
            const std::size_t length = lead && end + 1 < s.size() ? 2 : 1;
            // A negative n must become 0 before the conversion, or it would turn into a huge
            // limit.
            if (end + length > static_cast<std::size_t>(n > 0 ? n : 0)) break;
            lone = lead && length == 1;
            end += length;
        }
        // A first byte at the very end of the line has no partner and is dropped even when n has
        // room for it: "abc\x82" with n = 10 gives 3.
        return lone ? end - 1 : end;
    };
    // 81, 9F, E0 and FC can be the first or second byte of a character, so only a walk from the
    // line's start tells which they are. The array has no closing NUL, so sizeof counts just the
    // bytes to draw from.
    const char alphabet[] = {'a', ' ', '@', '\x81', '\x9f', '\xe0', '\xfc', '\xa0', '\x40', '\xdf'};
    unsigned seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string s;
        const int size = static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 24;
        for (int i = 0; i < size; ++i) s += alphabet[((seed = seed * 1103515245u + 12345u) >> 16) % sizeof alphabet];
        // Runs from below zero to past the end of the line, so both edges of the limit are
        // covered.
        for (int n = -1; n <= size + 2; ++n) {
            ASSERT_EQ(CutLength(s.c_str(), n), walkCut(s, n)) << "round " << round << " n " << n;
            for (int column = 0; column <= size + 1; ++column) {
                // Columns count from 1, and column 0 is taken as column 1.
                const std::size_t from = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
                std::string want;
                if (n > 0 && from < s.size()) {
                    const std::size_t end = std::min(s.size(), from + static_cast<std::size_t>(n));
                    // The window's end splits a character when the cut of the line to
                    // that end leaves a byte out.
                    want = s.substr(from, end - from);
                    // Only the window's end is guarded. Column 1 with n = 3 on two double-byte
                    // characters ends inside the second; the walk gives 2, less than 3, so the
                    // last byte goes. A window that starts inside a character keeps that
                    // character's second byte. want holds at least one byte here, as n is above 0
                    // and from lies within the line.
                    if (walkCut(s.substr(0, end) + "x", static_cast<int>(end)) < end) want.pop_back();
                }
                ASSERT_EQ(Columns(s.c_str(), column, n), want) << "round " << round << " column " << column << " n " << n;
            }
        }
    }
}

TEST(FieldText, PutCutsToTheFieldAndTheLimit)
{
    // Room for five bytes and the closing NUL. The text below has six bytes, and a cut at five
    // would split its last character.
    char field[6];
    Put(field, "abcdあ");
    EXPECT_STREQ(field, "abcd") << "a double-byte character that does not fit is left out";
    Put(field, "abcdef", 3);
    EXPECT_STREQ(field, "abc");
    Put(field, "abcdefgh", 40);
    EXPECT_STREQ(field, "abcde") << "a limit beyond the field is the field";
}

TEST(FieldText, ForumRegistrationWithAndWithoutARecord)
{
    ArticleBase base;
    Article article{};
    char text[] = "x\r\n";
    // The last member is the record being built; a null one means that the line is only looked at,
    // and the two functions differ in what they do then.
    ParseLine none{base, base.Context(), text, 3, 0, 1, nullptr};
    ParseLine withRecord{base, base.Context(), text, 3, 0, 1, &article};
    const int before = base.ForumCount();

    SetForum(none, "FONE", "one", 0);
    EXPECT_EQ(base.ForumCount(), before) << "no record, no registration";
    RegisterAndSetForum(none, "FTWO", "two", 0);
    EXPECT_EQ(base.ForumCount(), before + 1) << "registered although no record is built";

    // 14 + 2 bytes against a limit of 15, and 50 + 2 against 51: both limits fall in the middle of
    // the last character, which has to go as a whole.
    const std::string longCode = std::string(14, 'C') + "あ";
    const std::string longName = std::string(50, 'n') + "あ";
    SetForum(withRecord, longCode, longName, 7);
    // SetForum stores the index of the forum in the record, and the entry is reached through it.
    const ForumEntry* e = base.Forum(article.forumIndex);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(std::string(e->code), std::string(14, 'C')) << "code cut to 15 bytes, whole characters";
    EXPECT_EQ(std::string(e->name), std::string(50, 'n')) << "name cut to 51 bytes, whole characters";
    EXPECT_EQ(e->number, 7);
}

// The pieces are windows of a longer line: each rule applied to a window must give what
// the std::string form gives for a copy of the window, whatever bytes lie beyond it.
TEST(FieldText, PiecesOfALineAgreeWithTheirCopies)
{
    const char alphabet[] = {'a', ' ', '@', '\r', '\n', '\x81', '\x9f', '\xe0', '\x40', '\xdf', '/'};
    unsigned seed = 777;
    auto next = [&seed](unsigned range) { return ((seed = seed * 1103515245u + 12345u) >> 16) % range; };
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const unsigned size = next(40);
        for (unsigned i = 0; i < size; ++i) line += alphabet[next(sizeof alphabet)];
        const std::size_t from = next(size + 1);
        const std::size_t count = next(static_cast<unsigned>(size - from) + 1);
        // The window can end between the two bytes of a character, with the second still lying
        // behind it in line. A function that reads one byte too far would see it, while the copy
        // has nothing there.
        const std::string_view window(line.data() + from, count);
        const std::string copy(window);
        const int n = static_cast<int>(next(24)) - 1;
        const int column = static_cast<int>(next(12));
        const std::string at = "round " + std::to_string(round);
        ASSERT_EQ(piece::Columns(window, column, n), Columns(copy.c_str(), column, n)) << at;
        ASSERT_EQ(piece::Cut(window, n), Cut(copy, n)) << at;
        ASSERT_EQ(piece::Trimmed(window), Trimmed(copy)) << at;
        ASSERT_EQ(piece::TrimmedRight(window), TrimmedRight(copy)) << at;
        ASSERT_EQ(piece::CutAtCr(window), CutAtCr(copy)) << at;
        ASSERT_EQ(piece::CutAtLineEnd(window), CutAtLineEnd(copy)) << at;
        ASSERT_EQ(Right9Text(window).View(), Right9(copy)) << at;
        ASSERT_EQ(Right9WholeCharsText(window).View(), Right9WholeChars(copy)) << at;
        const char* found = FindText(copy.c_str(), "@");
        // The two forms report a miss differently, so a null pointer is mapped to npos and a hit
        // to its offset.
        ASSERT_EQ(piece::Find(window, "@"), found == nullptr ? std::string_view::npos : static_cast<std::size_t>(found - copy.c_str())) << at;

        // A title of a subject and a name, put as the "%-40s  %s" text cut to 60 bytes.
        std::string subject = copy + copy + copy;
        std::string title = subject;
        // The subject is padded to 40 bytes but never cut there, so a longer one pushes the name
        // back, or out of the 60 bytes altogether.
        if (title.size() < 40) title.append(40 - title.size(), ' ');
        title += "  " + copy + copy;
        // Holds 80 bytes and the NUL, so the cut at 60 cannot come from the size of the field.
        char field[81];
        Put(field, SubjectAndName(subject, copy + copy));
        ASSERT_EQ(std::string(field), Cut(title, 60)) << at;
        PutZeroFilled(field, window, 8);
        ASSERT_EQ(std::string(field), ZeroFilled(Cut(copy, 8))) << at;
    }
}

// FindText agrees with a walk over the line's characters from its first byte, for
// needles that begin with first bytes, second bytes and ASCII alike.
TEST(FieldText, FindTextAgreesWithAWalkOverTheCharacters)
{
    // Reference for FindText: a match may start only where a character starts. In the line "\x81@"
    // the needle "@" is not found, because there it is a second byte.
    const auto walkFind = [](const char* line, const char* needle) -> const char* {
        for (const char* s = line; *s != '\0'; ++s) {
            if (StartsWith(s, needle)) return s;
            // Without the test for NUL, a line ending in a first byte would carry s past its
            // terminator.
            if (IsLeadByte(static_cast<unsigned char>(*s)) && s[1] != '\0') ++s;
        }
        return nullptr;
    };
    const char alphabet[] = {'a', '@', '\x81', '\x82', '\x9f', '\xe0', '\x40', '\xa0', '('};
    // A needle may be a lone first byte such as 82, which then matches the front half of a
    // character.
    const char* const needles[] = {"@", "\x81@", "\x82", "\x9f\x82", "a(", "\xe0\xe0", "(\x81"};
    unsigned seed = 99;
    for (int round = 0; round < 5000; ++round) {
        std::string line;
        const int size = static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 30;
        for (int i = 0; i < size; ++i) line += alphabet[((seed = seed * 1103515245u + 12345u) >> 16) % sizeof alphabet];
        for (const char* needle : needles)
            ASSERT_EQ(FindText(line.c_str(), needle), walkFind(line.c_str(), needle)) << "round " << round;
    }
}

}  // namespace
}  // namespace miruka
