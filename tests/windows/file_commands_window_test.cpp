// The article file operations of the title window driven as a user does: marks, the
// commands by id, the output chosen in the file dialog, the questions answered; the
// written files and logs compared byte for byte.
#include <QAbstractButton>
#include <QListWidget>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dialogs/multi_open_dlg.h"
#include "store/article_base.h"
#include "store/file_steps.h"
#include "tests/store/log_files_fixture.h"
#include "tests/windows/shown_title_window.h"
#include "titlewin/status_push_bar.h"
#include "titlewin/title_list.h"

namespace miruka::testing {
namespace {

// Replaces the article window with a bare widget, so these tests depend only on the title window
// and its file commands.
class FileWindow : public TMyWindow {
protected:
    QWidget* CreateArticleWindow(const std::string&, bool, int, const std::string&) override
    {
        auto* w = new QWidget;
        // The widget has no parent, so closing it is what frees it.
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }
};

// The articles follow each other with no separator, so the expected content of a rewritten log can
// be put together from the same pieces.
const std::string kThree = PcvanMail(1) + PcvanMail(2) + PcvanMail(3);

class FileCommands : public ShownTitleWindow<FileWindow> {
protected:
    FileCommands() { W().Config().writeFile = Home() + "*.*"; }

    std::string Nine()
    {
        std::string log;
        for (int n = 1; n <= 9; ++n) log += PcvanMail(n);
        return log;
    }
    // Only the message boxes, in the order shown. Calls() also holds the file dialogs, so the
    // tests use it where a dialog's caption or the absence of any prompt matters.
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> t;
        for (const platform::ModalCall& c : script_.Messages()) t.push_back(c.text);
        return t;
    }
    std::string Row(int i) { return W().TitleList()->RowText(i); }

};

TEST_F(FileCommands, ExtractWritesTheMarkedArticlesInMarkOrderAndUnmarksThem)
{
    W().Load(false, Log("LOG1.TXT", Nine()));
    // Positions count from 0 and the marks are set out of list order, so output in list order (2,
    // 5, 9) would fail the comparison below.
    for (int p : {4, 1, 8}) W().ToggleMarkAt(p);   // titles 5, 2, 9
    // The dialog is answered while the command runs, so its answer has to be queued before the
    // command.
    AnswerFileDialog("OUT.TXT");
    W().Command(CM_EXTRACT);
    ASSERT_EQ(script_.Calls().size(), 1u);
    EXPECT_EQ(script_.Calls()[0].id, 600);
    EXPECT_EQ(script_.Calls()[0].caption, "抽出ﾌｧｲﾙの設定   ");
    EXPECT_EQ(ReadFile(Home() + "OUT.TXT"), "\r\n" + PcvanMail(5) + PcvanMail(2) + PcvanMail(9));
    EXPECT_EQ(S().store->CountMarked(), 0);
    EXPECT_EQ(S().markCounter, 0);
    EXPECT_EQ(W().Config().writeFile, Home() + "OUT.TXT");
    EXPECT_NE(W().StatusLine()->Text().find("ﾏｰｸ：0"), std::string::npos);

    // The next extract starts in the same file and appends to it.
    W().ToggleMarkAt(2);
    AnswerFileDialog("OUT.TXT");
    W().Command(CM_EXTRACT);
    // The leading line break is written only once, when the file is new: the appended article 3
    // follows article 9 directly.
    EXPECT_EQ(ReadFile(Home() + "OUT.TXT"), "\r\n" + PcvanMail(5) + PcvanMail(2) + PcvanMail(9) + PcvanMail(3));
}

TEST_F(FileCommands, ExtractWithoutAMarkWritesTheCurrentArticleOnly)
{
    W().Load(false, Log("LOG1.TXT", kThree));
    W().SelectPosition(1);
    AnswerFileDialog("OUT.TXT");
    W().Command(CM_EXTRACT_WITHOUT_ISH);
    EXPECT_EQ(script_.Calls()[0].caption, "ISH を除いた抽出ﾌｧｲﾙの設定   ");
    EXPECT_EQ(ReadFile(Home() + "OUT.TXT"), "\r\n" + PcvanMail(2));
    EXPECT_EQ(S().store->CountMarked(), 0);
    EXPECT_EQ(S().currentPosition, 1);

    // A cancelled choice takes the mark it put on off again.
    W().Command(CM_EXTRACT);
    // The store's marks and the window's counter are separate values, and both have to return to
    // 0.
    EXPECT_EQ(S().store->CountMarked(), 0);
    EXPECT_EQ(S().markCounter, 0);
}

TEST_F(FileCommands, ARefusedNameAsksAgainAndALoadedLogAsOutputDoesNothing)
{
    const std::string log = Log("LOG1.TXT", kThree);
    W().Load(false, log);
    W().ToggleMarkAt(0);
    // The answers are used up in order: the refused name, OK for the message about it, then the
    // name asked for again.
    AnswerFileDialog("data.bmp");
    script_.Answer(platform::IdOk);
    AnswerFileDialog("data.rc");
    W().Command(CM_EXTRACT);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ﾌｧｲﾙ名がおかしいです。\r\n再入力下さい!"});
    EXPECT_EQ(ReadFile(Home() + "data.rc"), "\r\n" + PcvanMail(1));

    script_.Clear();
    // The extract above took the mark off, so it is set again. The mark still being there at the
    // end shows that nothing was extracted.
    W().ToggleMarkAt(0);
    AnswerFileDialog("LOG1.TXT");
    W().Command(CM_EXTRACT);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(ReadFile(log), kThree);
    EXPECT_EQ(S().store->CountMarked(), 1);
}

TEST_F(FileCommands, MoveAsksAfterWritingAndNoKeepsTheArticles)
{
    const std::string log = Log("LOG1.TXT", kThree);
    W().Load(false, log);
    W().ToggleMarkAt(1);
    AnswerFileDialog("OUT.TXT");
    // The question comes after the output is written, so No leaves a copy in OUT.TXT while the
    // article stays in the list, still marked. The second move below therefore needs no new mark.
    script_.Answer(platform::IdNo);
    W().Command(CM_MOVE_ARTICLES);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"削除しても良いですか"});
    EXPECT_EQ(script_.Messages()[0].icon, platform::Icon::Question);
    EXPECT_EQ(ReadFile(Home() + "OUT.TXT"), "\r\n" + PcvanMail(2));
    EXPECT_EQ(S().store->CountMarked(), 1);
    EXPECT_EQ(S().shownCount, 3);

    AnswerFileDialog("OUT2.TXT");
    script_.Answer(platform::IdYes);
    W().Command(CM_MOVE_ARTICLES);
    // The article leaves the list at once, but its bytes stay in the log while the deletion is
    // pending, which is what makes undo possible.
    EXPECT_EQ(S().shownCount, 2);
    EXPECT_TRUE(S().deletionPending);
    EXPECT_TRUE(W().MenuBar().IsEnabled(CM_UNDO_DELETE));
    EXPECT_EQ(ReadFile(log), kThree);   // only marked until the rewrite

    // A new load rewrites the log first (MakeBAKFile is 1 by default).
    W().Load(false, Log("OTHER.TXT", PcvanMail(7)));
    EXPECT_EQ(ReadFile(log), PcvanMail(1) + PcvanMail(3));
    EXPECT_EQ(ReadFile(Home() + "LOG1.BAK"), kThree);
    EXPECT_FALSE(S().deletionPending);
}

