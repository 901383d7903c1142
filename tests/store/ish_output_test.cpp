/*
 * Checks how a decoded ISH file reaches the disk: which plain name its header name is reduced to,
 * and how the write behaves when the name is taken, is a link or cannot be written. Each writing
 * test works in its own TempDir and compares complete directory listings, so a stray or temporary
 * file shows up as well as a wrong one. One test runs the whole path from the encoder through the
 * decoder to the written file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "store/ish_decoder.h"
#include "store/ish_output.h"
#include "tests/store/ish_temp_dir.h"
#include "tests/store/ish_test_encoder.h"

namespace {

using miruka::IshExisting;
using miruka::IshWritten;
using miruka::PlainIshName;
using miruka::WriteIshFile;
using miruka::testing::ReadFile;
using miruka::testing::TempDir;
using miruka::testing::WriteFile;

// What counts is the text after the last slash; if that is empty, "." or "..", the fixed name
// ISHFILE takes its place. Control bytes such as 1B and 7F become underscores. In the last case 5C
// is the second byte of a double-byte character and has to survive, although alone it would be a
// backslash.
TEST(IshOutput, HeaderNamesBecomePlainNames)
{
    const struct {
        const char* name;
        std::string header;
        std::string plain;
    } cases[] = {
        {"an ordinary name", "SAMPLE.LZH", "SAMPLE.LZH"},
        {"climbing out", "../../x", "x"},
        {"an absolute path", "/etc/pas.swd", "pas.swd"},
        {"a directory only", "a/", "ISHFILE"},
        {"dot dot", "..", "ISHFILE"},
        {"dot", ".", "ISHFILE"},
        {"nothing", "", "ISHFILE"},
        {"control bytes", "a\x1b[2Jb.c\x7f", "a_[2Jb.c_"},
        {"Shift-JIS with 5C as trail byte", "\x95\x5C.TXT", "\x95\x5C.TXT"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainIshName(c.header), c.plain) << c.name;
}

// Decoded from a header that carries the hostile name, then written as miruka-cli
// ish does: the file lands directly in the target directory and nowhere else.
TEST(IshOutput, HostileHeaderNamesStayInsideTheDirectory)
{
    // Each field must fill all 11 bytes, since the encoder copies exactly that many. The point of
    // the 8.3 name comes in after byte 8: "/etc/passwd" is "/etc/pas" and "swd", which reads as
    // "/etc/pas.swd" and leaves "pas.swd".
    const struct {
        std::string field;   // the 11 bytes of the header's 8.3 name
        std::string written;
    } cases[] = {{"../../x    ", "x"}, {"/etc/passwd", "pas.swd"}, {"..         ", "ISHFILE"}};
    for (const auto& c : cases) {
        TempDir top;
        ASSERT_EQ(::mkdir((top / "a").c_str(), 0700), 0);
        // Two levels are needed: "../../x" seen from a/b would land in the top directory, which
        // still belongs to the test, so an escape is both noticed and cleaned up.
        ASSERT_EQ(::mkdir((top / "a/b").c_str(), 0700), 0);
        miruka::testing::Jis7File f;
        f.nameField = c.field;
        f.bytes = "payload";
        const auto files = miruka::DecodeIsh(miruka::testing::Jis7Log(miruka::testing::Jis7Lines(f)));
        ASSERT_EQ(files.size(), 1u) << c.field;
        const IshWritten w = WriteIshFile(top / "a/b", PlainIshName(files[0].name), files[0].bytes, nullptr,
                                          IshExisting::kNewName);
        EXPECT_TRUE(w.ok) << c.field << ": " << w.error;
        EXPECT_EQ(w.name, c.written) << c.field;
        // The three listings cover the target and both directories above it.
        EXPECT_EQ(top.Names("a/b"), std::set<std::string>{c.written}) << c.field;
        EXPECT_EQ(top.Names("a"), std::set<std::string>{"b"}) << c.field;
        EXPECT_EQ(top.Names(), std::set<std::string>{"a"}) << c.field;
        EXPECT_EQ(ReadFile(top / ("a/b/" + c.written)), "payload") << c.field;
    }
}

TEST(IshOutput, AnExistingFileIsNeverOverwrittenSilently)
{
    TempDir dir;
    // Both the name itself and the first numbered one are taken, so the search has to go on to
    // ".2".
    WriteFile(dir / "r.bin", "mine");
    WriteFile(dir / "r.bin.1", "mine too");
    const IshWritten first = WriteIshFile(dir.path(), "r.bin", "new", nullptr, IshExisting::kNewName);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.name, "r.bin.2");
    EXPECT_EQ(ReadFile(dir / "r.bin"), "mine");
    EXPECT_EQ(ReadFile(dir / "r.bin.1"), "mine too");
    EXPECT_EQ(ReadFile(dir / "r.bin.2"), "new");

    // With kReplace the same name is reused, and the numbered neighbours stay as they are.
    const IshWritten replaced = WriteIshFile(dir.path(), "r.bin", "newer", nullptr, IshExisting::kReplace);
    EXPECT_TRUE(replaced.ok);
    EXPECT_EQ(replaced.name, "r.bin");
    EXPECT_EQ(ReadFile(dir / "r.bin"), "newer");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"r.bin", "r.bin.1", "r.bin.2"})) << "no temporary file left";
}

TEST(IshOutput, ASymbolicLinkIsNeverFollowed)
{
    TempDir top;
    ASSERT_EQ(::mkdir((top / "out").c_str(), 0700), 0);
    WriteFile(top / "victim", "keep");
    // One link leads to an existing file, the other to a path that does not exist. A test for
    // existence that follows links would call d.bin free, and writing through it would create
    // "nowhere"; the link itself must count as a taken name.
    ASSERT_EQ(::symlink((top / "victim").c_str(), (top / "out/r.bin").c_str()), 0);
    ASSERT_EQ(::symlink((top / "nowhere").c_str(), (top / "out/d.bin").c_str()), 0);

    const IshWritten beside = WriteIshFile(top / "out", "r.bin", "new", nullptr, IshExisting::kNewName);
    EXPECT_EQ(beside.name, "r.bin.1");
    const IshWritten dangling = WriteIshFile(top / "out", "d.bin", "new", nullptr, IshExisting::kNewName);
    EXPECT_EQ(dangling.name, "d.bin.1");
    // ReadFile gives an empty string for a missing file too; the listing at the end of the test
    // settles that "nowhere" does not exist.
    EXPECT_FALSE(miruka::testing::ReadFile(top / "nowhere").size()) << "the link's target was not created";
    const IshWritten replaced = WriteIshFile(top / "out", "r.bin", "new", nullptr, IshExisting::kReplace);
    EXPECT_TRUE(replaced.ok);
    struct stat st;
    // lstat looks at the entry itself; stat would report the type of a link's target and could not
    // tell the two apart.
    ASSERT_EQ(::lstat((top / "out/r.bin").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link itself was replaced";
    EXPECT_EQ(ReadFile(top / "victim"), "keep");
    EXPECT_EQ(top.Names(), (std::set<std::string>{"out", "victim"}));
}

TEST(IshOutput, TimeAndPermissionsOfTheWrittenFile)
{
    TempDir dir;
    const int64_t when = 795152096;
    // The mask can only be read by setting another one, so it is put back at once. It belongs to
    // the whole process.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(WriteIshFile(dir.path(), "t.bin", "x", &when, IshExisting::kNewName).ok);
    struct stat st;
    ASSERT_EQ(::stat((dir / "t.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, when);
    // The file must get the permissions of an ordinary new file, for a mask of 022 that is 0644,
    // and not those of a private temporary file.
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

TEST(IshOutput, AFailedWriteLeavesNothing)
{
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
    // A directory cannot be replaced by a file, so this fails even with kReplace. The listing then
    // shows that the directory is still there and nothing was left beside it.
    const IshWritten onDirectory = WriteIshFile(dir.path(), "sub", "x", nullptr, IshExisting::kReplace);
    EXPECT_FALSE(onDirectory.ok);
    EXPECT_NE(onDirectory.error, "");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"sub"});
    EXPECT_FALSE(WriteIshFile(dir / "missing", "x", "x", nullptr, IshExisting::kNewName).ok);
}

}  // namespace
