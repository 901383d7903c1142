// The title window with logs loaded, driven through its commands and the modal seam:
// loading and the recent files, the title lines, the toolbar and its tips, the
// status line, the order, mark, filter and jump commands.
#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/synthetic_log.h"
#include "dialogs/help_window.h"
#include "dialogs/multi_open_dlg.h"
#include "platform/text.h"
#include "store/cp932_text.h"
#include "store/article_base.h"
#include "tests/windows/fresh_home.h"
#include "titlewin/status_push_bar.h"
#include "titlewin/text/recent_files.h"
#include "titlewin/text/status_text.h"
#include "titlewin/title_list.h"
#include "titlewin/toolbar.h"

namespace miruka::testing {
namespace {

// A title window that records the editor starts it is asked for and whose article
// windows are plain windows.
class LoadWindow : public TMyWindow {
public:
    std::vector<std::string> editorStarts;
    bool editorRunning = false;

protected:
    void StartEditor(const std::string& fileName, const std::string&) override { editorStarts.push_back(fileName); }
    bool ResponseEditorRunning() const override { return editorRunning; }
    QWidget* CreateArticleWindow(const std::string&, bool, int, const std::string&) override
    {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }
};

class TitleListWindow : public FreshHome {
protected:
    TitleListWindow() { Restart(); }
    // The open dialog and some tests change the current directory; the home goes away.
    ~TitleListWindow() override { (void)chdir("/"); }

    // A new title window on the registry file as it is now.
    void Restart()
    {
        window_.reset();
        platform::Registry::Instance().ResetForTest();
        window_ = std::make_unique<LoadWindow>();
        window_->show();
        QCoreApplication::processEvents();
    }

    LoadWindow& W() { return *window_; }
    const TitleState& S() { return window_->State(); }
    Article& At(int i) { return *S().store->At(i); }

    // A NIFTY-Serve forum log of `count` messages numbered from `first`, in one
    // conference. The field after "/" is not a parent number, so every message is a
    // root; threads come from the orders_thread fixture. (Narrow literals are cp932
    // already.)
    std::string ForumLog(const std::string& name, int count, int first = 1)
    {
        std::string text = "- FMIRU  MES( 3):雑談の部屋          -\n";
        for (int k = 0; k < count; ++k) {
            char head[160];
            const int n = first + k;
            std::snprintf(head, sizeof head, "%05d/%05d GHC%05d 山田太郎         話題%d\n( 3)   97/05/%02d 21:%02d\n\n本文\n",
                          n, k % 3 == 2 ? n - 1 : 0, k % 7, n, 1 + k % 28, k % 60);
            text += head;
        }
        return WriteLog(name, text);
    }
    // A UTF-8 fixture of the store tests as a cp932 log.
    std::string FixtureLog(const std::string& fixture, const std::string& name)
    {
        std::string cp932;
        EXPECT_TRUE(Utf8ToCp932(ReadFile(std::string(MIRUKA_FIXTURES) + "/logs/" + fixture + ".txt"), cp932));
        return WriteLog(name, cp932);
    }
    // cp932 text with LF line ends written as a log with CR LF.
    std::string WriteLog(const std::string& name, const std::string& cp932)
    {
        std::string crlf;
        for (char c : cp932) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        const std::string path = Home() + name;
        WriteFile(path, crlf);
        return path;
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> t;
        for (const platform::ModalCall& c : script_.Messages()) t.push_back(c.text);
        return t;
    }
    std::string Row(int i) { return W().TitleList()->RowText(i); }

