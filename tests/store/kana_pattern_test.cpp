/*
 * Checks the conversion of a typed search text into a pattern that matches half-width and
 * full-width forms and both letter cases alike. KanaPattern rewrites its argument in place and
 * returns 1, or returns 0 and leaves the text alone. The tests compare written-out cases, then
 * every half-width kana with and without voice marks, then long texts and exhaustive short ones.
 * The expected lengths hold only if the literals are in Shift_JIS, with one byte for a half-width
 * kana and two for a full-width character.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/text_utils.h"

namespace miruka {
namespace {

// All rows of this kind must be accepted; refused texts have their own test.
struct KanaCase {
    const char* name;
    const char* text;
    const char* want;
};

// A plain character becomes a class of its forms, so "1" gives "[1１]". A kana with its voice mark
// is two characters in half width and one in full width, which no class can express, so "ｶﾞ"
// becomes the alternation "(ｶﾞ|ガ)". A mark that has no voiced form to join stays as typed behind
// the class, as in "[ｱア]ﾞ". Text inside brackets or after a backslash keeps its meaning for the
// matcher and is not expanded.
const KanaCase kBuilt[] = {
    {"letters, hyphen and digit", "ab-1", "[aAＡａ][bBＢｂ][-ｰ－ー][1１]"},
    {"voiced pair then kana", "ｶﾞｽ", "(ｶﾞ|ガ)[ｽス]"},
    {"capital letters fold too", "Zz", "[zZＺｚ][zZＺｚ]"},
    {"digits 0 and 9", "09", "[0０][9９]"},
    {"prolonged sound mark is a hyphen", "ｰ", "[-ｰ－ー]"},
    {"small kana", "ｧｨｩｪｫｬｭｮｯ", "[ｧァ][ｨィ][ｩゥ][ｪェ][ｫォ][ｬャ][ｭュ][ｮョ][ｯッ]"},
    {"ｳ has a voiced form", "ｳﾞ", "(ｳﾞ|ヴ)"},
    {"voiced ﾁ and ﾂ", "ﾁﾞﾂﾞﾄﾞ", "(ﾁﾞ|ヂ)(ﾂﾞ|ヅ)(ﾄﾞ|ド)"},
    {"semi-voiced ﾊ and ﾎ", "ﾊﾟﾎﾟ", "(ﾊﾟ|パ)(ﾎﾟ|ポ)"},
    {"voiced ﾎ", "ﾎﾞ", "(ﾎﾞ|ボ)"},
    {"semi-voiced mark after ｶ stays", "ｶﾟ", "[ｶカ]ﾟ"},
    {"voiced mark after a letter stays", "aﾞ", "[aAＡａ]ﾞ"},
    {"voiced mark after ｱ stays", "ｱﾞ", "[ｱア]ﾞ"},
    {"voiced mark after ﾅ stays", "ﾅﾞ", "[ﾅナ]ﾞ"},
    {"a second mark stays", "ｶﾞﾞ", "(ｶﾞ|ガ)ﾞ"},
    {"mark at byte 0", "ﾞｶ", "ﾞ[ｶカ]"},
    {"two marks at the start", "ﾞﾟ", "ﾞﾟ"},
    {"mark after a double-byte character", "かﾞ", "かﾞ"},
    {"mark inside a class", "[ｶﾞ]", "[ｶﾞ]"},
    {"mark after a class", "[ｶ]ﾞ", "[ｶ]ﾞ"},
    {"class is left as it is", "[a-z0-9ｱ-ﾝ]", "[a-z0-9ｱ-ﾝ]"},
    {"text after a class is converted", "[x]y", "[x][yYＹｙ]"},
    {"] outside a class", "a]", "[aAＡａ]]"},
    {"escaped letter stays", "\\a", "\\a"},
    {"escape stays on for hex digits", "\\x41", "\\x41"},
    {"escape stays on for JIS digits", "\\J82A0b", "\\J82A0b"},
    {"escape ends at another byte", "\\t.a", "\\t.[aAＡａ]"},
    {"escaped backslash", "\\\\a", "\\\\[aAＡａ]"},
    // After "\t", "\x41" and the like the matcher reads "$", "[", "]" and "\" as
    // operators again, so they keep their meaning here too.
    {"line end after an escaped letter", "\\t$", "\\t\\r\\n"},
    {"line end after hex digits", "\\x41$", "\\x41\\r\\n"},
    {"class after an escaped letter", "\\t[ab]c", "\\t[ab][cCＣｃ]"},
    {"backslash after an escaped letter escapes", "\\t\\$", "\\t\\$"},
    {"escaped bracket after an escaped letter", "\\t\\[a", "\\t\\[[aAＡａ]"},
    {"escaped bracket opens no class", "\\[a", "\\[[aAＡａ]"},
    {"escaped dollar", "\\$", "\\$"},
    {"escaped kana stays", "\\ｶﾞ", "\\ｶﾞ"},
    {"lone backslash at the end", "a\\", "[aAＡａ]\\"},
    {"dollar becomes the line end", "a$", "[aAＡａ]\\r\\n"},
    {"dollar ends an open class", "[ab$", "[ab\\r\\n"},
    {"operators pass through", "a.*b|(c)?+^", "[aAＡａ].*[bBＢｂ]|([cCＣｃ])?+^"},
    {"double-byte characters pass through", "あい", "あい"},
    {"trail byte 0x41 is not a letter", "アa", "ア[aAＡａ]"},
    {"trail byte 0x5C is not a backslash", "ソa", "ソ[aAＡａ]"},
    {"trail byte 0x5B is not a bracket", "ー1", "ー[1１]"},
    {"half-width punctuation passes", "｡｢｣､･", "｡｢｣､･"},
    {"lead byte at the very end", "a\x88", "[aAＡａ]\x88"},
    {"empty text", "", ""},
};

TEST(KanaPattern, BuildsThePattern)
{
    for (const KanaCase& c : kBuilt) {
        // A copy is needed because the conversion works in place.
        std::string text = c.text;
        EXPECT_EQ(KanaPattern(text), 1) << c.name;
        EXPECT_EQ(text, c.want) << c.name;
    }
}

TEST(KanaPattern, AnUnclosedClassIsRefusedAndTheTextKept)
{
    // An escaped bracket does not close a class, so "[\]" is still open at its end. In "[]][" the
    // last bracket opens a class that nothing closes. An open class that ends in "$" is not listed
    // here: the table above expects "[ab$" to be accepted.
    const char* const kUnclosed[] = {"x[yz", "[", "[\\]", "a[b\\]", "[]][", "\\t[a", "\\x41[b"};
    for (const char* t : kUnclosed) {
        std::string text = t;
        EXPECT_EQ(KanaPattern(text), 0) << t;
        // The caller must get its own text back, not a half-converted pattern.
        EXPECT_EQ(text, t);
    }
}

// The standard correspondence, written out character by character.
const char kHalf[] = "ｦｧｨｩｪｫｬｭｮｯｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ";
// Runs parallel to kHalf: the character for index i takes the two bytes from 2 * i. Inserting or
// dropping one in either string shifts all later pairs.
const char kFull[] = "ヲァィゥェォャュョッアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";

TEST(KanaPattern, EveryHalfWidthKanaGetsItsFullWidthForm)
{
    // 55 kana with one byte each against 55 with two. A source saved in another encoding stops
    // here instead of comparing pieces of characters.
    ASSERT_EQ(sizeof kHalf - 1, 55u);
    ASSERT_EQ(sizeof kFull - 1, 110u);
    for (int i = 0; i < 55; ++i) {
        std::string text(1, kHalf[i]);
        // Built before the call, because KanaPattern replaces the text it is made from.
        const std::string want = "[" + text + std::string(kFull + 2 * i, 2) + "]";
        ASSERT_EQ(KanaPattern(text), 1);
        EXPECT_EQ(text, want) << "kana " << i;
    }
}

TEST(KanaPattern, VoicedAndSemiVoicedForms)
{
    // The strings of one row share their index: kana i of half belongs to the two bytes at 2 * i
    // of the other two. An empty string means that the mark is not joined with the kana.
    const struct {
        const char* half;
        const char* voiced;       // "" when the row has none
        const char* semiVoiced;
    } kRows[] = {
        {"ｳ", "ヴ", ""},
        {"ｶｷｸｹｺ", "ガギグゲゴ", ""},
        {"ｻｼｽｾｿ", "ザジズゼゾ", ""},
        {"ﾀﾁﾂﾃﾄ", "ダヂヅデド", ""},
        {"ﾊﾋﾌﾍﾎ", "バビブベボ", "パピプペポ"},
        {"ｱｴﾅﾏﾔﾗﾜﾝｯｦ", "", ""},
    };
    for (const auto& row : kRows) {
        const std::string half = row.half;
        for (size_t i = 0; i < half.size(); ++i) {
            const std::string k(1, half[i]);
            // The kana converted alone, such as "[ｱア]". When a mark does not join, the result must
            // be exactly this with the mark behind it.
            const std::string plain = [&] { std::string t = k; KanaPattern(t); return t; }();
            std::string v = k + "ﾞ";
            std::string s = k + "ﾟ";
            ASSERT_EQ(KanaPattern(v), 1);
            ASSERT_EQ(KanaPattern(s), 1);
            // The first byte tells whether the row has such forms, since an empty string starts
            // with its terminator. For "ｶ" the voiced text gives "(ｶﾞ|ガ)", while the semi-voiced
            // one below falls back to "[ｶカ]ﾟ".
            EXPECT_EQ(v, *row.voiced ? "(" + k + "ﾞ|" + std::string(row.voiced + 2 * i, 2) + ")"
                                     : plain + "ﾞ")
                << row.half << " " << i;
            EXPECT_EQ(s, *row.semiVoiced
                             ? "(" + k + "ﾟ|" + std::string(row.semiVoiced + 2 * i, 2) + ")"
                             : plain + "ﾟ")
                << row.half << " " << i;
        }
    }
}

TEST(KanaPattern, LongTextsAreConvertedWhole)
{
    std::string text(300, 'a');
    ASSERT_EQ(KanaPattern(text), 1);
    // Each "a" grows to "[aAＡａ]": two brackets, two single-byte letters and two double-byte ones
    // make 8 bytes. The hyphen's class has the same size, so the 255 give 2040 bytes.
    EXPECT_EQ(text.size(), 300u * 8);
    std::string hyphens(255, '-');
    ASSERT_EQ(KanaPattern(hyphens), 1);
    EXPECT_EQ(hyphens.size(), 255u * 8);
}

// Every text of up to two bytes, and three-byte texts over the bytes that steer the
// passes; the sanitizer build turns any stray read or write into a failure.
TEST(KanaPattern, AnyShortTextIsHandled)
{
    // The results are not compared here; the calls only have to return. The 65536 pairs include
    // zero bytes and lead bytes that have no trail byte.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            std::string one(1, static_cast<char>(a));
            KanaPattern(one);
            std::string two{static_cast<char>(a), static_cast<char>(b)};
            KanaPattern(two);
        }
    const std::string steer = "\\[]$-a1\x81\x40\xb0\xb6\xca\xde\xdf\xa1\xff";
    int accepted = 0;
    for (char a : steer)
        for (char b : steer)
            for (char c : steer) {
                std::string t{a, b, c};
                const std::string before = t;
                // A refused text must be unchanged at every position a class can be left open.
                if (KanaPattern(t) == 1) ++accepted;
                else EXPECT_EQ(t, before);
            }
    // If every text were refused, the loop would have tested only the refusal.
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace miruka
