// cp932 <-> Unicode: the exact conversions refuse, the ones for showing never fail,
// typed text folds the input-method forms, file names keep their bytes.
#include "store/cp932_text.h"

#include <gtest/gtest.h>

#include <string>

namespace miruka {
namespace {

TEST(Cp932Text, ExactConversionsRefuseWhatDoesNotConvert)
{
    // Plain literals in these tests stand for cp932 bytes and u8 ones for UTF-8, so the build has
    // to use cp932 as its narrow execution character set.
    std::string out;
    EXPECT_TRUE(Cp932ToUtf8("ﾀｲﾄﾙ一覧～\\", out));
    EXPECT_EQ(out, u8"ﾀｲﾄﾙ一覧～\\");
    EXPECT_TRUE(Utf8ToCp932(u8"ﾀｲﾄﾙ一覧～\\", out));
    EXPECT_EQ(out, "ﾀｲﾄﾙ一覧～\\");

    EXPECT_FALSE(Cp932ToUtf8(std::string("A\x82", 2), out)) << "a lead byte cut off";
    // The conversions above left text in out, so an empty string shows that a refusal clears it
    // and does not leave the good "A" behind.
    EXPECT_EQ(out, "");
    EXPECT_FALSE(Cp932ToUtf8("\x85\x40", out)) << "a code without a character";
    EXPECT_FALSE(Utf8ToCp932(u8"caf\u00E9", out)) << "a character without a cp932 form";
    EXPECT_EQ(out, "");
    EXPECT_FALSE(Utf8ToCp932("\xFF", out)) << "not UTF-8";
}

TEST(Cp932Text, ShownTextNeverFails)
{
    struct Case { const char* name; std::string cp932; const char* utf8; };
    // A replacement covers as many bytes as the bad code takes up. 85 40 is formed like a pair, so
    // both bytes become one U+FFFD; 0D cannot be a second byte, so only 82 is replaced and the
    // line end survives.
    const Case kCases[] = {
        {"plain", "abcあ", u8"abcあ"},
        {"a lead byte cut off at the end", std::string("A\x82", 2), u8"A\uFFFD"},
        {"a pair naming no character is one", "\x85\x40Z", u8"\uFFFDZ"},
        {"a lead byte before a byte that trails nothing", "\x82\x0D\x0A", u8"\uFFFD\r\n"},
        {"an empty text", "", ""},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ShownUtf8(c.cp932), c.utf8) << c.name;
        std::u16string wide = ShownUtf16(c.cp932);
        // FileNameOf turns the UTF-16 back into UTF-8, so one expected text serves both functions.
        EXPECT_EQ(FileNameOf(wide), c.utf8) << c.name;
    }
    EXPECT_EQ(ShownUtf16("ﾐﾙｶ"), u"ﾐﾙｶ");
}

// The UTF-8 for showing decodes character by character from what it learnt; the UTF-16
// one converts whole texts. Both agree on every pair of bytes and on long texts of
// any bytes, ASCII (in short and long runs), double-byte characters and bytes that do
// not decode among them.
TEST(Cp932Text, ShownUtf8AgreesWithTheWholeTextConversion)
{
    for (int c = 0; c < 256; ++c) {
        std::string pairs;
        for (int t = 0; t < 256; ++t) {
            const std::string s{static_cast<char>(c), static_cast<char>(t)};
            ASSERT_EQ(ShownUtf8(s), FileNameOf(ShownUtf16(s))) << c << " " << t;
            pairs += s;
        }
        // Joined pairs also meet across their borders: with c = 0x41, a t of 0x82 is followed by
        // the next pair's 0x41 and can take it as its second byte.
        ASSERT_EQ(ShownUtf8(pairs), FileNameOf(ShownUtf16(pairs))) << c;
    }
    unsigned seed = 7;
    for (int round = 0; round < 200; ++round) {
        std::string s;
        for (int i = 0; i < 300; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The low bits of this generator repeat after short periods, so the draws use the high
            // half. The fixed seed makes a failing round come back on the next run.
            const unsigned r = seed >> 16;
            // Every other round has runs of ASCII longer than a block of 16.
            if (round % 2 == 1 && r % 3 == 0) s.append(16 + r % 25, static_cast<char>('a' + r % 26));
            // A third of the draws give a letter, a third a first byte from 0x81 to 0x9E, and the
            // rest any byte, so first bytes meet both fitting and unfitting followers.
            s += static_cast<char>(r % 3 == 0 ? 'a' + r % 26 : r % 3 == 1 ? 0x81 + r % 30 : r % 256);
        }
        ASSERT_EQ(ShownUtf8(s), FileNameOf(ShownUtf16(s))) << round;
    }
}

TEST(Cp932Text, TypedTextFoldsInputFormsAndRefusesTheRest)
{
    struct Case { const char* name; const char16_t* typed; const char* cp932; bool ok; char32_t bad; };
    const Case kCases[] = {
        {"plain", u"abcあ", "abcあ", true, 0},
        {"wave dash folds to the full-width tilde", u"\u301C", "～", true, 0},
        {"minus sign folds", u"\u2212", "－", true, 0},
        {"double vertical line folds", u"\u2016", "∥", true, 0},
        {"yen sign becomes the backslash", u"\u00A5", "\\", true, 0},
        {"cent, pound and not signs fold", u"\u00A2\u00A3\u00AC", "￠￡￢", true, 0},
        {"a character without a cp932 form is refused", u"a\u00E9b", "", false, 0xE9},
        {"one outside the BMP is refused as itself", u"x\U0001F600", "", false, 0x1F600},
        {"one iconv takes only one way is refused", u"\u2014", "", false, 0x2014},
        {"a lone surrogate is refused", u"x\xD800", "", false, 0xD800},
        {"a real question mark stays", u"?", "?", true, 0},
    };
    for (const Case& c : kCases) {
        // The old text must be gone after success and refusal alike; a refusal leaves nothing of
        // the characters before the bad one.
        std::string out = "old";
        char32_t bad = 0;
        EXPECT_EQ(TypedToCp932(std::u16string_view(c.typed), out, &bad), c.ok) << c.name;
        EXPECT_EQ(out, c.cp932) << c.name;
        EXPECT_EQ(bad, c.bad) << c.name;
    }
    std::string out;
    char32_t bad = 0;
    EXPECT_TRUE(TypedToCp932(std::string_view(u8"〜−"), out));
    EXPECT_EQ(out, "～－");
    EXPECT_FALSE(TypedToCp932(std::string_view("\xC3"), out, &bad)) << "UTF-8 cut off";
    // Broken UTF-8 has no character to report, so bad gets U+FFFD instead.
    EXPECT_EQ(bad, 0xFFFDu);
    // The code is padded to at least four hex digits, and a longer one is written in full.
    EXPECT_EQ(UnmappableMessage(0xE9), "この文字は使えません (U+00E9)");
    EXPECT_EQ(UnmappableMessage(0x1F600), "この文字は使えません (U+1F600)");
}

TEST(Cp932Text, FileNames)
{
    EXPECT_TRUE(IsUtf8(u8"ログ.LOG"));
    EXPECT_FALSE(IsUtf8("ログ.LOG")) << "cp932 bytes";
    EXPECT_FALSE(IsUtf8("\xC0\xAF")) << "an overlong form";
    EXPECT_FALSE(IsUtf8("\xED\xA0\x80")) << "a surrogate";

    EXPECT_EQ(ShownFileName(u8"ログ.LOG"), u"ログ.LOG");
    EXPECT_EQ(ShownFileName("ログ.LOG"), u"ログ.LOG") << "a cp932 name is read as cp932";
    EXPECT_EQ(FileNameOf(u"ログ.LOG"), u8"ログ.LOG");

    EXPECT_EQ(FileNameText(u8"/logs/ログ.LOG"), "/logs/ログ.LOG");
    EXPECT_EQ(FileNameText("/logs/ログ.LOG"), "/logs/ログ.LOG") << "cp932 already";
    // Here a character without a cp932 form turns into a question mark instead of refusing the
    // whole name, while the wave dash folds as in typed text.
    EXPECT_EQ(FileNameText(u8"/logs/caf\u00E9\u301C.LOG"), "/logs/caf?～.LOG");
}

}  // namespace
}  // namespace miruka