    std::unique_ptr<LoadWindow> window_;
};

TEST_F(TitleListWindow, LoadShowsTitlesMenuCaptionAndCounts)
{
    const std::string a = ForumLog("A.LOG", 12);
    W().Load(false, a);
    EXPECT_EQ(S().shownCount, 12);
    EXPECT_EQ(W().TitleList()->Count(), 12);
    EXPECT_EQ(W().MenuBar().Name(), "TITLEMENU");
    EXPECT_EQ(W().Caption(), "MIRUKA - " + a);
    EXPECT_NE(W().StatusLine()->Text().find("ｱｰﾃｨｸﾙ：12  ﾏｰｸ：0"), std::string::npos);
    EXPECT_EQ(Row(0).substr(0, 8), "  00001 ");
    EXPECT_TRUE(W().Toolbar().Flags().Enabled(802));
    EXPECT_FALSE(W().Toolbar().Flags().Enabled(806));   // file order is active
    EXPECT_FALSE(W().Toolbar().Flags().Enabled(815));   // forum column is active
    EXPECT_FALSE(W().Toolbar().Flags().Enabled(813));

    W().Load(true, ForumLog("B.LOG", 3, 100));
    EXPECT_EQ(S().shownCount, 15);
    EXPECT_EQ(W().Caption(), "MIRUKA - ﾏﾙﾁﾌｧｲﾙ");
}

TEST_F(TitleListWindow, TimeOrderAfterALoadChecksItsItemAndGreysItsButton)
{
    W().Config().displayOrder = 5;
    W().Load(false, ForumLog("A.LOG", 5));
    EXPECT_TRUE(W().MenuBar().IsChecked(CM_ORDER_TIME));
    EXPECT_FALSE(W().MenuBar().IsChecked(CM_ORDER_FILE));
    EXPECT_FALSE(W().Toolbar().Flags().Enabled(823));
    EXPECT_TRUE(W().Toolbar().Flags().Enabled(806));
}

TEST_F(TitleListWindow, AppendNeedsShownTitles)
{
    W().Command(CM_APPEND_LOAD);
    EXPECT_TRUE(script_.Calls().empty());   // no dialog
    W().QueueDroppedFiles({ForumLog("A.LOG", 2)});   // a Ctrl-drop on the empty window loads
    W().Command(CM_APPEND_LOAD);
    EXPECT_EQ(S().shownCount, 2);
}

TEST_F(TitleListWindow, RecentFileAlreadyLoadedDoesNothing)
{
    const std::string a = ForumLog("A.LOG", 4);
    W().Load(false, a);
    ASSERT_EQ(W().Config().recentFiles[0], a);
    W().Command(CM_MARK);   // a mark a new load would clear
    ArticleBase* store = S().store.get();
    W().Command(CM_RECENT_FILE_FIRST);
    EXPECT_EQ(S().store.get(), store);
    EXPECT_EQ(S().markCounter, 1);
}

TEST_F(TitleListWindow, MissingRecentFileIsRemoved)
{
    const std::string a = ForumLog("A.LOG", 2);
    const std::string b = ForumLog("B.LOG", 2);
    W().Load(false, a);
    W().Load(false, b);
    std::remove(a.c_str());
    W().Command(CM_RECENT_FILE_FIRST + 1);
    EXPECT_EQ(MessageTexts().back(), "Could not open\r\n\r\n" + a);
    EXPECT_EQ(RecentCount(W().Config().recentFiles), 1);
    EXPECT_FALSE(W().MenuBar().Has(CM_RECENT_FILE_FIRST + 1));
    EXPECT_TRUE(W().MenuBar().Has(CM_RECENT_FILE_FIRST));
}

TEST_F(TitleListWindow, AppendOfALoadedFileShowsTheDuplicateMessage)
{
    const std::string a = ForumLog("A.LOG", 3);
    const std::string b = ForumLog("B.LOG", 2, 50);
    W().Load(false, a);
    W().QueueDroppedFiles({a, b});
    W().Command(CM_APPEND_LOAD);
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], a + "\r\n\r\nﾌｧｲﾙ選択が重複していますので\r\n追加読み込みしません!");
    // The skipped file uses up no file index: the table has no gap.
    EXPECT_EQ(S().loadedFiles, (std::vector<std::string>{a, b}));
    EXPECT_EQ(S().loadedFileCount, 1);
    EXPECT_EQ(S().shownCount, 5);
    EXPECT_EQ(At(4).fileIndex, 1);
}

TEST_F(TitleListWindow, RecentFilesPutTheLastLoadFirstAndKeepTwelve)
{
    std::vector<std::string> files;
    for (int i = 0; i < 13; ++i) files.push_back(ForumLog("F" + std::to_string(i) + ".LOG", 1, i + 1));
    W().QueueDroppedFiles({files[0], files[1], files[2]});
    W().Command(CM_NEW_LOAD);
    const RecentFileList& r = W().Config().recentFiles;
    EXPECT_EQ(r[0], files[2]);
    EXPECT_EQ(r[1], files[1]);
    EXPECT_EQ(r[2], files[0]);
    for (int i = 3; i < 13; ++i) W().Load(false, files[i]);
    EXPECT_EQ(r[0], files[12]);
    EXPECT_EQ(r[11], files[1]);
    EXPECT_EQ(FindRecent(r, files[0]), -1);
    EXPECT_EQ(W().MenuBar().Label(CM_RECENT_FILE_FIRST + 9).substr(0, 4), "&9: ");
}

// Files in which no article is recognised: with an editor set the first opens in it,
// without one the user is told which file it was; the logs loaded before come back and
// the file does not enter the recent files.
TEST_F(TitleListWindow, ALoadWithoutArticlesIsToldAndBringsTheLogsBack)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i % 256);
    std::string noise;
    unsigned seed = 12345;
    for (int i = 0; i < 8192; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise += static_cast<char>(seed >> 16);
    }
    struct Case { const char* name; std::string bytes; };
    const Case kCases[] = {
        {"a binary file", binary},
        {"random bytes", noise},
        {"one line of text", "ただの文章です。\r\n"},
    };
    const std::string a = ForumLog("A.LOG", 3);
    for (bool editorSet : {true, false}) {
        for (const Case& c : kCases) {
            script_.Clear();
            W().editorStarts.clear();
            W().Config().resEditor = editorSet ? "/usr/bin/true" : "*";
            W().Load(false, a);
            const std::string file = Home() + "EMPTY.LOG";
            WriteFile(file, c.bytes);
            W().Load(false, file);
            if (editorSet) {
                EXPECT_EQ(W().editorStarts, (std::vector<std::string>{file})) << c.name;
                EXPECT_TRUE(script_.Messages().empty()) << c.name;
            } else {
                EXPECT_TRUE(W().editorStarts.empty()) << c.name;
                ASSERT_EQ(script_.Messages().size(), 1u) << c.name;
                EXPECT_NE(script_.Messages()[0].text.find(file), std::string::npos) << c.name;
                EXPECT_NE(script_.Messages()[0].text.find("ｱｰﾃｨｸﾙが見つかりませんでした"), std::string::npos) << c.name;
            }
            EXPECT_EQ(S().loadedFiles, (std::vector<std::string>{a})) << c.name;
            EXPECT_EQ(S().shownCount, 3) << c.name;
            EXPECT_EQ(FindRecent(W().Config().recentFiles, file), -1) << c.name;
        }
    }
    // Loaded together with a log that has articles, it is loaded but not remembered.
    script_.Clear();
    const std::string empty = WriteLog("ONE.LOG", "ただの文章です。\n");
    W().LoadFiles({empty, a}, false);
    EXPECT_EQ(S().shownCount, 3);
    EXPECT_EQ(FindRecent(W().Config().recentFiles, empty), -1);
    EXPECT_EQ(FindRecent(W().Config().recentFiles, a), 0);
}

