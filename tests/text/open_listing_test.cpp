// The listing rules of the multi-file open dialog: which files, their order, the
// today marks and the histories.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "store/file_facts.h"
#include "dialogs/text/open_listing.h"

namespace miruka {
namespace {

// Gives each test a new directory on disk, since the listing reads real sizes, times and file
// types.
class ListingDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp puts the final name in place of the X characters.
        char tmpl[] = "/tmp/miruka-listing-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // The slash at the end lets file names be appended directly.
        dir = std::string(tmpl) + "/";
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    void Write(const std::string& name, const std::string& bytes, time_t mtime = 0)
    {
        const std::string path = dir + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        // The time is set after the file is closed, as writing out buffered bytes would change it
        // again. With mtime 0 the file keeps the time of its creation, which is today.
        if (mtime != 0) {
            struct utimbuf t { mtime, mtime };
            utime(path.c_str(), &t);
        }
    }

    // Sorting takes only the key; the direction is applied when the items are made. The last two
    // arguments switch the today marks off.
    std::vector<std::string> Names(int key, bool ascending)
    {
        std::vector<OpenFileRecord> r = ListMatchingFiles(dir, "*.LOG");
        SortFileRecords(r, key);
        return ListItems(r, ascending, false, 0);
    }

    std::string dir;
};

TEST_F(ListingDir, ListsOnlyNonEmptyOrdinaryVisibleMatches)
{
    // Each file left out fails one rule: EMPTY.LOG has no bytes, .HIDDEN.LOG starts with a dot,
    // C.TXT does not match and D.LOG is a directory. The name b.log matches although its case
    // differs from the pattern.
    Write("A.LOG", "x");
    Write("EMPTY.LOG", "");
    Write("b.log", "x");
    Write(".HIDDEN.LOG", "x");
    Write("C.TXT", "x");
    mkdir((dir + "D.LOG").c_str(), 0700);
    EXPECT_EQ(Names(kSortByName, true), (std::vector<std::string>{"A.LOG", "b.log"}));
}

// Whether anything matched at all: an empty file does, a directory or no name does not.
TEST_F(ListingDir, TellsWhetherAnyFileMatched)
{
    Write("EMPTY.LOG", "");
    mkdir((dir + "D.TXT").c_str(), 0700);
    const struct { const char* pattern; bool matched; } cases[] = {{"*.LOG", true}, {"*.TXT", false}, {"*.NONE", false}};
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if the call leaves it
        // untouched.
        bool matched = !c.matched;
        EXPECT_TRUE(ListMatchingFiles(dir, c.pattern, nullptr, &matched).empty()) << c.pattern;
        EXPECT_EQ(matched, c.matched) << c.pattern;
    }
}

TEST_F(ListingDir, StopsAtFiveHundredFiles)
{
    for (int i = 0; i < 600; ++i) Write(std::to_string(i) + ".LOG", "x");
    size_t longest = 0;
    EXPECT_EQ(ListMatchingFiles(dir, "*.LOG", &longest).size(), 500u);
    // Which 500 of the 600 are read depends on the order the system returns them, so the bound is
    // the shortest name, such as 0.LOG with 5 characters.
    EXPECT_GE(longest, 5u);
}

TEST_F(ListingDir, ThreeKeysBothDirections)
{
    Write("B.LOG", "x", 1000000000);
    Write("A.TXT.LOG", "x", 1000000300);
    Write("C.ALOG", "x", 1000000100);
    Write("A.LOG", "x", 1000000200);
    std::vector<OpenFileRecord> r = ListMatchingFiles(dir, "*LOG");
    SortFileRecords(r, kSortByName);
    EXPECT_EQ(ListItems(r, true, false, 0), (std::vector<std::string>{"A.LOG", "A.TXT.LOG", "B.LOG", "C.ALOG"}));
    SortFileRecords(r, kSortByExtension);
    // The extension begins at the last dot, so A.TXT.LOG counts as LOG. ALOG comes before LOG, and
    // the three files with equal extensions follow in name order.
    EXPECT_EQ(ListItems(r, true, false, 0), (std::vector<std::string>{"C.ALOG", "A.LOG", "A.TXT.LOG", "B.LOG"}));
    SortFileRecords(r, kSortByTime);
    // Descending, so newest first: the times end in 300, 200, 100 and 000.
    EXPECT_EQ(ListItems(r, false, false, 0), (std::vector<std::string>{"A.TXT.LOG", "A.LOG", "C.ALOG", "B.LOG"}));
}

