// The recent-file list rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "titlewin/text/recent_files.h"

namespace miruka {
namespace {

// Reads the used entries only, top first, so a comparison also checks their number.
std::vector<std::string> Entries(const RecentFileList& r)
{
    std::vector<std::string> e;
    for (int i = 0; i < RecentCount(r); ++i) e.push_back(r[i]);
    return e;
}

TEST(RecentFilesTest, LastFileOfALoadEndsOnTop)
{
    RecentFileList r;
    // Each file goes on top of the one before, so the list ends up in reverse order of the load.
    PutRecentOnTop(r, {"/log/A.LOG", "/log/B.LOG", "/log/C.LOG"});
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/log/C.LOG", "/log/B.LOG", "/log/A.LOG"}));
}

TEST(RecentFilesTest, KnownFileMovesUpWithoutRepeating)
{
    RecentFileList r;
    PutRecentOnTop(r, {"/log/A.LOG", "/log/B.LOG", "/log/C.LOG"});
    // Another spelling of the same path counts as the same file. The entry moves to the top and
    // takes the new spelling.
    PutRecentOnTop(r, {"/log/./A.LOG"});
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/log/./A.LOG", "/log/C.LOG", "/log/B.LOG"}));
}

TEST(RecentFilesTest, ANameLongerThanAnEntryIsLeftOut)
{
    RecentFileList r;
    // 255 bytes is the longest name that fits, and one more is too long.
    const std::string fits = "/" + std::string(254, 'a');
    const std::string tooLong = fits + "b";
    // The long name stands in the middle to show that the files behind it are still added.
    PutRecentOnTop(r, {"/log/A.LOG", tooLong, fits});
    EXPECT_EQ(Entries(r), (std::vector<std::string>{fits, "/log/A.LOG"}));
}

TEST(RecentFilesTest, ThirteenthFilePushesTheOldestOut)
{
    RecentFileList r;
    for (int i = 1; i <= 13; ++i) PutRecentOnTop(r, {"/log/" + std::to_string(i) + ".LOG"});
    EXPECT_EQ(RecentCount(r), 12);
    EXPECT_EQ(r[0], "/log/13.LOG");
    // Of 13 files the list keeps 12, so the last slot holds number 2.
    EXPECT_EQ(r[11], "/log/2.LOG");
    EXPECT_EQ(FindRecent(r, "/log/1.LOG"), -1);
}

TEST(RecentFilesTest, RemovingAMissingFileClosesTheGap)
{
    RecentFileList r;
    PutRecentOnTop(r, {"/log/A.LOG", "/log/B.LOG", "/log/C.LOG"});
    // Position 1 is B.LOG, since the list runs C, B, A.
    RemoveRecent(r, 1);
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/log/C.LOG", "/log/A.LOG"}));
    // Slots behind the last entry read as empty.
    EXPECT_EQ(r[11], "");
}

TEST(RecentFilesTest, MenuShowsTenNumberedEntries)
{
    RecentFileList r;
    for (int i = 1; i <= 12; ++i) PutRecentOnTop(r, {"/l/" + std::to_string(i)});
    const std::vector<std::string> texts = RecentMenuTexts(r);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "&0: /l/12");
    // The menu shows 10 of the 12 entries, newest first, so number 9 is file 12 - 9 = 3.
    EXPECT_EQ(texts[9], "&9: /l/3");
}

}  // namespace
}  // namespace miruka