TEST_F(TitleListWindow, ReadAndMarkedTitleStartsWithDashStar)
{
    W().Load(false, ForumLog("A.LOG", 3));
    At(0).readFlag = 1;
    W().Command(CM_MARK);
    EXPECT_EQ(Row(0).substr(0, 2), "-*");
    EXPECT_EQ(Row(1).substr(0, 2), "  ");
    EXPECT_EQ(S().currentPosition, 1);
    EXPECT_EQ(Row(0).size(), W().TitleList()->RowText(0).size());
}

TEST_F(TitleListWindow, CommentTreeIndentsComments)
{
    W().Load(false, FixtureLog("orders_thread", "T.LOG"));
    W().Command(CM_ORDER_TREE);
    const std::string indent = "   ┗";
    int indented = 0;
    for (int i = 0; i < S().shownCount; ++i) {
        const Article& a = At(i);
        const bool has = Row(i).find(" " + indent) != std::string::npos || Row(i).find("  ┗") != std::string::npos;
        EXPECT_EQ(has, a.depth >= 1) << i;
        indented += a.depth >= 1;
    }
    EXPECT_EQ(indented, 3);
    W().Command(CM_ORDER_FILE);
    for (int i = 0; i < S().shownCount; ++i) EXPECT_EQ(Row(i).find("┗"), std::string::npos) << i;
}

TEST_F(TitleListWindow, HiddenOrderButtonsAndTheirTips)
{
    const TTitleToolBar* bar = W().Toolbar().Bar();
    EXPECT_EQ(bar->Button(823), nullptr);
    EXPECT_EQ(bar->Button(808), nullptr);
    ASSERT_NE(bar->Button(806), nullptr);
    EXPECT_EQ(bar->Button(806)->x(), 382);
    EXPECT_EQ(bar->Button(810)->x(), 478);
    EXPECT_EQ(bar->Button(811)->x(), 510);
    EXPECT_EQ(bar->Button(820)->x(), 580);
    EXPECT_FALSE(bar->Button(802)->isEnabled());
    EXPECT_TRUE(bar->Button(801)->isEnabled());

    ToolbarTips& tips = W().Toolbar().Tips();
    const char* const expected[4] = {"ｵﾘｼﾞﾅﾙ表示", "逆 順 表 示", "ﾍｯﾀﾞｰ順表示", "ＩＤ順表示"};
    for (int k = 0; k < 4; ++k) {
        W().Toolbar().TipCheck(382 + 32 * k + 10, 10);
        EXPECT_EQ(tips.Text(), expected[k]);
        EXPECT_TRUE(W().Timer().Running(kTipTimer));
        W().Toolbar().TipCheck(382 + 32 * k + 10, 40);   // below the buttons: no tip
    }
}

TEST_F(TitleListWindow, TipsFollowTheMouseAndStayAwayWhenClosedByHand)
{
    ToolbarTips& tips = W().Toolbar().Tips();
    W().Toolbar().TipCheck(10, 10);
    EXPECT_EQ(tips.Tip(), nullptr);   // only when timer 789 fires
    tips.TimerFired();
    ASSERT_NE(tips.Tip(), nullptr);
    EXPECT_EQ(tips.Tip()->Text(), "新規読み込み");
    EXPECT_EQ(tips.Tip()->pos(), W().Client()->mapToGlobal(QPoint(10, 10)) + QPoint(10, 16));
    EXPECT_FALSE(tips.Tip()->isActiveWindow());
    EXPECT_FALSE(W().Timer().Running(kTipTimer));

    W().Toolbar().TipCheck(40, 10);   // the next button replaces the tip
    W().Toolbar().TipCheck(40, 10);
    EXPECT_EQ(tips.Text(), "追加読み込み");
    EXPECT_TRUE(W().Timer().Running(kTipTimer));
    tips.TimerFired();
    ASSERT_NE(tips.Tip(), nullptr);
    EXPECT_EQ(tips.Tip()->Text(), "追加読み込み");

    tips.Tip()->close();           // closed by hand
    QCoreApplication::processEvents();
    W().Toolbar().TipCheck(41, 10);
    W().Toolbar().TipCheck(42, 10);
    EXPECT_TRUE(tips.Suppressed());
    EXPECT_FALSE(W().Timer().Running(kTipTimer));
    W().Toolbar().TipCheck(103, 10);  // a separator: the mouse left the button
    W().Toolbar().TipCheck(42, 10);
    EXPECT_TRUE(W().Timer().Running(kTipTimer));
}