TEST_F(ListingDir, TodaysFilesAreMarkedAndTheMarkIsNotPartOfTheName)
{
    Write("OLD.LOG", "x", 946684800);   // 2000-01-01
    Write("NEW.LOG", "x");
    std::vector<OpenFileRecord> r = ListMatchingFiles(dir, "*.LOG");
    SortFileRecords(r, kSortByName);
    const std::vector<std::string> items = ListItems(r, true, true, DateNumberOf(std::time(nullptr)));
    // With marks on, every item has a first column, a star or a blank. ItemFileName must be told
    // so, with the same flag, to remove exactly that column.
    EXPECT_EQ(items, (std::vector<std::string>{"*NEW.LOG", " OLD.LOG"}));
    EXPECT_EQ(ItemFileName(items[0], true), "NEW.LOG");
    EXPECT_EQ(ItemFileName(items[1], true), "OLD.LOG");
}

TEST(OpenListing, DateNumberDropsTheCentury)
{
    // tm_year counts from 1900 and tm_mon from 0, so this is 15 March 2003: 3 * 10000 + 3 * 100 +
    // 15 = 30315. Noon keeps the day the same even if daylight saving shifts the hour.
    struct tm tm {};
    tm.tm_year = 103;
    tm.tm_mon = 2;
    tm.tm_mday = 15;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    EXPECT_EQ(DateNumberOf(mktime(&tm)), 30315);
}

struct WildcardCase { const char* pattern; const char* name; bool want; };
// The pattern has to cover the whole name, hence no match for a.log.bak. The pattern *.* also
// takes names without a dot, and ? stands for one character, so ab is too long for it.
const WildcardCase kWildcards[] = {
    {"*.LOG", "a.log", true},
    {"*.LOG", "a.log.bak", false},
    {"*.*", "README", true},
    {"?.TXT", "ab.txt", false},
    {"A*B?", "AxxBc", true},
};

TEST(OpenListing, WildcardsIgnoreAsciiCase)
{
    for (const WildcardCase& c : kWildcards)
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.want) << c.pattern << " " << c.name;
}

TEST(OpenListing, StartPathNamingAFileBecomesItsPattern)
{
    // The extension becomes the pattern and the file name is what gets preselected. A start path
    // that is itself a pattern is joined to the current directory and preselects nothing.
    OpenStart s = SplitStartPath("/edit/EDITOR.EXE", "/home");
    EXPECT_EQ(s.directory, "/edit/");
    EXPECT_EQ(s.pattern, "*.EXE");
    EXPECT_EQ(s.preselection, "EDITOR.EXE");
    s = SplitStartPath("*.LOG", "/home/me");
    EXPECT_EQ(s.path, "/home/me/*.LOG");
    EXPECT_EQ(s.directory, "/home/me/");
    EXPECT_EQ(s.preselection, "");
}

TEST(OpenListing, PatternHistory)
{
    std::vector<std::string> h = {"*.LOG", "*.TXT"};
    // Differs from an entry only in case, so it is not added again.
    AddPatternToHistory(h, "*.txt");
    AddPatternToHistory(h, "A.LOG");
    EXPECT_EQ(h, (std::vector<std::string>{"*.LOG", "*.TXT"}));
    AddPatternToHistory(h, "*.DAT");
    EXPECT_EQ(h.front(), "*.DAT");
    // Three entries and ten new ones would make 13; the list stops at nine.
    for (int i = 0; i < 10; ++i) AddPatternToHistory(h, "*." + std::to_string(i));
    EXPECT_EQ(h.size(), 9u);

    const std::vector<std::string> saved = {"*.A", "*.B", "*.C"};
    // A pattern already saved moves to the front. A new one takes the place of the first entry, so
    // *.A goes and the length stays three.
    EXPECT_EQ(PatternsToSave(saved, "*.C"), (std::vector<std::string>{"*.C", "*.A", "*.B"}));
    EXPECT_EQ(PatternsToSave(saved, "X.LOG"), (std::vector<std::string>{"X.LOG", "*.B", "*.C"}));
}

TEST(OpenListing, OnlyEntriesThatFitAStoredValueAreSaved)
{
    const std::string fits(255, 'a');
    // An entry of 256 bytes is dropped whole, not shortened, since a cut path would name another
    // directory.
    EXPECT_EQ(StorableHistory({"/a/", fits + "b", fits, "/c/"}), (std::vector<std::string>{"/a/", fits, "/c/"}));
}

TEST(OpenListing, DirectoryHistoryKeepsNineCurrentFirst)
{
    std::vector<std::string> h;
    for (int i = 0; i < 10; ++i) h.push_back("/d" + std::to_string(i) + "/");
    // Given without its slash, the directory must still be recognised as the entry /d3/ and moved,
    // not added twice. The list starts with ten entries and is cut to nine in the same call.
    AddDirectoryToHistory(h, "/d3");
    ASSERT_EQ(h.size(), 9u);
    EXPECT_EQ(h[0], "/d3/");
    EXPECT_EQ(h[1], "/d0/");
    EXPECT_EQ(std::count(h.begin(), h.end(), "/d3/"), 1);
    // The root already ends in a slash and must not get a second one.
    AddDirectoryToHistory(h, "/");
    EXPECT_EQ(h[0], "/");
}

}  // namespace
}  // namespace miruka
