// The log cut, the two reports and the log-cut settings commands of the title window,
// driven as a user does: commands by id, the questions answered, the file dialog
// answered by typing a name; the written files read back.
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dialogs/multi_open_dlg.h"
#include "store/article_base.h"
#include "tests/windows/shown_title_window.h"
#include "titlewin/title_list.h"

namespace miruka::testing {
namespace {

// A title window for the tests that makes WriteReport callable and replaces article windows with
// empty widgets, so no real article window is built.
class CutWindow : public TMyWindow {
public:
    using TMyWindow::WriteReport;   // the writer behind the chooser, for a path it cannot write

protected:
    QWidget* CreateArticleWindow(const std::string&, bool, int, const std::string&) override
    {
        auto* w = new QWidget;
        // The widget has no parent here, so closing it is what frees it.
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }
};

// Two conferences of one forum: FORUM1 with messages of 97/01 (two) and 97/02, FORUM12
// with one.
const char kForumLog[] =
    "- FMIRU  MES( 3):FORUM1          -\r\n"
    "00001/00000 AAA00001 山田太郎         一月の発言\r\n"
    "( 3)   97/01/05 21:05\r\n\r\n一月の本文です。\r\n"
    "00002/00000 BBB00002 鈴木花子         二月の発言\r\n"
    "( 3)   97/02/03 08:00\r\n\r\n二月の本文です。\r\n"
    "00003/00001 CCC00003 佐藤一郎         Re:一月の発言\r\n"
    "( 3)   97/01/20 10:00  00001へのコメント\r\n\r\n一月の返事です。\r\n"
    "- FMIRU  MES( 4):FORUM12          -\r\n"
    "00001/00000 DDD00004 田中次郎         別の会議室\r\n"
    "( 4)   97/01/06 10:00\r\n\r\n別の会議室の本文です。\r\n";

// The fixture loads the four messages of kForumLog; a test then writes a definition, queues its
// answers, sends a command and reads back files, rows and messages. Answers are used in the order
// the questions come, so they must be queued before the command.
class LogCutWindow : public ShownTitleWindow<CutWindow> {
protected:
    LogCutWindow()
    {
        // A pattern rather than a file name, so the report commands have no file chosen yet.
        W().Config().writeFile = Home() + "*.*";
        log_ = Home() + "FORUM.LOG";
        WriteFile(log_, kForumLog);
        W().Load(false, log_);
        // Drops what starting and loading recorded, so that message and call indexes in the tests
        // begin at 0.
        script_.Clear();
    }
    // Calling it again overwrites the same file, so one test can go through several definitions.
    void Definition(const std::string& text)
    {
        WriteFile(Home() + "CUT.DEF", text);
        W().Config().logCutFile = Home() + "CUT.DEF";
    }
    // Texts of message boxes only; file dialogs are checked through script_.Calls().
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> t;
        for (const platform::ModalCall& c : script_.Messages()) t.push_back(c.text);
        return t;
    }
    // The rows come in display order, so comparing two results also compares the sorting.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < S().shownCount; ++i) rows.push_back(W().TitleList()->RowText(i));
        return rows;
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    std::string log_;
};

TEST_F(LogCutWindow, CutAsksPerGroupDeletesTheConfirmedOnesAndUndoBringsThemBack)
{
    // $YM$ splits a group by month, using the last digit of the year and the month: 97/01 gives
    // F701.LOG with two messages, 97/02 gives F702.LOG with one. The message of FORUM12 goes only
    // to its own rule, although its name begins with FORUM1.
    Definition("/ cut by month\r\n$FORUM1=" + Home() + "F$YM$.LOG\r\nFORUM12=" + Home() + "ALL12.LOG\r\n");
    W().Config().logCutDisp = 1;
    script_.Answer(platform::IdYes);   // run the cut
    script_.Answer(platform::IdYes);   // delete F701's two
    script_.Answer(platform::IdNo);    // keep F702's one
    script_.Answer(platform::IdYes);   // delete ALL12's one
    W().Command(CM_LOG_CUT);

    const std::vector<std::string> m = Messages();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0], "ﾛｸﾞｶｯﾄを実行しますか");
    EXPECT_EQ(m[1], "$FORUM1\r\n\r\n2 件抽出しました\r\n削除しても良いですか");
    EXPECT_EQ(m[2], "$FORUM1\r\n\r\n1 件抽出しました\r\n削除しても良いですか");
    EXPECT_EQ(m[3], "FORUM12\r\n\r\n1 件抽出しました\r\n削除しても良いですか");
    const std::string f701 = ReadFile(Home() + "F701.LOG");
    EXPECT_TRUE(Has(f701, "一月の発言") && Has(f701, "Re:一月の発言") && !Has(f701, "二月の発言"));
    EXPECT_TRUE(Has(ReadFile(Home() + "F702.LOG"), "二月の発言"));
    EXPECT_TRUE(Has(ReadFile(Home() + "ALL12.LOG"), "別の会議室"));
    // Only the kept group is still listed; the log itself is not rewritten yet.
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(Has(Rows()[0], "二月の発言"));
    // The deletion is only pending: the rows are gone from the list, while the log on disk keeps
    // its bytes and the cut's marks are cleared. This is what lets the undo below bring all four
    // rows back.
    EXPECT_TRUE(S().deletionPending);
    EXPECT_EQ(S().store->CountMarked(), 0);
    EXPECT_EQ(ReadFile(log_), kForumLog);

    W().Command(CM_UNDO_DELETE);
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_FALSE(S().deletionPending);
}