// A tip goes when the pointer has left the toolbar, however far it went in one move,
// and at the next click or key.
TEST_F(TitleListWindow, ATipGoesWhenThePointerLeavesOrAtTheNextClickOrKey)
{
    W().Load(false, ForumLog("A.LOG", 3));
    ToolbarTips& tips = W().Toolbar().Tips();
    auto showTip = [&] {
        W().Toolbar().TipCheck(10, 10);
        tips.TimerFired();
        return tips.Tip() != nullptr;
    };
    ASSERT_TRUE(showTip());
    W().Toolbar().TipCheck(10, 300);      // straight down into the list
    EXPECT_EQ(tips.Tip(), nullptr);
    EXPECT_EQ(THelpWindow::FindOpen(), nullptr);
    EXPECT_FALSE(W().Timer().Running(kTipTimer));
    W().Toolbar().TipCheck(10, 10);       // back on the button: its tip comes again
    EXPECT_TRUE(W().Timer().Running(kTipTimer));

    ASSERT_TRUE(showTip());
    QTest::keyClick(W().TitleList(), Qt::Key_Down);
    EXPECT_EQ(tips.Tip(), nullptr);
    EXPECT_EQ(THelpWindow::FindOpen(), nullptr);

    W().Toolbar().TipCheck(103, 10);      // off the button, then on it again
    ASSERT_TRUE(showTip());
    QTest::mouseClick(W().TitleList()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(tips.Tip(), nullptr);
    EXPECT_EQ(THelpWindow::FindOpen(), nullptr);
}

// A button clicked before any check saw the mouse on it: the command's hiding of the
// tip still keeps the tip of that button away until the mouse leaves it.
TEST_F(TitleListWindow, NoTipForTheButtonJustClicked)
{
    W().Load(false, ForumLog("A.LOG", 3));
    W().Command(CM_COLUMN_ID);                  // the ID column, so that the forum column has work to do
    W().Toolbar().TipCheck(290, 10);      // the last check saw the ID column button
    QCursor::setPos(W().Client()->mapToGlobal(QPoint(253, 10)));
    ASSERT_EQ(W().Client()->mapFromGlobal(QCursor::pos()), QPoint(253, 10));
    W().Command(CM_COLUMN_FORUM);                  // the forum column button, clicked at once
    W().Toolbar().TipCheck(253, 10);
    EXPECT_TRUE(W().Toolbar().Tips().Suppressed());
    EXPECT_FALSE(W().Timer().Running(kTipTimer));
    W().Toolbar().TipCheck(290, 10);      // on to the next button: its tip comes
    EXPECT_TRUE(W().Timer().Running(kTipTimer));
}

// The mouse polled onto the next button while a tip shows: the old tip closes and the
// new one follows, though the mouse then rests.
TEST_F(TitleListWindow, APolledMoveToTheNextButtonBringsItsTip)
{
    ToolbarTips& tips = W().Toolbar().Tips();
    QCursor::setPos(W().Client()->mapToGlobal(QPoint(10, 10)));
    tips.PollOnce();
    tips.TimerFired();
    ASSERT_NE(tips.Tip(), nullptr);
    QCursor::setPos(W().Client()->mapToGlobal(QPoint(42, 10)));
    tips.PollOnce();
    EXPECT_EQ(tips.Tip(), nullptr);
    EXPECT_EQ(tips.Text(), "追加読み込み");
    EXPECT_TRUE(W().Timer().Running(kTipTimer));
    tips.PollOnce();                   // the mouse rests: nothing changes
    EXPECT_TRUE(W().Timer().Running(kTipTimer));
}

TEST_F(TitleListWindow, TipWindowLook)
{
    THelpWindow tip(&W(), "A&B C", 5, 5);
    const QFontMetrics m(THelpWindow::TipFont());
    const QSize text = m.size(Qt::TextSingleLine, QStringLiteral("A&B C"));
    EXPECT_EQ(tip.width(), text.width() + 10);
    EXPECT_EQ(tip.height(), text.height() + 6);
    EXPECT_EQ(THelpWindow::TipFont().pixelSize(), 13);
    EXPECT_EQ(THelpWindow::FindOpen(), &tip);
    EXPECT_FALSE(tip.isActiveWindow());
    const QImage image = tip.grab().toImage();
    EXPECT_EQ(image.pixelColor(3, 3), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));
}

