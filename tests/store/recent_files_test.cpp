// The recent-file list rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "titlewin/text/recent_files.h"

namespace miruka {
namespace {

std::vector<std::string> Entries(const RecentFiles& r)
{
    std::vector<std::string> e;
    for (int i = 0; i < r.Count(); ++i) e.push_back(r.Entry(i));
    return e;
}

TEST(RecentFilesTest, LastFileOfALoadEndsOnTop)
{
    RecentFiles r;
    // The three names go in from left to right, each onto the top, so the list reads in the
    // reverse of the order given.
    r.PutOnTop({"/log/A.LOG", "/log/B.LOG", "/log/C.LOG"});
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/log/C.LOG", "/log/B.LOG", "/log/A.LOG"}));
}

TEST(RecentFilesTest, KnownFileMovesUpWithoutRepeating)
{
    RecentFiles r;
    r.PutOnTop({"/log/A.LOG", "/log/B.LOG", "/log/C.LOG"});
    // The path is spelled differently but names the same file as /log/A.LOG, so the old entry goes
    // and the new spelling stands in its place.
    r.PutOnTop({"/log/./A.LOG"});
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/log/./A.LOG", "/log/C.LOG", "/log/B.LOG"}));
}

TEST(RecentFilesTest, ThirteenthFilePushesTheOldestOut)
{
    RecentFiles r;
    // The list holds twelve, so entry k is file 13 - k: entry 11 is file 2, and file 1 has dropped
    // off.
    for (int i = 1; i <= 13; ++i) r.PutOnTop({"/log/" + std::to_string(i) + ".LOG"});
    EXPECT_EQ(r.Count(), 12);
    EXPECT_EQ(r.Entry(0), "/log/13.LOG");
    EXPECT_EQ(r.Entry(11), "/log/2.LOG");
    EXPECT_EQ(r.Find("/log/1.LOG"), -1);
}

TEST(RecentFilesTest, RemovingAMissingFileClosesTheGap)
{
    RecentFiles r;
    r.PutOnTop({"/log/A.LOG", "/log/B.LOG", "/log/C.LOG"});
    r.Remove(1);
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"/log/C.LOG", "/log/A.LOG"}));
    // An index past the last entry reads as an empty text.
    EXPECT_EQ(r.Entry(11), "");
}

TEST(RecentFilesTest, MenuShowsTenNumberedEntries)
{
    RecentFiles r;
    for (int i = 1; i <= 12; ++i) r.PutOnTop({"/l/" + std::to_string(i)});
    // The label number is the list index, so label k shows file 12 - k. The entries at 10 and 11
    // stay in the list without a menu line.
    const std::vector<std::string> texts = r.MenuTexts();
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "&0: /l/12");
    EXPECT_EQ(texts[9], "&9: /l/3");
}

}  // namespace
}  // namespace miruka