TEST_F(FileCommands, DeleteThenUndoBringsTheTitlesBack)
{
    const std::string log = Log("LOG1.TXT", kThree);
    W().Load(false, log);
    W().ToggleMarkAt(0);
    W().ToggleMarkAt(1);
    W().SelectPosition(0);
    W().Command(CM_DELETE_ARTICLES);   // the empty script answers Yes
    EXPECT_EQ(S().shownCount, 1);
    // The third article moves up to row 0 once the two before it are hidden.
    EXPECT_EQ(Row(0).find("件名3") != std::string::npos, true);
    EXPECT_EQ(S().currentPosition, 0);

    W().Command(CM_UNDO_DELETE);
    EXPECT_EQ(S().shownCount, 3);
    EXPECT_FALSE(S().deletionPending);
    EXPECT_FALSE(W().MenuBar().IsEnabled(CM_UNDO_DELETE));
    // Closing would carry out a pending deletion. After the undo there is none, so the log keeps
    // its bytes and no backup appears.
    W().close();
    EXPECT_EQ(ReadFile(log), kThree);
    EXPECT_FALSE(FileExists(Home() + "LOG1.BAK"));
}

TEST_F(FileCommands, DeletingEveryArticleRemovesTheLogAtExitKeepingTheBackup)
{
    const std::string log = Log("LOG1.TXT", kThree);
    W().Load(false, log);
    W().Command(CM_MARK_ALL);
    W().Command(CM_DELETE_ARTICLES);
    EXPECT_EQ(S().shownCount, 0);
    // With no article left the rewrite removes the log instead of leaving an empty file, and the
    // backup holds the only copy.
    W().close();
    EXPECT_FALSE(FileExists(log));
    EXPECT_EQ(ReadFile(Home() + "LOG1.BAK"), kThree);
}

TEST_F(FileCommands, AReadOnlyLogRefusesTheDeletion)
{
    const std::string log = Log("LOG1.TXT", kThree);
    chmod(log.c_str(), 0444);
    W().Load(false, log);
    W().Command(CM_DELETE_ARTICLES);
    // Root can write to the file in spite of mode 0444, so the refusal is expected only for an
    // ordinary user.
    if (geteuid() != 0) {
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ReadOnlyFileですので\r\n削除できません"});
        EXPECT_EQ(S().shownCount, 3);
    }
}