TEST_F(TitleListWindow, StatusSegmentsCycleTheOrdersAndNeedLoadedLogs)
{
    W().StatusLine()->onLeftClick(5);
    EXPECT_EQ(W().Config().displayOrder, 0);   // no log: nothing
    W().Load(false, ForumLog("A.LOG", 6));
    std::vector<int> orders;
    for (int k = 0; k < 7; ++k) {
        W().StatusLine()->onLeftClick(5);
        orders.push_back(W().Config().displayOrder);
    }
    EXPECT_EQ(orders, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    const int w1 = W().StatusLine()->TextWidth("　ｺﾒﾝﾄﾂﾘｰ表示│");
    W().StatusLine()->onLeftClick(w1 + 2);
    EXPECT_EQ(W().Config().noticeDisplay, 0);
}

TEST_F(TitleListWindow, PagesMoveFromThePositionsOfTheCommand)
{
    W().Load(false, ForumLog("A.LOG", 100));
    ASSERT_EQ(S().shownCount, 100);
    W().SetLinesPerPage(20);
    struct Case { int command, from, want; };
    for (Case c : {Case{CM_TITLE_PAGE_UP, 50, 29}, Case{CM_TITLE_PAGE_UP, 20, 0}, Case{CM_TITLE_PAGE_UP_KEY, 10, 0}, Case{CM_TITLE_PAGE_DOWN, 85, 85}, Case{CM_TITLE_PAGE_DOWN, 10, 30},
                   Case{CM_TITLE_PAGE_DOWN_KEY, 70, 80}}) {
        W().SelectPosition(c.from);
        W().TitleList()->SelectRow(c.from);
        W().Command(c.command);
        EXPECT_EQ(S().currentPosition, c.want) << c.command << " from " << c.from;
        EXPECT_EQ(W().TitleList()->CurrentRow(), c.want) << c.command << " from " << c.from;
    }
    W().SetLinesPerPage(0);   // a title list lower than one line
    W().SelectPosition(99);
    W().Command(CM_TITLE_PAGE_DOWN);
    EXPECT_EQ(S().currentPosition, 99);
    EXPECT_EQ(W().TitleList()->CurrentRow(), 99);
}

TEST_F(TitleListWindow, UnreadJumpsWrap)
{
    W().Load(false, ForumLog("A.LOG", 10));
    for (int i = 0; i < 10; ++i) At(i).readFlag = i == 2 || i == 6 ? 0 : 1;
    W().SelectPosition(6);
    W().Command(CM_NEXT_UNREAD);
    EXPECT_EQ(S().currentPosition, 2);
    W().Command(CM_PREVIOUS_UNREAD);
    EXPECT_EQ(S().currentPosition, 6);
    for (int i = 0; i < 10; ++i) At(i).readFlag = 1;
    W().Command(CM_NEXT_UNREAD);
    EXPECT_EQ(S().currentPosition, 6);
}

TEST_F(TitleListWindow, MarksAreNumberedInTheOrderGiven)
{
    W().Load(false, ForumLog("A.LOG", 10));
    for (int p : {3, 7, 5}) {
        W().SelectPosition(p);
        W().Command(CM_MARK);
    }
    EXPECT_EQ(At(3).markNo, 1);
    EXPECT_EQ(At(7).markNo, 2);
    EXPECT_EQ(At(5).markNo, 3);
    W().SelectPosition(7);
    W().Command(CM_MARK_KEY);
    EXPECT_EQ(S().markCounter, 2);
    W().SelectPosition(0);
    W().Command(CM_MARK);
    EXPECT_EQ(At(0).markNo, 3);
    EXPECT_TRUE(W().MenuBar().IsEnabled(CM_UNMARK_ALL));
    W().Command(CM_UNMARK_ALL);
    EXPECT_EQ(S().markCounter, 0);
    EXPECT_EQ(At(0).markNo, 0);
    EXPECT_FALSE(W().MenuBar().IsEnabled(CM_UNMARK_ALL));
    W().Command(CM_MARK_ALL);
    EXPECT_EQ(S().markCounter, 10);
    EXPECT_EQ(At(9).markNo, 10);
}

// Marks kept by titles that were hidden while all marks were removed can still be
// taken off one by one; the counter stays at 0 and the next mark gets a number.
TEST_F(TitleListWindow, MarkCounterNeverFallsBelowZero)
{
    W().QueueDroppedFiles({FixtureLog("pcvan_notices", "N.LOG"), ForumLog("A.LOG", 3)});
    W().Command(CM_NEW_LOAD);
    ASSERT_EQ(At(0).kind, 3);
    const uint32_t notice = At(0).serial;
    W().SelectPosition(0);
    W().Command(CM_MARK);
    W().Command(CM_SELECT_NOTICES);   // the marked notice is hidden
    W().Command(CM_UNMARK_ALL);
    W().Command(CM_SELECT_NOTICES);
    W().SelectPosition(S().store->FindBySerial(notice));
    ASSERT_NE(At(S().currentPosition).markNo, 0);
    W().Command(CM_MARK);
    EXPECT_EQ(At(S().store->FindBySerial(notice)).markNo, 0);
    EXPECT_EQ(S().markCounter, 0);
    W().SelectPosition(S().shownCount - 1);
    W().Command(CM_MARK);
    EXPECT_EQ(At(S().shownCount - 1).markNo, 1);
    EXPECT_EQ(S().markCounter, 1);
}

TEST_F(TitleListWindow, ThreadMarkMarksTheArticleAndItsComments)
{
    W().Load(false, FixtureLog("orders_thread", "T.LOG"));
    W().SelectPosition(0);   // 00010 of the first conference, file order
    const uint32_t serial = At(0).serial;
    W().Command(CM_MARK_THREAD);
    int marked = 0;
    for (int i = 0; i < S().shownCount; ++i) marked += At(i).markNo != 0;
    EXPECT_EQ(marked, 4);
    EXPECT_EQ(S().markCounter, 4);
    EXPECT_EQ(At(S().currentPosition).serial, serial);
    EXPECT_EQ(W().Config().displayOrder, 0);
    EXPECT_EQ(At(0).serial, 0u);
}

// The tree's paths hold the places of a sort that puts shown articles first; after
// notices were hidden the thread mark still finds the thread's comments.
TEST_F(TitleListWindow, ThreadMarkAfterTheNoticesChanged)
{
    W().QueueDroppedFiles({FixtureLog("pcvan_notices", "N.LOG"), FixtureLog("orders_thread", "T.LOG")});
    W().Command(CM_NEW_LOAD);
    W().Command(CM_ORDER_TREE);   // the tree is built with the notices shown
    W().Command(CM_ORDER_FILE);
    W().Command(CM_SELECT_NOTICES);   // notices hidden: the places of the sort move
    ASSERT_TRUE(S().commentTreeBuilt);
    int root = 0;
    while (root < S().shownCount && At(root).fileIndex != 1) ++root;
    ASSERT_LT(root, S().shownCount);
    ASSERT_EQ(std::atoi(At(root).number), 10);
    W().SelectPosition(root);
    W().Command(CM_MARK_THREAD);
    std::vector<int> numbers;
    for (int i = 0; i < S().shownCount; ++i)
        if (At(i).markNo != 0) numbers.push_back(std::atoi(At(i).number));
    EXPECT_EQ(numbers, (std::vector<int>{10, 11, 12, 11}));   // file order
}

TEST_F(TitleListWindow, IdSelectionSkipsNoticesAndBlocksTheNoticeSwitch)
{
    const std::string notices = FixtureLog("pcvan_notices", "N.LOG");
    const std::string forum = ForumLog("A.LOG", 6);
    W().QueueDroppedFiles({notices, forum});
    W().Command(CM_NEW_LOAD);
    ASSERT_EQ(At(0).kind, 3);
    W().SelectPosition(0);
    W().Command(CM_SELECT_ID);
    EXPECT_FALSE(S().idSelection);
    EXPECT_FALSE(W().MenuBar().IsChecked(CM_SELECT_ID));

    const int forumArticle = S().shownCount - 1;
    W().SelectPosition(forumArticle);
    const std::string id = At(forumArticle).id;
    W().Command(CM_SELECT_ID);
    EXPECT_TRUE(S().idSelection);
    EXPECT_TRUE(W().MenuBar().IsChecked(CM_SELECT_ID));
    EXPECT_NE(W().StatusLine()->Text().find("ＩＤ選択中"), std::string::npos);
    for (int i = 0; i < S().shownCount; ++i) EXPECT_EQ(std::string(At(i).id), id);
    W().Command(CM_SELECT_NOTICES);
    EXPECT_EQ(W().Config().noticeDisplay, 1);
    W().Command(CM_SELECT_ID);
    EXPECT_FALSE(S().idSelection);
    W().Command(CM_SELECT_NOTICES);
    EXPECT_EQ(W().Config().noticeDisplay, 0);
    for (int i = 0; i < S().shownCount; ++i) EXPECT_NE(At(i).kind, 3);
}

TEST_F(TitleListWindow, BackAfterAJumpToTheLastTitle)
{
    W().Load(false, ForumLog("A.LOG", 9));
    W().SelectPosition(3);
    W().Command(CM_LAST_TITLE);
    EXPECT_EQ(S().currentPosition, 8);
    W().Command(CM_BACK_TO_PREVIOUS);
    EXPECT_EQ(S().currentPosition, 3);
    W().Command(CM_FIRST_TITLE);
    EXPECT_EQ(S().currentPosition, 0);
}

TEST_F(TitleListWindow, ResortKeepsTheCurrentArticle)
{
    W().Load(false, ForumLog("A.LOG", 20));
    W().SelectPosition(4);
    const uint32_t serial = At(4).serial;
    for (int command : {CM_ORDER_REVERSE, CM_ORDER_ID, CM_ORDER_TIME, CM_ORDER_TREE, CM_ORDER_HEADER, CM_ORDER_FORUM,
                        CM_ORDER_FILE}) {
        W().Command(command);
        EXPECT_EQ(At(S().currentPosition).serial, serial) << command;
        EXPECT_EQ(W().TitleList()->CurrentRow(), S().currentPosition) << command;
    }
    W().Command(CM_COLUMN_FORUM_ID);
    EXPECT_TRUE(W().MenuBar().IsChecked(CM_COLUMN_FORUM_ID));
    EXPECT_FALSE(W().Toolbar().Flags().Enabled(818));
    EXPECT_TRUE(W().Toolbar().Flags().Enabled(815));
}

TEST_F(TitleListWindow, LastPlusTreeOpensAtTheLastArticleOfTheFile)
{
    W().Load(false, FixtureLog("orders_thread", "T.LOG"));
    W().Command(CM_ORDER_FORUM);
    W().Command(CM_ORDER_TREE_AT_LAST);
    EXPECT_EQ(W().Config().displayOrder, 6);
    EXPECT_EQ(At(S().currentPosition).serial, static_cast<uint32_t>(S().totalCount - 1));
}

TEST_F(TitleListWindow, MenuForLoadedLogs)
{
    W().Load(false, ForumLog("A.LOG", 4));
    platform::Menu& m = W().MenuBar();
    EXPECT_TRUE(m.IsChecked(CM_COLUMN_FORUM));
    EXPECT_TRUE(m.IsChecked(CM_ORDER_FILE));
    EXPECT_TRUE(m.IsChecked(CM_SELECT_NOTICES));
    EXPECT_FALSE(m.IsChecked(CM_SELECT_ID));
    EXPECT_FALSE(m.IsEnabled(CM_UNDO_DELETE));   // no deletion pending
    EXPECT_FALSE(m.IsEnabled(CM_NARROW_SEARCH));   // no search result
    EXPECT_FALSE(m.IsEnabled(CM_BACK_BEFORE_SEARCH));
    EXPECT_FALSE(m.IsEnabled(CM_UNMARK_ALL));   // no mark
    EXPECT_TRUE(m.IsEnabled(CM_APPEND_LOAD));
    EXPECT_TRUE(m.Has(CM_RECENT_FILE_FIRST));
}

TEST_F(TitleListWindow, ATypedFileNameInTheDialogLoadsThatFile)
{
    ForumLog("A.LOG", 2);
    const std::string b = ForumLog("B.LOG", 3, 20);
    W().Config().inputFile = Home() + "*.LOG";
    platform::ModalAnswer typed;
    typed.fill = [](QDialog& d) {
        auto& dialog = static_cast<TMultiOpenDlg&>(d);
        dialog.TypePatternAndEnter("B.LOG");
        return dialog.result();
    };
    script_.Answer(typed);
    W().Command(CM_NEW_LOAD);
    ASSERT_EQ(script_.Calls().size(), 1u);
    EXPECT_EQ(script_.Calls()[0].id, 600);
    EXPECT_EQ(script_.Calls()[0].caption, "【新 規】 ﾌｧｲﾙ選択（複数選択可）   ");
    EXPECT_EQ(S().loadedFiles, (std::vector<std::string>{b}));
    EXPECT_EQ(S().shownCount, 3);

    W().Config().inputFile = Home() + "MISSING.LOG";   // a cancel changes nothing
    W().Command(CM_NEW_LOAD);
    EXPECT_EQ(S().loadedFiles, (std::vector<std::string>{b}));
    EXPECT_EQ(W().Config().inputFile, Home() + "*.LOG");
}

TEST_F(TitleListWindow, ArticleWindowsFollowAResort)
{
    W().Load(false, ForumLog("A.LOG", 12));
    W().SelectPosition(2);
    W().Command(CM_OPEN_NEW_WINDOW);
    ASSERT_EQ(S().articleWindows.OpenCount(), 1);
    const ArticleSlot& slot = S().articleWindows[0];
    const uint32_t serial = slot.serial;
    W().Command(CM_ORDER_REVERSE);
    EXPECT_EQ(At(slot.position).serial, serial);
    W().Command(CM_MARK);
    EXPECT_EQ(slot.titleLine.substr(0, 2), " *");
}

// The title bar pane of an article window follows every change of its title line.
TEST_F(TitleListWindow, ArticleWindowTitleBarsFollowMarksAndTheTree)
{
    W().Load(false, FixtureLog("orders_thread", "T.LOG"));
    W().SelectPosition(1);   // a comment
    ASSERT_GT(At(1).parentNumber[0], 0);
    W().Command(CM_OPEN_NEW_WINDOW);
    ASSERT_EQ(S().articleWindows.OpenCount(), 1);
    const ArticleSlot& slot = S().articleWindows[0];
    W().Command(CM_ORDER_TREE);
    EXPECT_NE(slot.titleLine.find("┗"), std::string::npos);
    W().Command(CM_ORDER_FILE);
    EXPECT_EQ(slot.titleLine.find("┗"), std::string::npos);
    W().Command(CM_MARK_ALL);
    EXPECT_EQ(slot.titleLine[1], '*');
    W().Command(CM_UNMARK_ALL);
    EXPECT_EQ(slot.titleLine[1], ' ');
    W().SelectPosition(0);   // the comment's thread
    W().Command(CM_MARK_THREAD);
    EXPECT_EQ(slot.titleLine[1], '*');
}

// What an article window asks of the title window, through the host interface only.
TEST_F(TitleListWindow, AnArticleWindowsHostMarksReadsAndSelects)
{
    const std::string log = ForumLog("A.LOG", 5);
    W().Load(false, log);
    ArticleHost& host = W().Host();
    ASSERT_EQ(host.ShownCount(), 5);
    EXPECT_EQ(host.LogFileName(3), log);
    EXPECT_EQ(host.TitleLineAt(3), W().TitleList()->RowText(3));
    EXPECT_EQ(host.ArticleAt(5), nullptr);

    host.SelectPosition(3);
    EXPECT_EQ(host.CurrentPosition(), 3);
    EXPECT_EQ(W().TitleList()->CurrentRow(), 3);
    host.ToggleMarkAt(3);
    EXPECT_EQ(host.ArticleAt(3)->markNo, 1);
    EXPECT_EQ(host.CurrentPosition(), 3) << "the mark of an article window does not move";
    EXPECT_TRUE(W().MenuBar().IsEnabled(CM_UNMARK_ALL));
    host.ToggleMarkAt(3);
    EXPECT_FALSE(W().MenuBar().IsEnabled(CM_UNMARK_ALL));

    At(2).readFlag = 0;
    host.MarkRead(2);
    EXPECT_EQ(host.ArticleAt(2)->readFlag, 1);
    host.SetCommentDestination(1, "        4");
    EXPECT_STREQ(host.ArticleAt(1)->destNumber, "        4");
}

TEST_F(TitleListWindow, TheArticleLimitIsReportedOnceAndLoadingGoesOn)
{
    const std::string big = Home() + "BIG.LOG";
    std::FILE* out = std::fopen(big.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    synthetic::SyntheticLog(7).Write(out, kMaxArticles, int64_t(kMaxArticles) * 420);
    std::fclose(out);
    W().QueueDroppedFiles({ForumLog("A.LOG", 5), big, ForumLog("C.LOG", 5, 50)});
    W().Command(CM_NEW_LOAD);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"ｱｰﾃｨｸﾙ数が上限を越えました!"}));
    EXPECT_EQ(S().totalCount, kMaxArticles);
    EXPECT_EQ(S().loadedFiles.size(), 3u);
}

