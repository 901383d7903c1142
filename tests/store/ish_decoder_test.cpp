/*
 * Feeds encoded text to DecodeIsh and compares the recovered bytes, name and status text with the
 * original file. Most input comes from stored vectors, one per size and mode, used intact, joined
 * together, or damaged by deleting or changing lines given by number. Posts for boundary sizes and
 * for files split into volumes are built by the jis7 test encoder instead. The line numbers in the
 * tables depend on the exact layout of the vectors, so new vectors would need new tables.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "store/ish_decoder.h"
#include "tests/store/ish_test_encoder.h"
#include "tests/store/ish_vectors.h"

namespace {

using miruka::DecodeIsh;
using miruka::IshFile;
using miruka::testing::IshVector;
using miruka::testing::WithLineChanged;
using miruka::testing::WithoutLines;

// The order matters: RepairCase::lines is indexed by the same position, and each string is also
// part of a vector's file name.
const char* const kModes[] = {"jis7", "jis8", "sjis", "nkana"};

// 1995-03-14 12:34:56 at 9 hours east of UTC, that is 03:34:56 UTC.
constexpr int64_t kVectorTime = 795152096;

TEST(IshDecoder, EveryVectorDecodesToItsFileNameAndTime)
{
    for (const char* size : {"r300", "r3000", "r9239"}) {
        const std::string want = IshVector(std::string(size) + ".bin");
        // Without this check, a vector that reads as empty would only show up later as a confusing
        // mismatch.
        ASSERT_FALSE(want.empty()) << "the vectors are missing";
        for (const char* mode : kModes) {
            const std::string vector = std::string(size) + "." + mode + ".ish";
            const std::vector<IshFile> files = DecodeIsh(IshVector(vector));
            ASSERT_EQ(files.size(), 1u) << vector;
            EXPECT_TRUE(files[0].whole) << vector << ": " << files[0].failure;
            EXPECT_EQ(files[0].bytes, want) << vector;
            EXPECT_EQ(files[0].name, std::string(size) + ".bin") << vector;
            EXPECT_EQ(miruka::IshStatusText(files[0]), "ok") << vector;
            EXPECT_TRUE(files[0].hasTime) << vector;
            // 1995-03-14 is day 9203 after 1970-01-01, or 795139200 seconds; 03:34:56 adds 12896
            // and gives kVectorTime.
            EXPECT_EQ(files[0].modified, kVectorTime) << vector;
        }
    }
    // Here the post is part of a log, and the decoder must return that one file and nothing else.
    const std::vector<IshFile> embedded = DecodeIsh(IshVector("embedded.log"));
    ASSERT_EQ(embedded.size(), 1u);
    EXPECT_EQ(embedded[0].name, "r3000.bin");
    EXPECT_EQ(embedded[0].bytes, IshVector("r3000.bin"));
}

// One kind of loss, with the lines to delete listed for each mode because the check lines fall at
// different places: in jis7 the first block has them at 66 and 67, in sjis at 76 and 77.
struct RepairCase {
    const char* name;
    std::set<int> lines[4];   // physical lines to delete per mode: jis7, jis8, sjis, non-kana
    const char* status;       // what IshStatusText says
};

// Deletions in the r9239 vectors: block 0 is full in every mode, E hits the last block.
const RepairCase kRepairs[] = {
    {"one data line", {{11}, {11}, {11}, {11}}, "repaired 1"},
    {"two data lines", {{11, 44}, {11, 44}, {11, 44}, {11, 44}}, "repaired 2"},
    {"data line and vertical line", {{11, 66}, {11, 72}, {11, 76}, {11, 72}}, "repaired 1"},
    {"data line and diagonal line", {{11, 67}, {11, 73}, {11, 77}, {11, 73}}, "repaired 1"},
    {"two data lines of the last block", {{131, 139}, {143, 152}, {78, 86}, {143, 152}}, "repaired 2"},
    {"both check lines", {{66, 67}, {72, 73}, {76, 77}, {72, 73}}, "ok"},
    {"first header copy", {{2}, {2}, {2}, {2}}, "ok"},
};

// Up to two lines of a block may go, data or check lines alike. The status counts rebuilt data
// lines only, so losing a data line and a check line gives "repaired 1", and losing both check
// lines gives "ok".
TEST(IshDecoder, LostLinesAreRebuiltFromTheCheckLines)
{
    const std::string want = IshVector("r9239.bin");
    for (const RepairCase& c : kRepairs)
        for (int m = 0; m < 4; ++m) {
            // m picks the mode's vector here and its deletion set on the next line, so the two
            // must stay in step.
            const std::string vector = std::string("r9239.") + kModes[m] + ".ish";
            const std::vector<IshFile> files = DecodeIsh(WithoutLines(IshVector(vector), c.lines[m]));
            ASSERT_EQ(files.size(), 1u) << c.name << ", " << vector;
            EXPECT_EQ(miruka::IshStatusText(files[0]), c.status) << c.name << ", " << vector;
            EXPECT_EQ(files[0].bytes, want) << c.name << ", " << vector;
        }
}

// Both ends are included; first greater than last gives an empty set.
std::set<int> Range(int first, int last)
{
    std::set<int> lines;
    for (int n = first; n <= last; ++n) lines.insert(n);
    return lines;
}

TEST(IshDecoder, ABlockBeyondRepairFailsTheFile)
{
    const struct {
        const char* name;
        std::set<int> lines;
        std::string status;
    } cases[] = {
        {"three data lines of one block", {5, 6, 7}, "failed: block 1 of 3 cannot be repaired (3 data lines lost)"},
        {"two data lines and the diagonal line", {5, 6, 67}, "failed: block 1 of 3 cannot be repaired (2 data lines lost)"},
        {"one data line and both check lines", {5, 66, 67}, "failed: block 1 of 3 cannot be repaired (1 data lines lost)"},
        {"the last lines", {160, 161, 162, 163, 164, 165, 166, 167, 168, 169},
         "failed: block 3 of 3 cannot be repaired (7 data lines lost)"},
        {"the last block", Range(131, 169), "failed: incomplete: 2 of 3 blocks found"},
    };
    for (const auto& c : cases) {
        const std::vector<IshFile> files = DecodeIsh(WithoutLines(IshVector("r9239.jis7.ish"), c.lines));
        ASSERT_EQ(files.size(), 1u) << c.name;
        EXPECT_EQ(files[0].name, "r9239.bin") << c.name;
        EXPECT_EQ(miruka::IshStatusText(files[0]), c.status) << c.name;
        // No partial content is handed out, even though other blocks of the file are intact.
        EXPECT_TRUE(files[0].bytes.empty()) << c.name;
    }
    EXPECT_TRUE(DecodeIsh(WithoutLines(IshVector("r9239.sjis.ish"), {2, 3, 4})).empty()) << "no header";
}

// Separates noise the decoder ignores (control bytes, text after the line) from changes that make
// it give up the line and rebuild it, such as a blank in front.
TEST(IshDecoder, LineHygieneAndDamage)
{
    const std::string want = IshVector("r9239.bin");
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(std::string&);
        const char* status;
    } cases[] = {
        {"control bytes inside", [](std::string& l) { l.insert(30, "\x07\x1B\x00", 3); }, "ok"},
        {"trailing junk", [](std::string& l) { l.insert(l.size() - 1, "   junk"); }, "ok"},
        {"one character dropped", [](std::string& l) { l.erase(20, 1); }, "repaired 1"},
        {"two characters swapped", [](std::string& l) {
             // Swapping two equal characters would change nothing and the status would be "ok", so
             // this moves on to the first pair that differs.
             size_t at = 20;
             while (l[at] == l[at + 1]) ++at;
             std::swap(l[at], l[at + 1]);
         }, "repaired 1"},
        {"a leading blank", [](std::string& l) { l.insert(0, " "); }, "repaired 1"},
    };
    for (const char* mode : kModes) {
        const std::string vector = std::string("r9239.") + mode + ".ish";
        for (const auto& c : cases) {
            const std::vector<IshFile> files = DecodeIsh(WithLineChanged(IshVector(vector), 11, c.change));
            ASSERT_EQ(files.size(), 1u) << c.name << ", " << vector;
            EXPECT_EQ(miruka::IshStatusText(files[0]), c.status) << c.name << ", " << vector;
            EXPECT_EQ(files[0].bytes, want) << c.name << ", " << vector;
        }
        std::string lf = IshVector(vector);
        // Erasing the CR leaves the LF at the same index, so the search can go on from there.
        for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
        // at(0) throws when nothing was decoded, which fails the test instead of reading past an
        // empty vector.
        EXPECT_EQ(DecodeIsh(lf).at(0).bytes, want) << "LF line ends, " << vector;
    }
}

TEST(IshDecoder, SeveralFilesInOneLog)
{
    // The second post is beyond repair, to show that it does not spoil the ones after it. r300.bin
    // appears in two encodings and counts as two files, unlike the repeated post in the next test.
    const std::string log = "text before\r\n" + IshVector("r300.jis7.ish") + "between\r\n" +
                            WithoutLines(IshVector("r3000.sjis.ish"), {5, 6, 7}) + IshVector("r9239.nkana.ish") +
                            IshVector("r300.jis8.ish");
    const std::vector<IshFile> files = DecodeIsh(log);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].bytes, IshVector("r300.bin"));
    EXPECT_EQ(miruka::IshStatusText(files[1]), "failed: block 1 of 1 cannot be repaired (3 data lines lost)");
    EXPECT_EQ(files[1].name, "r3000.bin");
    EXPECT_EQ(files[2].bytes, IshVector("r9239.bin"));
    EXPECT_EQ(files[3].bytes, IshVector("r300.bin"));
}

TEST(IshDecoder, APostReadTwiceGivesTheFileOnce)
{
    // Copies of one post in one encoding, back to back. A copy cut in half must neither replace
    // the whole one nor add a failed entry, whichever comes first.
    const std::string post = IshVector("r3000.jis8.ish");
    const struct {
        const char* name;
        std::string log;
    } cases[] = {
        {"two whole copies", post + post},
        {"the first copy cut short", post.substr(0, post.size() / 2) + post},
        {"the second copy cut short", post + post.substr(0, post.size() / 2)},
    };
    for (const auto& c : cases) {
        const std::vector<IshFile> files = DecodeIsh(c.log);
        ASSERT_EQ(files.size(), 1u) << c.name;
        EXPECT_EQ(files[0].bytes, IshVector("r3000.bin")) << c.name;
    }
}

// Sizes the vectors do not reach: an empty file, and one whose CRC exactly fills
// the last line (58 = 60 - 2 bytes in jis7), a line the CRC could run over.
TEST(IshDecoder, BoundarySizes)
{
    // With the two CRC bytes, 58 fills one line of 60, 59 splits the CRC across two lines and 60
    // pushes it onto a line of its own. Likewise 3598 + 2 is 3600, exactly 60 lines, and 3599 is
    // one byte more.
    for (size_t size : {0u, 1u, 58u, 59u, 60u, 3598u, 3599u}) {
        miruka::testing::Jis7File f;
        for (size_t i = 0; i < size; ++i) f.bytes += static_cast<char>(i * 7 + 3);
        const std::vector<IshFile> files = DecodeIsh(miruka::testing::Jis7Log(miruka::testing::Jis7Lines(f)));
        ASSERT_EQ(files.size(), 1u) << size;
        EXPECT_TRUE(files[0].whole) << size << ": " << files[0].failure;
        EXPECT_EQ(files[0].bytes, f.bytes) << size;
        EXPECT_EQ(files[0].name, "sample.bin");
    }
}

// Builds one volume of a split file; volume counts from 1. substr shortens the last one: of 9000
// bytes with p = 3598, volume 3 gets 1804.
std::vector<std::string> VolumeLines(const std::string& whole, uint32_t p, int volume)
{
    miruka::testing::Jis7File f;
    // Eight characters padded with blanks, then the extension without a dot; the decoder is
    // expected to return big.dat.
    f.nameField = "big     dat";
    f.whole = whole;
    f.volume = volume;
    f.volumeBytes = p;
    f.bytes = whole.substr(static_cast<size_t>(volume - 1) * p, p);
    return miruka::testing::Jis7Lines(f);
}

TEST(IshDecoder, VolumesArePutTogetherInAnyOrder)
{
    std::string whole;
    // The pattern repeats every 251 bytes and 3598 is not a multiple of that, so volumes joined in
    // the wrong order would give different bytes.
    for (int i = 0; i < 9000; ++i) whole += static_cast<char>(i * 31 % 251);
    const uint32_t p = 3598;   // one full block per volume, as the encoder chooses
    // dropFromFirst damages the volume listed first, not volume 1: log({2, 1, 3}, {5, 6, 7})
    // breaks volume 2, which the expected status names.
    auto log = [&](std::vector<int> volumes, std::set<int> dropFromFirst = {}) {
        std::string text = "volumes\r\n";
        bool first = true;
        for (int v : volumes) {
            std::string part = miruka::testing::Jis7Log(VolumeLines(whole, p, v));
            if (first) part = WithoutLines(part, dropFromFirst);
            first = false;
            text += "<<< Part x/3 >>>\r\n" + part;
        }
        return text;
    };
    const struct {
        const char* name;
        std::string log;
        std::string status;
    } cases[] = {
        {"in order", log({1, 2, 3}), "ok"},
        {"out of order", log({3, 1, 2}), "ok"},
        {"a repaired volume", log({2, 3, 1}, {10}), "repaired 1"},
        {"a volume missing", log({1, 3}), "failed: volume 2 of 3 missing"},
        {"a broken volume", log({2, 1, 3}, {5, 6, 7}), "failed: volume 2: block 1 of 1 cannot be repaired (3 data lines lost)"},
    };
    for (const auto& c : cases) {
        const std::vector<IshFile> files = DecodeIsh(c.log);
        ASSERT_EQ(files.size(), 1u) << c.name;
        EXPECT_EQ(miruka::IshStatusText(files[0]), c.status) << c.name;
        EXPECT_EQ(files[0].name, "big.dat") << c.name;
        // The full size of 9000 is expected even when a volume is missing or broken.
        EXPECT_EQ(files[0].size, whole.size()) << c.name;
        // Bytes are compared only for a complete file; the failed cases are judged by their status
        // text.
        if (files[0].whole) {
            EXPECT_EQ(files[0].bytes, whole) << c.name;
        }
        EXPECT_EQ(files[0].warning, "") << c.name;
    }
}

}  // namespace