TEST_F(FileCommands, DuplicatesAreDeletedAndTheRewriteKeepsOneCopy)
{
    // Article 2 stands second and again last, four articles in all.
    const std::string log = Log("LOG1.TXT", kThree + PcvanMail(2));
    W().Config().makeBakFile = 0;
    W().Load(false, log);
    W().Command(CM_DELETE_DUPLICATES);
    EXPECT_EQ(S().shownCount, 3);
    EXPECT_TRUE(S().deletionPending);
    EXPECT_TRUE(W().MenuBar().IsEnabled(CM_UNDO_DELETE));
    W().close();
    // One of the two copies stays, in its place.
    const std::string after = ReadFile(log);
    // Either copy may be the one that goes: dropping the last gives 1, 2, 3, dropping the first
    // gives 1, 3, 2.
    EXPECT_TRUE(after == kThree || after == PcvanMail(1) + PcvanMail(3) + PcvanMail(2));
    EXPECT_FALSE(FileExists(Home() + "LOG1.BAK"));
}

TEST_F(FileCommands, AFailedRewriteAtExitShowsItsMessageAndLeavesTheLog)
{
    const std::string log = Log("LOG1.TXT", kThree);
    W().Load(false, log);
    W().ToggleMarkAt(0);
    W().Command(CM_DELETE_ARTICLES);
    FileFaults faults;
    // The first write step fails. The deletion itself writes nothing to the log, so the fault is
    // set only after it, just before the close that starts the rewrite.
    faults.failNth[static_cast<int>(FileStep::kWrite)] = 1;
    SetFileFaults(&faults);
    W().close();
    // The fault table is a local whose address was handed over, so it must be withdrawn before the
    // test returns, or later file steps would read a dead object.
    SetFileFaults(nullptr);
    // The deletion question was recorded as well, so only the last message is compared.
    EXPECT_EQ(MessageTexts().back(), "ﾌﾘｰｻｲｽﾞが不足です");
    EXPECT_EQ(ReadFile(log), kThree);
}

TEST_F(FileCommands, WhatTheCaptureAppendedWhileLoadedSurvivesTheRewriteAtExit)
{
    const std::string log = Log("LOG1.TXT", kThree);
    W().Load(false, log);
    W().ToggleMarkAt(1);
    W().Command(CM_DELETE_ARTICLES);
    // Article 8 reaches the disk after the load and the window does not know it. The rewrite must
    // drop article 2 from the loaded part and still carry over the bytes behind that part.
    WriteFile(log, kThree + PcvanMail(8));
    W().close();
    EXPECT_EQ(ReadFile(log), PcvanMail(1) + PcvanMail(3) + PcvanMail(8));
}

TEST_F(FileCommands, MarkReadSetsTheReadFlagsOfTheMarkedTitles)
{
    W().Load(false, Log("LOG1.TXT", kThree));
    W().ToggleMarkAt(0);
    W().ToggleMarkAt(2);
    W().Command(CM_MARK_READ);
    EXPECT_EQ(S().store->At(0)->readFlag, 1);
    EXPECT_EQ(S().store->At(1)->readFlag, 0);
    EXPECT_EQ(S().store->At(2)->readFlag, 1);
    EXPECT_EQ(S().store->CountMarked(), 0);
}

TEST_F(FileCommands, DeleteFilesKeepsTheLoadedLogs)
{
    const std::string log = Log("A.TXT", kThree);
    Log("B.TXT", PcvanMail(4));
    Log("C.TXT", PcvanMail(5));
    W().Load(false, log);
    // The pattern matches all three logs, so the loaded one is offered for deletion too.
    W().Config().inputFile = Home() + "*.TXT";
    platform::ModalAnswer pick;
    pick.fill = [](QDialog& d) {
        auto* list = qobject_cast<QListWidget*>(platform::ControlById(&d, 603));
        // Selects every row, the loaded A.TXT included. That it survives is therefore the
        // command's doing and not the choice's.
        for (int r = 0; r < list->count(); ++r) list->item(r)->setSelected(true);
        static_cast<TMultiOpenDlg&>(d).Confirm();
        // Confirm has set the dialog's result, and that becomes the answer the command receives.
        return d.result();
    };
    script_.Answer(pick);
    W().Command(CM_DELETE_FILES);
    EXPECT_EQ(script_.Calls()[0].caption, "削除ﾌｧｲﾙ選択（複数選択可）");
    EXPECT_TRUE(FileExists(log));
    EXPECT_FALSE(FileExists(Home() + "B.TXT"));
    EXPECT_FALSE(FileExists(Home() + "C.TXT"));
}

TEST_F(FileCommands, NothingHappensWithoutTitles)
{
    W().Command(CM_EXTRACT);
    W().Command(CM_DELETE_ARTICLES);
    W().Command(CM_DELETE_DUPLICATES);
    // Calls() covers file dialogs and questions alike, so each command must have given up before
    // asking anything.
    EXPECT_TRUE(script_.Calls().empty());
}

}  // namespace
}  // namespace miruka::testing