TEST_F(TitleListWindow, AnAppendStopsAtTheFiveHundredFilesOfTheTable)
{
    W().Load(false, ForumLog("A.LOG", 1));
    std::vector<std::string> files;
    for (int i = 0; i < kMaxFiles; ++i) files.push_back(ForumLog("M" + std::to_string(i) + ".LOG", 1, i + 2));
    W().QueueDroppedFiles(files);
    W().Command(CM_APPEND_LOAD);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0], "ﾌｧｲﾙ数が上限を越えましたので\r\n残りのﾌｧｲﾙは読み込みません!");
    EXPECT_EQ(S().loadedFiles.size(), static_cast<size_t>(kMaxFiles));
    EXPECT_EQ(S().loadedFileCount, kMaxFiles - 1);
    EXPECT_EQ(S().shownCount, kMaxFiles);
}

TEST_F(TitleListWindow, SelectionAndHandleColours)
{
    WriteRegistry(u8"Windows Registry Editor Version 5.00\n\n"
                  u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Atr]\n"
                  u8"\"ActBarColor\"=dword:000000ff\n\"ActTextColor\"=dword:0000ff00\n\"TitleColor\"=dword:00ff0000\n"
                  u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Char]\n"
                  u8"\"HandleID00\"=\"GHC00001,はなこ,65535\"\n");
    Restart();
    W().Load(false, ForumLog("A.LOG", 4));
    EXPECT_EQ(W().TitleList()->RowAt(0).color, QColor(0, 0, 255));    // TitleColor
    EXPECT_EQ(W().TitleList()->RowAt(1).color, QColor(255, 255, 0));  // the handle's colour
    EXPECT_STREQ(At(1).handle, "はなこ");

    W().TitleList()->resize(600, 200);
    const QImage image = W().TitleList()->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(599, 2), QColor(255, 0, 0));            // ActBarColor behind row 0
    EXPECT_NE(image.pixelColor(599, W().TitleList()->ItemHeight() + 2), QColor(255, 0, 0));
}

