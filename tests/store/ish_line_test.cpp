/*
 * Checks the ISH line layer against fixed vectors: the checksum helpers, the decoding of single
 * text lines in three codings, and the refusal of damaged lines. The table kLines pairs each
 * printable line with its raw bytes in hex, and the tests below it draw on that table. Some tests
 * pick rows by index, so row 0 has to stay the jis7 header and row 1 the jis7 data line. The last
 * test runs the encoder of the test helpers and compares its output with the same lines, which
 * ties encoder and decoder to one example.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ish_crc.h"
#include "store/ish_line.h"
#include "tests/store/ish_test_encoder.h"

namespace {

using miruka::IshMode;

// Takes two digits and steps by three, so exactly one character must stand between bytes; a
// doubled blank would shift every later pair. The last separator may be absent, because the loop
// only asks for two remaining characters.
std::vector<uint8_t> Hex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3) bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string Bytes(const std::string& hex)
{
    const std::vector<uint8_t> b = Hex(hex);
    return std::string(b.begin(), b.end());
}

TEST(IshCrc, CheckValueAndResidue)
{
    const std::string digits = "123456789";
    const auto* d = reinterpret_cast<const uint8_t*>(digits.data());
    // The stored form is the complement of the plain CRC: 0x29B1 with all bits flipped is 0xD64E.
    EXPECT_EQ(miruka::IshStoredCrc(d, digits.size()), 0xD64E);
    EXPECT_EQ(miruka::IshCrc16(d, digits.size()), 0x29B1);
    // With the stored CRC appended high byte first, the plain CRC over data and checksum together
    // comes to a constant, whatever the data was. Low byte first would break this.
    const uint8_t withCrc[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0xD6, 0x4E};
    EXPECT_EQ(miruka::IshCrc16(withCrc, sizeof withCrc), miruka::kIshCrcResidue);
    EXPECT_EQ(miruka::IshCrc32(d, digits.size()), 0xCBF43926u);
}

struct LineCase {
    const char* name;
    IshMode coding;
    std::string text;
    std::string raw;   // hex
};

// The trailing blank is wanted: more hex can follow directly, and Hex accepts it at the end.
std::string Zeros(int count)
{
    std::string hex;
    for (int i = 0; i < count; ++i) hex += "00 ";
    return hex;
}

// The lines of the worked example: one per coding, with the raw bytes they carry.
const LineCase kLines[] = {
    {"jis7 header", IshMode::kJis7,
     "!!!&!!gR!2\"DRokm_TJS2:$qi\"u)!(\"aP0F=yZCC}a!\"!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!-:1>",
     "00 00 10 00 00 00 3F 00 3E 00 10 0D 73 61 6D 70 6C 65 20 20 62 69 6E 00 30 01 03 5C 64 6E 1E 70 "
     "81 FF " + Zeros(27) + "52 51 "},
    {"jis7 data line", IshMode::kJis7,
     "\"!3!*M9r&8P2\"X2S[l&y-I4^!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!P\"&z",
     "01 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F C4 C8 " + Zeros(42) + "28 1C "},
    {"shift_jis data line", IshMode::kShiftJis,
     Bytes("25 42 D7 50 32 79 92 E1 4C 6F 8E 9F A7 48 97 53 CE 4B 8E 44 8D 40 40 40 40 40 40 40 40 40 40 40 "
           "40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 "
           "40 40 40 40 40 40 40 40 40 40 40 71 E3 78 "),
     "01 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F C4 C8 " + Zeros(52) + "8B 6E "},
    {"non-kana data line", IshMode::kNonKana,
     Bytes("22 24 2C 3C 27 44 93 41 29 49 48 6D 55 6E 69 7E 31 70 33 9D 88 21 2F 21 21 21 21 21 21 21 21 21 "
           "21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 21 "
           "21 21 21 21 21 21 21 21 21 21 21 54 E4 86 3D "),
     "01 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F C4 C8 " + Zeros(48) + "46 D4 "},
};

TEST(IshLine, WorkedExampleLinesDecodeToTheirRawBytes)
{
    for (const LineCase& c : kLines) {
        const std::vector<uint8_t> want = Hex(c.raw);
        // The byte counts must add up to the coding's raw length, for jis7 19 + 42 + 2 = 63. The
        // comparison below takes its length from the table, so a wrong row has to stop the test
        // here.
        ASSERT_EQ(static_cast<int>(want.size()), miruka::IshModeOf(c.coding).rawLength) << c.name;
        uint8_t raw[miruka::kIshMaxRawLength];
        ASSERT_TRUE(miruka::DecodeIshLine(c.coding, c.text, raw)) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(raw, raw + want.size()), want) << c.name;
        // Characters after the line's own count are ignored.
        EXPECT_TRUE(miruka::DecodeIshLine(c.coding, c.text + "   junk", raw)) << c.name;
    }
}

TEST(IshLine, DamagedLinesAreRefused)
{
    for (const LineCase& c : kLines) {
        uint8_t raw[miruka::kIshMaxRawLength];
        const std::string& t = c.text;
        EXPECT_FALSE(miruka::DecodeIshLine(c.coding, t.substr(0, t.size() - 1), raw)) << c.name << ": short";
        // Two different characters swapped keep every character in its alphabet.
        std::string swapped = t;
        // Starts behind the first four characters, which in jis7 carry 6 bits each; after them
        // come pairs of 13 bits. The search has no end test and relies on two different
        // neighbours: in the header line it passes the equal characters at 4 and 5 and swaps 5
        // with 6.
        size_t at = 4;
        while (swapped[at] == swapped[at + 1]) ++at;
        std::swap(swapped[at], swapped[at + 1]);
        if (c.coding == IshMode::kShiftJis || c.coding == IshMode::kNonKana) {
            // the second and third bytes of an ASCII pair: stays a valid line shape
            swapped = t;
            // The bytes at 3 and 4 are 50 32 in the shift_jis line and 3C 27 in the non-kana line,
            // so the swap does change the text.
            std::swap(swapped[3], swapped[4]);
        }
        EXPECT_FALSE(miruka::DecodeIshLine(c.coding, swapped, raw)) << c.name << ": swapped";
        std::string blank = t;
        blank[10] = ' ';
        EXPECT_FALSE(miruka::DecodeIshLine(c.coding, blank, raw)) << c.name << ": blank";
    }
    // A jis7 pair above 0x1FFF ("~~" is 90*91+90) is out of range even where the CRC
    // would not look.
    uint8_t raw[miruka::kIshMaxRawLength];
    std::string high = kLines[1].text;
    // Characters 4 and 5 form the first 13-bit pair. Two "~" give 8280, above the 8191 that 13
    // bits can hold.
    high[4] = high[5] = '~';
    EXPECT_FALSE(miruka::DecodeIshLine(IshMode::kJis7, high, raw));
}

TEST(IshLine, HeaderCopiesAreFoundByTheirFirstCharacter)
{
    uint8_t raw[miruka::kIshMaxRawLength];
    // The result is the raw length for a header and 0 otherwise. A header starts with "!", the
    // character for 0, while the data line starts with '"' for its line number 1.
    EXPECT_EQ(miruka::DecodeIshHeaderLine(kLines[0].text, raw), 63);
    EXPECT_EQ(miruka::DecodeIshHeaderLine(kLines[1].text, raw), 0) << "a data line";
    EXPECT_EQ(miruka::DecodeIshHeaderLine("> " + kLines[0].text, raw), 0) << "a quoted header";
}

TEST(IshTestEncoder, WritesTheWorkedExampleVerbatim)
{
    miruka::testing::Jis7File f;
    // Sixteen bytes and their two CRC bytes fit into one data line, so the expected text is three
    // header copies, one data line, the vertical and the diagonal line.
    for (int i = 0; i < 16; ++i) f.bytes += static_cast<char>(i);
    const std::vector<std::string> want = {
        kLines[0].text, kLines[0].text, kLines[0].text, kLines[1].text,
        "a!ScxE}hzOUPNYovORyJuI&y!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!xGKa",
        "c_cS0GbGUNZ&t_4~pVm(U,$d7|O+w/HiYar\"}^M;iT>QKI[-8OvZGBexre,w{fnNr@{4m'}W{u?)5;",
    };
    EXPECT_EQ(miruka::testing::Jis7Lines(f), want);
}

}  // namespace
