// The title list report: its heading, one line per shown title, the number column.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "store/article_base.h"
#include "tests/store/hand_store.h"
#include "titlewin/text/title_list_report.h"

namespace miruka {
namespace {

using testing::AddArticle;
using testing::SetText;

// Holds two shown articles and a hidden one, so every report made from it also checks that hidden
// titles are left out.
class TitleListReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<ArticleBase>();
        forum = store->RegisterForum("FMIRU", "雑談", 3);
        Add("     1234", "ABC12345", "最初の発言");
        Add("123456789", "DEF67890", "長い番号");
        // Add returns the stored article itself, so setting the state here changes the entry in
        // the store.
        Add("        7", "GHI00001", "隠れた発言").state = kStateFiltered;
        settings.columnMode = kColumnId;
    }
    Article& Add(const char* number, const char* id, const char* title)
    {
        Article& a = AddArticle(*store, 2, forum);
        SetText(a.number, number);
        SetText(a.id, id);
        SetText(a.title, title);
        a.markNo = 1;      // marks never show in the report
        a.readFlag = 1;
        return a;
    }
    std::string Report(const std::vector<std::string>& files)
    {
        // The total counts hidden articles too, since leaving them out is the report's task. The
        // date is passed in, which keeps the heading the same on any day.
        return TitleListReport(*store, store->Count(), files, settings, "97/05/10");
    }
    std::unique_ptr<ArticleBase> store;
    int forum = 0;
    TitleLineSettings settings;
};

TEST_F(TitleListReportTest, OneLinePerShownTitleUnderTheLogsHeading)
{
    // Titles are padded to 58 bytes, counted in bytes and not characters: five double-byte
    // characters are 10 bytes, so 48 blanks follow.
    const std::string title1 = std::string("最初の発言") + std::string(58 - 10, ' ');
    const std::string title2 = std::string("長い番号") + std::string(58 - 8, ' ');
    EXPECT_EQ(Report({"/log/MIRUKA.LOG"}),
              "【 /log/MIRUKA.LOG タイトルリスト 】　- 97/05/10 -\r\n"
              " 1234 ABC12345  " + title1 + "\r\n"
              "56789 DEF67890  " + title2 + "\r\n"
              "\r\n");
}

TEST_F(TitleListReportTest, SeveralLogsAreNamedMultiFile)
{
    const std::string report = Report({"/log/A.LOG", "/log/B.LOG"});
    // Searching backwards from position 0 can only match at the very start, so this tests what the
    // report begins with.
    EXPECT_EQ(report.rfind("【 ﾏﾙﾁﾌｧｲﾙ タイトルリスト 】　- 97/05/10 -\r\n", 0), 0u);
}

TEST_F(TitleListReportTest, TheColumnFollowsTheColumnMode)
{
    settings.columnMode = kColumnForum;
    settings.forumWidth = 6;
    const std::string report = Report({"/log/A.LOG"});
    // 雑談 has 4 bytes and is padded to the forum width of 6, then two blanks follow. The leading CR
    // LF ties the match to the start of a line.
    EXPECT_NE(report.find("\r\n 1234 雑談    最初の発言"), std::string::npos);
}

TEST_F(TitleListReportTest, AnEmptyListIsTheHeadingAndAnEmptyLine)
{
    // The set-up hides its third article with kStateFiltered. This is a different hidden state,
    // and it has to keep titles out of the report as well.
    for (int i = 0; i < store->Count(); ++i) store->At(i)->state = kStateNoticeHidden;
    EXPECT_EQ(Report({"/log/A.LOG"}), "【 /log/A.LOG タイトルリスト 】　- 97/05/10 -\r\n\r\n");
}

}  // namespace
}  // namespace miruka