// Without a stored title font a row is as high as the font the list draws in, so the
// selection bar covers the whole line and no row paints over the one above it.
TEST_F(TitleListWindow, RowsFitTheTitleListFont)
{
    const int fontHeight = QFontMetrics(W().TitleList()->font()).height();
    EXPECT_GE(W().TitleList()->ItemHeight(), fontHeight);
    EXPECT_EQ(W().LineHeight(), W().TitleList()->ItemHeight());
}

// A selected log that cannot be read (gone since it was listed) is named in a message
// box, and the logs loaded before come back.
TEST_F(TitleListWindow, AnUnreadableLogIsReported)
{
    const std::string a = ForumLog("A.LOG", 2);
    W().Load(false, a);
    const std::string gone = Home() + "GONE.LOG";
    W().LoadFiles({gone}, false);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, "ﾌｧｲﾙが読めません");
    EXPECT_EQ(script_.Messages()[0].caption, gone);
    EXPECT_EQ(S().loadedFiles, (std::vector<std::string>{a}));
    EXPECT_EQ(S().shownCount, 2);
}

// A log whose name the file system spells in UTF-8 reads right in the caption, the
// recent files of the menu and the duplicate message.
TEST_F(TitleListWindow, FileNamesReadAsTheFileSystemSpellsThem)
{
    const std::string a = ForumLog(u8"ログ.LOG", 2);
    W().Load(false, a);
    EXPECT_EQ(W().windowTitle(), QStringLiteral("MIRUKA - ") + QString::fromUtf8(a.c_str()));
    ASSERT_NE(W().MenuBar().Action(CM_RECENT_FILE_FIRST), nullptr);
    EXPECT_EQ(W().MenuBar().Action(CM_RECENT_FILE_FIRST)->text(), QStringLiteral("&0: ") + QString::fromUtf8(a.c_str()));
    EXPECT_EQ(W().Config().recentFiles[0], a);   // the name itself is kept as it is

    W().QueueDroppedFiles({a});
    W().Command(CM_APPEND_LOAD);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(platform::ToScreen(script_.Messages()[0].text).section(QStringLiteral("\r"), 0, 0), QString::fromUtf8(a.c_str()));
}