TEST_F(LogCutWindow, WithoutTheQuestionTheSettingDecides)
{
    Definition("FORUM12=" + Home() + "ALL12.LOG\r\n");
    // With logCutDisp at 0 no group is asked about, and logCutOk decides: 0 writes the file and
    // keeps the articles, 1 also deletes them.
    W().Config().logCutDisp = 0;
    W().Config().logCutOk = 0;
    script_.Answer(platform::IdYes);
    W().Command(CM_LOG_CUT);
    EXPECT_EQ(Messages().size(), 1u);   // only whether to run
    EXPECT_TRUE(Has(ReadFile(Home() + "ALL12.LOG"), "別の会議室"));
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_FALSE(S().deletionPending);

    W().Config().logCutOk = 1;
    script_.Clear();
    script_.Answer(platform::IdYes);
    W().Command(CM_LOG_CUT);
    EXPECT_EQ(Messages().size(), 1u);
    // One of the four articles matched FORUM12, so three are left.
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(S().deletionPending);
}

TEST_F(LogCutWindow, RefusalsAndFailuresAreToldAndTheOtherGroupsGoOn)
{
    // Three rules, of which only the last can be carried out: the first would write into the log
    // being read, the second has a 300-character name.
    Definition("FORUM12=" + log_ + "\r\n"                                // the loaded log itself
               "FORUM12=" + std::string(300, 'x') + "=/tmp/cut.LOG\r\n"  // longer than the buffers
               "$FORUM1=" + Home() + "F$YM$.LOG\r\n");
    W().Config().logCutDisp = 0;
    W().Config().logCutOk = 1;
    script_.Answer(platform::IdYes);
    W().Command(CM_LOG_CUT);
    const std::vector<std::string> m = Messages();
    ASSERT_EQ(m.size(), 3u);
    // The bad line is reported before the refused file although it stands second in the
    // definition, and its line number counts from 1.
    EXPECT_TRUE(Has(m[1], "2行目")) << m[1];
    EXPECT_TRUE(Has(m[2], "は読み込み中のﾛｸﾞですので")) << m[2];
    EXPECT_EQ(ReadFile(log_), kForumLog);
    // The three FORUM1 messages were cut and deleted; the refused rule must not delete an article
    // that was never written elsewhere.
    ASSERT_EQ(Rows().size(), 1u);   // FORUM12's article was not cut
    EXPECT_TRUE(Has(Rows()[0], "別の会議室"));
    EXPECT_EQ(S().store->CountMarked(), 0);
}

TEST_F(LogCutWindow, NoDefinitionFileAndNoMatchAndIdSelectionAreSaid)
{
    // A missing definition is reported, and the run then still ends with the message that nothing
    // matched.
    W().Config().logCutFile = Home() + "NONE.DEF";
    script_.Answer(platform::IdYes);
    W().Command(CM_LOG_CUT);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ﾛｸﾞｶｯﾄを実行しますか", "ﾛｸﾞｶｯﾄ定義ﾌｧｲﾙがありません\r\nので中止します",
                                                    "ﾛｸﾞｶｯﾄ定義に合致する\r\nｱｰﾃｨｸﾙがありませんでした"}));
    script_.Clear();
    Definition("NOSUCH=" + Home() + "N.LOG\r\n");
    // Answering No ends the command after the first question, so no message about matches follows.
    script_.Answer(platform::IdNo);   // not now
    W().Command(CM_LOG_CUT);
    EXPECT_EQ(Messages().size(), 1u);
    script_.Clear();
    script_.Answer(platform::IdYes);
    W().Command(CM_LOG_CUT);
    EXPECT_EQ(Messages().back(), "ﾛｸﾞｶｯﾄ定義に合致する\r\nｱｰﾃｨｸﾙがありませんでした");

    W().Command(CM_SELECT_ID);
    // Cleared after the selection, so only the cut's own message is counted. With an ID selection
    // active the cut refuses before asking whether to run, so no answer is queued.
    script_.Clear();
    W().Command(CM_LOG_CUT);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ID選択を解除下さい"});
}

