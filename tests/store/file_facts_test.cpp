// File names and file facts: directory and wildcard of a path, wildcard matching,
// "the same file", sizes, times, free space, the read-only test, directory listings.
#include "store/file_facts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace miruka {
namespace {

// A fresh directory, removed with what the test left in it.
class FileFactsDir : public ::testing::Test {
protected:
    // mkdtemp writes the final name into the array, so it cannot be a literal. If it fails, dir_
    // stays empty, which is why the tests begin by asserting that it is not. The closing slash
    // lets them append bare names.
    FileFactsDir()
    {
        char dir[] = "/tmp/miruka_file_facts_XXXXXX";
        if (mkdtemp(dir) != nullptr) dir_ = std::string(dir) + "/";
    }
    // Removal depends on the permissions of the directory and not of the file, so the file made
    // read-only below goes too.
    ~FileFactsDir() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_ + name;
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before a test looks at the file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string dir_;
};

TEST(FileFacts, DirectoryOfAndWildcardOf)
{
    // The directory keeps its closing slash. The extension starts at the last dot of the name
    // itself: a dot in a directory such as /x.d/ does not count, and a name without an extension,
    // or with nothing after its dot, gives *.*.
    const struct {
        const char* path;
        const char* directory;
        const char* wildcard;
    } kCases[] = {
        {"/home/u/LOG/A.LOG", "/home/u/LOG/", "/home/u/LOG/*.LOG"},
        {"A.LOG", "", "*.LOG"},
        {"/A", "/", "/*.*"},
        {"logs/", "logs/", "logs/*.*"},
        {"/x/README", "/x/", "/x/*.*"},
        {"/x/name.", "/x/", "/x/*.*"},
        {"/x.d/name", "/x.d/", "/x.d/*.*"},
        {"/x/a.b.txt", "/x/", "/x/*.txt"},
        {"", "", "*.*"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
        // WildcardOf changes its argument in place, so it works on a copy.
        std::string p = c.path;
        WildcardOf(p);
        EXPECT_EQ(p, c.wildcard) << c.path;
    }
}

TEST(FileFacts, Wildcards)
{
    struct Case { const char* pattern; const char* name; bool match; };
    // As in DOS, *.* also takes names without a dot and case does not matter, while a question
    // mark needs exactly one character.
    const Case kCases[] = {
        {"*.*", "README", true},  {"*.LOG", "a.log", true}, {"*.LOG", "a.log.bak", false},
        {"A?.TXT", "ab.txt", true}, {"A?.TXT", "a.txt", false}, {"*", ".hidden", true},
        {"*X*", "abxcd", true},   {"*.LOG", "LOG", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileFacts, AbsolutePaths)
{
    const std::string cwd = CurrentDirectory();
    EXPECT_EQ(AbsolutePath("/a/./b//c/../d"), "/a/b/d");
    EXPECT_EQ(AbsolutePath("/../x"), "/x");
    EXPECT_EQ(AbsolutePath("/"), "/");
    // In the root directory cwd is already "/", and adding "/x.log" to it would double the slash.
    EXPECT_EQ(AbsolutePath("x.log"), (cwd == "/" ? "" : cwd) + "/x.log");
    EXPECT_EQ(AbsolutePath(""), cwd);
}

TEST_F(FileFactsDir, SameFileReadOnlyAndListing)
{
    ASSERT_FALSE(dir_.empty());
    const std::string a = Write("a.log", "x");
    ASSERT_EQ(symlink(a.c_str(), (dir_ + "link.log").c_str()), 0);
    EXPECT_TRUE(SameFile(a, dir_ + "link.log"));
    // The directory sub is made only further down, so this path has to be resolved from its text
    // and not by the file system.
    EXPECT_TRUE(SameFile(a, dir_ + "sub/../a.log"));
    EXPECT_TRUE(SameFile(dir_ + "new/x.log", dir_ + "new/./x.log"));
    EXPECT_FALSE(SameFile(a, dir_ + "A.LOG"));
    // An empty name names no file, not even the current directory.
    EXPECT_FALSE(SameFile("", CurrentDirectory()));
    EXPECT_FALSE(SameFile("", ""));

    EXPECT_TRUE(FileExists(a));
    EXPECT_FALSE(FileExists(dir_));
    EXPECT_TRUE(DirectoryExists(dir_));
    EXPECT_FALSE(IsReadOnly(a));
    EXPECT_FALSE(IsReadOnly(dir_ + "not-yet.log"));
    // An access() test would tell the superuser that this file can be written, so the answer has
    // to come from the mode bits.
    chmod(a.c_str(), 0400);
    EXPECT_TRUE(IsReadOnly(a)) << "no write permission at all holds for the superuser too";

    Write(".hidden.log", "x");
    ASSERT_TRUE(MakeDirectories(dir_ + "sub/deeper/"));
    std::vector<std::string> names;
    ASSERT_TRUE(VisibleNames(dir_, names));
    // A directory yields its names in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.log", "link.log", "sub"}));
    EXPECT_EQ(Subdirectories(dir_), std::vector<std::string>{"sub"});
    EXPECT_FALSE(VisibleNames(dir_ + "none/", names));
    // names still held three entries, so a failed listing must clear them.
    EXPECT_TRUE(names.empty());
}

TEST_F(FileFactsDir, CurrentDirectoryMovesOnlyToAListableOne)
{
    ASSERT_FALSE(dir_.empty());
    // The current directory belongs to the whole process, so it is put back at the end; later
    // tests would otherwise run inside a removed directory.
    const std::string before = CurrentDirectory();
    ASSERT_TRUE(MakeDirectories(dir_ + "in"));
    EXPECT_FALSE(ChangeDirectory(dir_ + "none"));
    EXPECT_EQ(CurrentDirectory(), before);
    EXPECT_TRUE(ChangeDirectory(dir_ + "in"));
    // Compared as files and not as text, because /tmp may be a symbolic link and the system then
    // reports the resolved path.
    EXPECT_TRUE(SameFile(CurrentDirectory(), dir_ + "in"));
    ASSERT_TRUE(ChangeDirectory(before));
}

TEST_F(FileFactsDir, FileSizeTimeAndFreeSpace)
{
    ASSERT_FALSE(dir_.empty());
    const std::string file = Write("a.log", "12345");
    utimbuf times{860000000, 860000000};
    ASSERT_EQ(utime(file.c_str(), &times), 0);

    EXPECT_EQ(FileSize(file), 5);
    EXPECT_EQ(FileTime(file), 860000000);
    // A missing file counts as 0 bytes, the same as an empty one, so the size alone does not tell
    // them apart.
    EXPECT_EQ(FileSize(file + "x"), 0);
    EXPECT_EQ(FileTime(file + "x"), 0);

    struct statvfs vfs;
    ASSERT_EQ(statvfs(dir_.c_str(), &vfs), 0);
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. The cast comes
    // before the multiplication so that a 32-bit product cannot overflow.
    const int64_t expected = static_cast<int64_t>(vfs.f_bavail) * vfs.f_frsize;
    // Other programs may write meanwhile: allow a small drift.
    const int64_t slack = 64 << 20;
    EXPECT_NEAR(static_cast<double>(FreeSpace(file)), static_cast<double>(expected), slack);
    EXPECT_NEAR(static_cast<double>(FreeSpace(dir_ + "not-yet")), static_cast<double>(expected), slack)
        << "a file not yet made counts its directory";
    // With the directory missing too there is nothing to measure, and the result is a value of its
    // own instead of 0, which would mean a full disk.
    EXPECT_EQ(FreeSpace("/no-such-dir-miruka/x"), kFreeSpaceUnknown);
}

}  // namespace
}  // namespace miruka