TEST_F(TitleListWindow, ARelativeNameIsLoadedAndRememberedWithItsDirectory)
{
    const std::string a = ForumLog("A.LOG", 2);
    ASSERT_EQ(chdir(Home().c_str()), 0);
    W().Load(false, "A.LOG");
    EXPECT_EQ(S().loadedFiles, (std::vector<std::string>{a}));
    EXPECT_EQ(W().Config().recentFiles[0], a);
}

TEST_F(TitleListWindow, TheEditorSegmentRefusesWhileTheEditorRuns)
{
    W().Load(false, ForumLog("A.LOG", 2));
    W().editorRunning = true;
    int x = 2;
    for (int k = 0; k < 3; ++k) x += W().StatusLine()->TextWidth(kStatusSegmentLabels[k]);
    W().StatusLine()->onLeftClick(x);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, "ｴﾃﾞｨﾀ起動中は変更できません。");
    EXPECT_EQ(script_.Messages()[0].caption, "クリックエラー！");
}

TEST_F(TitleListWindow, ForumAndThreadJumps)
{
    W().Load(false, FixtureLog("orders_thread", "T.LOG"));
    W().Command(CM_ORDER_FORUM);   // forum order: the first conference, then the second
    const int first = At(0).forumIndex;
    int second = 0;
    while (second < S().shownCount && At(second).forumIndex == first) ++second;
    ASSERT_LT(second, S().shownCount);
    W().SelectPosition(1);
    W().Command(CM_NEXT_FORUM);
    EXPECT_EQ(S().currentPosition, second);
    W().Command(CM_NEXT_FORUM);   // no later forum: stays
    EXPECT_EQ(S().currentPosition, second);
    W().Command(CM_PREVIOUS_FORUM);
    EXPECT_EQ(S().currentPosition, 0);

    W().Command(CM_ORDER_TREE);   // comment tree: roots are depth 0
    W().SelectPosition(0);
    W().Command(CM_NEXT_TOP_LEVEL);
    const int next = S().currentPosition;
    EXPECT_GT(next, 0);
    EXPECT_EQ(At(next).depth, 0);
    for (int i = 1; i < next; ++i) EXPECT_GT(At(i).depth, 0);
    W().Command(CM_PREVIOUS_TOP_LEVEL);
    EXPECT_EQ(S().currentPosition, 0);
}

}  // namespace
}  // namespace miruka::testing