TEST_F(LogCutWindow, ReportsAppendToTheChosenFileAndTheListKeepsItsOrder)
{
    W().Command(CM_ORDER_REVERSE);   // an order the ranking's ID order is not
    const std::vector<std::string> before = Rows();
    // Queued first, because the command does not return until its modal dialog has been answered.
    AnswerFileDialog("REPORT.TXT");
    W().Command(CM_TITLE_REPORT);
    ASSERT_FALSE(script_.Calls().empty());
    EXPECT_EQ(script_.Calls()[0].caption, "ﾀｲﾄﾙ一覧の保存ﾌｧｲﾙの設定   ");
    AnswerFileDialog("REPORT.TXT");
    W().Command(CM_RANKING_REPORT);
    EXPECT_EQ(script_.Calls().back().caption, "RAMﾗﾝｸの保存ﾌｧｲﾙの設定   ");
    // The chosen path replaces the pattern in the setting.
    EXPECT_EQ(W().Config().writeFile, Home() + "REPORT.TXT");

    const std::string report = ReadFile(Home() + "REPORT.TXT");
    // The title list still starts the file after the ranking was written to the same name, which
    // shows that the second report was appended.
    EXPECT_EQ(report.rfind("【 " + log_ + " タイトルリスト 】　- ", 0), 0u) << report;
    EXPECT_TRUE(Has(report, "\r\n00002 FORUM1 ")) << report;   // the forum column of column mode 0
    EXPECT_TRUE(Has(report, "  二月の発言                                鈴木花子        \r\n")) << report;
    EXPECT_TRUE(Has(report, "【 RAM Ranking List 】"));
    EXPECT_TRUE(Has(report, "合計                 4"));
    EXPECT_EQ(Rows(), before);   // the ranking's ID order is undone
    EXPECT_EQ(S().store->CountMarked(), 0);

    // A report into a place that cannot be written says so, and the list keeps its order.
    ASSERT_EQ(::mkdir((Home() + "adir").c_str(), 0700), 0);
    script_.Clear();
    // Called directly with a directory as its path, so that opening it for appending fails. The
    // order must come back on this way out too, as the ranking sorts the list by ID.
    EXPECT_FALSE(window_->WriteReport(TMyWindow::kReportRamRanking, Home() + "adir"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Could not append open"});
    EXPECT_EQ(Rows(), before);
}

TEST_F(LogCutWindow, SettingsCommandsChooseTheFileAndSwitchTheQuestions)
{
    WriteFile(Home() + "MYCUT", "FORUM1=x.LOG\r\n");
    // The dialog starts in this directory, so the bare name typed next is completed to a full path
    // there.
    W().Config().logCutFile = Home() + "*.*";
    AnswerFileDialog("MYCUT");
    W().Command(CM_SET_LOG_CUT_FILE);
    EXPECT_EQ(script_.Calls()[0].caption, "ﾛｸﾞｶｯﾄﾌｧｲﾙ設定");
    EXPECT_EQ(W().Config().logCutFile, Home() + "MYCUT");

    script_.Clear();
    // A pattern names no editor to start, so the edit command asks for the setting instead.
    W().Config().resEditor = Home() + "*";
    W().Command(CM_EDIT_LOG_CUT_FILE);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ｴﾃﾞｨﾀｰｵｰﾌﾟﾝ不可！\r\nｴﾃﾞｨﾀｰの設定をしてください"});

    script_.Clear();
    W().Config().logCutDisp = 1;
    W().Config().logCutOk = 1;
    // Switching the question off also sets logCutOk to 0, so a cut without questions does not
    // delete until that is switched on separately. Switching the question on again leaves logCutOk
    // at 0, which is why the delete toggle below ends at 1.
    W().Command(CM_TOGGLE_LOG_CUT_QUESTION);
    EXPECT_EQ(W().Config().logCutDisp, 0u);
    EXPECT_EQ(W().Config().logCutOk, 0u);
    W().Command(CM_TOGGLE_LOG_CUT_QUESTION);
    EXPECT_EQ(W().Config().logCutDisp, 1u);
    W().Command(CM_TOGGLE_LOG_CUT_DELETE);
    EXPECT_EQ(W().Config().logCutOk, 1u);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ﾛｸﾞｶｯﾄ時削除質問をしません", "ﾛｸﾞｶｯﾄ時削除質問をします",
                                                    "ﾛｸﾞｶｯﾄ時LOGから\r\nｱｰﾃｨｸﾙを削除します"}));
    EXPECT_EQ(script_.Messages()[0].caption, "MIRUKA 確認");
}

}  // namespace
}  // namespace miruka::testing
