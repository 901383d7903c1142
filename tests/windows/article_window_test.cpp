// Article windows opened from a title window on a small forum log, driven as a user does:
// Enter and Ctrl+Enter on titles, the keys and commands of the article window, the
// toolbar tips, resizing, and a log that goes away under an open window.
#include <QAbstractButton>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "artwin/article_tool_bar.h"
#include "artwin/child_title_bar.h"
#include "artwin/child_window.h"
#include "artwin/inner_window.h"
#include "artwin/text/display_rows.h"
#include "dialogs/help_window.h"
#include "platform/gdi.h"
#include "platform/text.h"
#include "store/article_base.h"
#include "tests/windows/fresh_home.h"
#include "titlewin/title_list.h"

namespace miruka::testing {
namespace {

// A NIFTY-Serve forum message: number, parent (0 for none), title, body lines.
std::string Message(int n, int parent, const std::string& title, const std::vector<std::string>& body, int conference)
{
    char head[200];
    std::snprintf(head, sizeof head, "%05d/00000 GHC%05d 山田太郎         %s\n(%2d)   97/05/%02d 21:%02d", n, n,
                  title.c_str(), conference, n, n);
    std::string text = head;
    if (parent != 0) {
        char tail[40];
        std::snprintf(tail, sizeof tail, "  %05dへのコメント", parent);
        text += tail;
    }
    text += "\n\n";
    for (const std::string& line : body) text += line + "\n";
    return text;
}

std::vector<std::string> Numbered(const char* prefix, int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(prefix + std::to_string(i));
    return lines;
}

class ArticleWindow : public FreshHome {
protected:
    ArticleWindow()
    {
        window_ = std::make_unique<TMyWindow>();
        window_->Config().child = WindowPlace{100, 80, 700, 500};
        window_->Config().onlyOneChild = WindowPlace{160, 90, 700, 500};
        window_->show();
        QCoreApplication::processEvents();
    }
    // The pointer at (x, y) of the window's client area, and the tip check that follows.
    static void HoverToolbar(TChildWindow* w, int x, int y)
    {
        QCursor::setPos(w->Client()->mapToGlobal(QPoint(x, y)));
        w->Command(CM_ART_TIP_CHECK);
    }
    ~ArticleWindow() override
    {
        window_.reset();
        (void)chdir("/");
    }

    // Conference 3: 1, its comment 2, a long 3; conference 4: 4 and its comment 5.
    std::string ForumLog(const std::string& name = "FORUM.LOG")
    {
        std::string text = "- FMIRU  MES( 3):雑談の部屋          -\n";
        text += Message(1, 0, "話題1", {"本文1", std::string(100, 'a'), std::string(79, 'b') + "あいう"}, 3);
        text += Message(2, 1, "Re:話題1", {"本文2"}, 3);
        text += Message(3, 0, "長い話", Numbered("行", 60), 3);
        text += "－会議室 4  質問コーナー            発言数   88  未読    2\n";
        text += Message(4, 0, "質問", {"本文4"}, 4);
        text += Message(5, 4, "Re:質問", {"本文5"}, 4);
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        log_ = Home() + name;
        WriteFile(log_, crlf);
        W().Load(false, log_);
        return log_;
    }

    TMyWindow& W() { return *window_; }
    const TitleState& S() { return window_->State(); }
    Article& At(int i) { return *S().store->At(i); }

    // Enter (or Ctrl+Enter) on the title at `position`.
    TChildWindow* Open(int position, bool newWindow = false)
    {
        const std::vector<TChildWindow*> before = Windows();
        W().SelectPosition(position);
        W().Command(newWindow ? CM_OPEN_NEW_WINDOW : CM_OPEN_REPLACEABLE);
        QCoreApplication::processEvents();
        for (TChildWindow* w : Windows())
            if (std::find(before.begin(), before.end(), w) == before.end()) return w;
        return nullptr;
    }
    std::vector<TChildWindow*> Windows()
    {
        std::vector<TChildWindow*> open;
        for (const ArticleSlot& s : S().articleWindows)
            if (auto* w = qobject_cast<TChildWindow*>(s.window.data())) open.push_back(w);
        return open;
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> t;
        for (const platform::ModalCall& c : script_.Messages()) t.push_back(c.text);
        return t;
    }
    // What the text pane draws now.
    std::vector<TInnerWindow::Drawn> Paint(TChildWindow* w)
    {
        w->TextPane()->viewport()->grab();
        return w->TextPane()->LastPaint();
    }
    // Sizes the window so that `rows` rows fit.
    void FitRows(TChildWindow* w, int rows)
    {
        const int h = w->LineHeight();
        w->resize(w->width(), w->height() - w->ClientHeight() + kToolBarHeight + h + 12 + rows * h);
        QTest::qWait(20);
    }

    std::unique_ptr<TMyWindow> window_;
    std::string log_;
};

TEST_F(ArticleWindow, EnterOpensTheArticleAndItsRows)
{
    ForumLog();
    TChildWindow* w = Open(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(S().articleWindows.OpenCount(), 1);
    EXPECT_EQ(w->Caption().substr(0, 3), "★ ");
    EXPECT_NE(w->Caption().find("【 1/5 】"), std::string::npos);
    EXPECT_EQ(w->objectName(), "ArticleWin");
    // A forum message starts with its forum name; a line of 100 bytes is a row of 80 and
    // one of 20; the double-byte character at byte 80 moves to the next row.
    const std::vector<std::string>& rows = w->Rows().rows;
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(rows[0], "《　雑談の部屋　》");
    EXPECT_EQ(rows[5], std::string(80, 'a'));
    EXPECT_EQ(rows[6], std::string(20, 'a'));
    EXPECT_EQ(rows[7], std::string(79, 'b'));
    EXPECT_EQ(rows[8], "あいう");
    EXPECT_EQ(w->TitleBar()->Text(), W().TitleLineAt(0));
    // With the toolbar the window shows no menu bar.
    EXPECT_TRUE(w->ToolBar()->isVisible());
    EXPECT_FALSE(w->menuBar()->isVisible());
    EXPECT_EQ(w->MenuBar().Name(), "ARTMENU");
}

TEST_F(ArticleWindow, OrdinaryWindowsOpenTenPixelsApartAndTheReplaceableOneIsReused)
{
    ForumLog();
    TChildWindow* first = Open(0, true);
    const WindowPlace child = W().Config().child;   // where the first one stands now
    TChildWindow* second = Open(1, true);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->pos(), QPoint(100, 80));
    EXPECT_EQ(child.x, 100);
    EXPECT_EQ(second->pos(), QPoint(child.x + 10, child.y + 10));
    EXPECT_EQ(S().articleWindows.OpenCount(), 2);

    TChildWindow* star = Open(2);
    EXPECT_EQ(star->pos(), QPoint(160, 90));
    QPointer<TChildWindow> oldStar = star;
    TChildWindow* again = Open(3);
    QCoreApplication::processEvents();
    EXPECT_NE(again, star);
    EXPECT_TRUE(oldStar.isNull() || !oldStar->isVisible());
    EXPECT_EQ(S().articleWindows.OpenCount(), 3);
    EXPECT_EQ(Windows().size(), 3u);
    EXPECT_FALSE(first->Replaceable());
    EXPECT_TRUE(again->Replaceable());
}

TEST_F(ArticleWindow, AReplaceableWindowAtTheOrdinaryPlaceOpensTenPixelsFurther)
{
    ForumLog();
    W().Config().onlyOneChild = WindowPlace{100, 40, 600, 400};
    TChildWindow* w = Open(0);
    EXPECT_EQ(w->pos(), QPoint(110, 50));
}

TEST_F(ArticleWindow, APlaceSavedOnAScreenThatIsGoneComesBackOnAScreen)
{
    ForumLog();
    const std::vector<platform::ScreenArea> screens = platform::ScreenAreas();
    ASSERT_FALSE(screens.empty());
    const platform::ScreenArea& s = screens.front();
    const WindowPlace farAway{s.x + s.width + 3000, s.y + s.height + 2000, 700, 500};
    for (bool replaceable : {true, false}) {
        W().Config().onlyOneChild = farAway;
        W().Config().child = farAway;
        TChildWindow* w = Open(0, !replaceable);
        ASSERT_NE(w, nullptr) << replaceable;
        const QRect onScreen(s.x, s.y, s.width, s.height);
        EXPECT_TRUE(onScreen.intersects(QRect(w->pos(), w->size()))) << replaceable;
        EXPECT_GE(w->y(), s.y) << replaceable;
        w->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(ArticleWindow, OnlyWholeRowsShowAfterAResize)
{
    ForumLog();
    TChildWindow* w = Open(2);
    const int h = w->LineHeight();
    for (int extra : {0, 1, h / 2, h - 1}) {
        w->resize(w->width(), 300 + extra);
        QTest::qWait(20);
        const int e = w->ClientHeight() - kToolBarHeight - h - 12;
        EXPECT_EQ(e % h, 0) << extra;
        EXPECT_EQ(w->LinesPerPage(), e / h) << extra;
        EXPECT_EQ(w->TextPane()->height(), w->LinesPerPage() * h) << extra;
    }
    // The place is remembered for the next window of its kind.
    EXPECT_EQ(W().Config().onlyOneChild.height, w->height());
}

TEST_F(ArticleWindow, TitleWindowKeysAreSwallowed)
{
    ForumLog();
    TChildWindow* w = Open(1);
    const int shown = S().shownCount;
    const std::string caption = w->Caption();
    for (int key : {Qt::Key_I, Qt::Key_M, Qt::Key_Delete, Qt::Key_Tab, Qt::Key_Q, Qt::Key_S, Qt::Key_Z, Qt::Key_Home})
        EXPECT_NE(w->PressKey(key, 0), 0) << key;
    EXPECT_FALSE(S().idSelection);
    EXPECT_FALSE(S().deletionPending);
    EXPECT_EQ(S().shownCount, shown);
    EXPECT_EQ(S().currentPosition, 1);
    EXPECT_EQ(W().Config().displayOrder, 0);
    EXPECT_EQ(w->Caption(), caption);
    EXPECT_TRUE(script_.Calls().empty());
}

TEST_F(ArticleWindow, PagingAndThePageMark)
{
    ForumLog();
    TChildWindow* w = Open(2);
    FitRows(w, 10);
    ASSERT_EQ(w->LinesPerPage(), 10);
    const int rows = w->Rows().Count();
    ASSERT_EQ(rows, 64);   // heading, two header lines, a blank, 60 body lines
    W().Config().pageMark = "￣";
    w->ApplySettings();
    // The page mark stands on the first row the last page shows for the first time.
    const int mark = (10 - 1) * (rows / 10) + 1;
    w->Command(CM_ART_NEXT_PAGE);
    EXPECT_EQ(w->TextPane()->RowPosition(), 9);
    EXPECT_EQ(w->TopRow(), 9);
    // On to the last page: the one after which PageDown leaves the article.
    while (w->TextPane()->RowPosition() + w->TextPane()->PageRows() + 2 <= rows) w->Command(CM_ART_NEXT_PAGE);
    const int top = w->TextPane()->RowPosition();
    int seen = -1;
    for (const TInnerWindow::Drawn& d : Paint(w))
        if (d.text == "￣") seen = d.row;
    EXPECT_EQ(seen, mark);
    EXPECT_GT(mark, top - 1 + 1);   // first shown on this page: not on the page before
    EXPECT_LT(mark, top + 10);
    EXPECT_GE(mark, top - w->TextPane()->PageRows() + 10);

    // PageDown on the last page opens the next article at its top; PageUp at the top
    // opens the previous one.
    while (w->Position() == 2) w->Command(CM_ART_NEXT_PAGE);
    EXPECT_EQ(w->Position(), 3);
    EXPECT_EQ(w->TextPane()->RowPosition(), 0);
    EXPECT_EQ(At(2).readFlag, 1);
    w->Command(CM_ART_PREVIOUS_PAGE);
    EXPECT_EQ(w->Position(), 2);
}

TEST_F(ArticleWindow, ASearchHitIsDrawnFromItsByte)
{
    ForumLog();
    // The hit: "本文1" (the fifth line of the article) from column 5 for 4 bytes.
    W().SelectPosition(0);
    Article& a = At(0);
    a.hitLine = 3;
    a.hitColumn = 2;
    a.hitLength = 3;
    TChildWindow* w = Open(0);
    const HitRow& hit = w->Rows().hits[0];
    EXPECT_EQ(hit.row, 4);
    EXPECT_EQ(w->Rows().rows[4], "本文1");
    bool drawn = false;
    for (const TInnerWindow::Drawn& d : Paint(w)) {
        if (d.back != QColor(255, 0, 255)) continue;
        drawn = true;
        EXPECT_EQ(d.row, 4);
        EXPECT_EQ(d.text, "文1");     // bytes 3 to 5 of the row: from the hit's column on
        EXPECT_EQ(d.fore, QColor(Qt::white));
        const QFontMetrics m(w->TextPane()->CurrentLook().font);
        EXPECT_EQ(d.x, m.horizontalAdvance(platform::ToScreen("   本")));
    }
    EXPECT_TRUE(drawn);
}

TEST_F(ArticleWindow, EveryMoveSetsTheReadFlagOfTheArticleLeft)
{
    ForumLog();
    TChildWindow* w = Open(0);
    // Without the comment tree every article counts as top-level.
    const struct { int command; int expected; } moves[] = {
        {CM_ART_NEXT_ARTICLE, 1},       {CM_ART_NEXT_FORUM, 3},      {CM_ART_PREVIOUS_FORUM, 0},
        {CM_ART_NEXT_TOP_LEVEL, 1},     {CM_ART_PREVIOUS_TOP_LEVEL, 0}, {CM_ART_NEXT_UNREAD, 1},
        {CM_ART_PREVIOUS_UNREAD, 0},    {CM_ART_NEXT_PAGE, 1},       {CM_ART_PREVIOUS_ARTICLE, 0},
    };
    for (const auto& m : moves) {
        const int from = w->Position();
        for (int i = 0; i < S().shownCount; ++i) At(i).readFlag = 0;
        w->Command(m.command);
        EXPECT_EQ(w->Position(), m.expected) << m.command;
        EXPECT_EQ(At(from).readFlag, 1) << m.command;
        EXPECT_EQ(S().currentPosition, m.expected) << m.command;
        EXPECT_EQ(W().TitleList()->CurrentRow(), m.expected) << m.command;
        EXPECT_EQ(W().TitleList()->RowText(from)[0], '-') << "the list shows it read";
        EXPECT_NE(w->Caption().find("【 " + std::to_string(m.expected + 1) + "/5 】"), std::string::npos);
    }
}

TEST_F(ArticleWindow, UnreadMovesWrapAndReloadWhenAllAreRead)
{
    ForumLog();
    TChildWindow* w = Open(4);
    for (int i = 0; i < 5; ++i) At(i).readFlag = i == 1 ? 0 : 1;
    // From the last title with an unread one only above: the search goes on from the top.
    w->Command(CM_ART_NEXT_UNREAD);
    EXPECT_EQ(w->Position(), 1);
    // Every article read: the same article is loaded again.
    w->Command(CM_ART_NEXT_UNREAD);
    EXPECT_EQ(w->Position(), 1);
    EXPECT_EQ(At(1).readFlag, 1);
    At(3).readFlag = 0;
    w->Command(CM_ART_PREVIOUS_UNREAD);
    EXPECT_EQ(w->Position(), 3);
}

TEST_F(ArticleWindow, PreviousForumFromTheFirstForumDoesNothing)
{
    ForumLog();
    TChildWindow* w = Open(1);
    w->Command(CM_ART_PREVIOUS_FORUM);
    EXPECT_EQ(w->Position(), 1);
    EXPECT_EQ(At(1).readFlag, 0);
    // Previous and next article at the ends of the list beep.
    TChildWindow* last = Open(4);
    last->Command(CM_ART_NEXT_ARTICLE);
    EXPECT_EQ(last->Position(), 4);
    EXPECT_EQ(script_.Beeps(), 1);
}

TEST_F(ArticleWindow, CommentSourceAndDestinationRoundTrip)
{
    ForumLog();
    TChildWindow* w = Open(1);
    EXPECT_TRUE(w->CommentSourceFound());
    EXPECT_TRUE(w->ToolBar()->IsEnabled(853));
    EXPECT_FALSE(w->ToolBar()->IsEnabled(865));
    w->Command(CM_ART_COMMENT_SOURCE);
    EXPECT_EQ(w->Position(), 0);
    EXPECT_TRUE(w->ToolBar()->IsEnabled(865));
    w->Command(CM_ART_COMMENT_DESTINATION);
    EXPECT_EQ(w->Position(), 1);
    EXPECT_TRUE(script_.Calls().empty());

    // A root has no source; one without a destination says so.
    TChildWindow* root = Open(2);
    EXPECT_FALSE(root->CommentSourceFound());
    root->Command(CM_ART_COMMENT_SOURCE);
    EXPECT_EQ(root->Position(), 2);
    root->Command(CM_ART_COMMENT_DESTINATION);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ｺﾒﾝﾄ先ｱｰﾃｨｸﾙがありません！"});
}

TEST_F(ArticleWindow, ACommentWhoseParentIsHiddenHasNoSource)
{
    ForumLog();
    At(0).state = kStateFiltered;
    TChildWindow* w = Open(1);
    EXPECT_FALSE(w->CommentSourceFound());
    EXPECT_FALSE(w->ToolBar()->IsEnabled(853));
    w->Command(CM_ART_COMMENT_SOURCE);
    EXPECT_EQ(w->Position(), 1);
}

TEST_F(ArticleWindow, MarkClosingAndTheSlot)
{
    ForumLog();
    TChildWindow* w = Open(2);
    w->Command(CM_ART_MARK);
    EXPECT_NE(At(2).markNo, 0);
    EXPECT_EQ(S().currentPosition, 2);
    EXPECT_EQ(w->TitleBar()->Text(), W().TitleLineAt(2));
    EXPECT_EQ(w->TitleBar()->Text()[1], '*');
    w->Command(CM_ART_MARK);
    EXPECT_EQ(At(2).markNo, 0);

    // Esc closes the window: its article is read, its slot free.
    EXPECT_EQ(At(2).readFlag, 0);
    w->PressKey(Qt::Key_Escape, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(At(2).readFlag, 1);
    EXPECT_EQ(S().articleWindows.OpenCount(), 0);
    EXPECT_TRUE(Windows().empty());
}

TEST_F(ArticleWindow, TheTitleBarFollowsAReSort)
{
    ForumLog();
    TChildWindow* w = Open(1);
    w->Command(CM_ART_NEXT_ARTICLE);
    ASSERT_EQ(w->Position(), 2);
    const uint32_t serial = w->Serial();
    W().Command(CM_ORDER_REVERSE);
    EXPECT_EQ(S().store->At(w->Position())->serial, serial);
    EXPECT_EQ(w->TitleBar()->Text(), W().TitleLineAt(w->Position()));
}

TEST_F(ArticleWindow, ToolbarTips)
{
    ForumLog();
    TChildWindow* w = Open(0);
    w->activateWindow();
    const auto hover = [&](int x, int y) { HoverToolbar(w, x, y); };
    hover(250, 10);     // 854
    EXPECT_TRUE(w->Timer().Running(kArticleTipTimer));
    QTest::qWait(400);
    ASSERT_NE(w->Tip(), nullptr);
    EXPECT_EQ(w->Tip()->Text(), "前ｱｰﾃｨｸﾙ");
    EXPECT_EQ(QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() != w->Tip(), true);
    hover(300, 10);     // 855: the tip changes with the button
    EXPECT_EQ(w->Tip(), nullptr);
    hover(445, 10);     // 864 has no tip
    EXPECT_FALSE(w->Timer().Running(kArticleTipTimer));
    EXPECT_EQ(w->Tip(), nullptr);
    hover(250, 10);
    w->Command(CM_ART_NEXT_ARTICLE);   // a command hides the tip and keeps it quiet
    EXPECT_FALSE(w->Timer().Running(kArticleTipTimer));
    EXPECT_TRUE(w->TipSuppressed());
}

// A tip goes when the pointer has left the toolbar, however far it went in one move,
// and at the next click or key.
TEST_F(ArticleWindow, AToolbarTipGoesWhenThePointerLeavesOrAtTheNextClickOrKey)
{
    ForumLog();
    TChildWindow* w = Open(0);
    w->activateWindow();
    const auto hover = [&](int x, int y) { HoverToolbar(w, x, y); };
    const auto showTip = [&] {
        hover(445, 10);     // off the buttons with a tip first
        hover(250, 10);
        return QTest::qWaitFor([&] { return w->Tip() != nullptr; }, 2000);
    };
    ASSERT_TRUE(showTip());
    hover(250, 300);        // straight down into the text
    EXPECT_EQ(w->Tip(), nullptr);
    EXPECT_EQ(THelpWindow::FindOpen(), nullptr);

    ASSERT_TRUE(showTip());
    QTest::keyClick(w->TextPane(), Qt::Key_Shift);
    EXPECT_EQ(w->Tip(), nullptr);

    ASSERT_TRUE(showTip());
    QTest::mouseClick(w->TextPane()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(w->Tip(), nullptr);
    EXPECT_EQ(THelpWindow::FindOpen(), nullptr);
}

TEST_F(ArticleWindow, HelpAndContextHelp)
{
    ForumLog();
    TChildWindow* w = Open(0);
    w->Command(CM_HELP_CONTENTS);
    w->Command(CM_HELP_SHIFT_F1);
    EXPECT_EQ(platform::HelpViewer::Instance().Requests().size(), 2u);
    EXPECT_EQ(platform::HelpViewer::Instance().Requests()[0].topic, 6000);
    EXPECT_EQ(platform::HelpViewer::Instance().Requests()[1].topic, 33000);
}

TEST_F(ArticleWindow, F1OnTheMsgItemOpensItsTopicInstead)
{
    ForumLog();
    TChildWindow* w = Open(0);
    QMenu* responses = w->MenuBar().TopLevelMenu(1);
    ASSERT_NE(responses, nullptr);
    responses->setActiveAction(w->MenuBar().Action(CM_ART_MACRO_MSG));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(responses, &f1);
    ASSERT_FALSE(platform::HelpViewer::Instance().Requests().empty());
    EXPECT_EQ(platform::HelpViewer::Instance().Requests().back().topic, 28000);
    EXPECT_FALSE(w->ContextHelpMode());
    // The same for the window commands: topic 6000.
    responses = w->MenuBar().TopLevelMenu(0);
    responses->setActiveAction(w->MenuBar().Action(CM_ART_TITLE_WINDOW_TO_FRONT));
    QApplication::sendEvent(responses, &f1);
    EXPECT_EQ(platform::HelpViewer::Instance().Requests().back().topic, 6000);
}

TEST_F(ArticleWindow, MacroModeEnablesTheResponseButtonsByKind)
{
    W().Config().macroMode = true;
    ForumLog();
    TChildWindow* w = Open(0);   // a forum message: Msg, ResMsg and Mail
    EXPECT_TRUE(w->ToolBar()->IsEnabled(858));
    EXPECT_TRUE(w->ToolBar()->IsEnabled(859));
    EXPECT_TRUE(w->ToolBar()->IsEnabled(860));
    EXPECT_FALSE(w->ToolBar()->IsEnabled(861));
    EXPECT_FALSE(w->ToolBar()->IsEnabled(852));   // no response editor runs

    W().Config().macroMode = false;
    TChildWindow* plain = Open(1, true);
    for (int id : {858, 859, 860, 861}) EXPECT_FALSE(plain->ToolBar()->IsEnabled(id)) << id;
    // The first button and the last stay enabled; 854 only beyond the first title.
    EXPECT_TRUE(plain->ToolBar()->IsEnabled(851));
    EXPECT_TRUE(plain->ToolBar()->IsEnabled(864));
    EXPECT_TRUE(plain->ToolBar()->IsEnabled(854));
    EXPECT_FALSE(w->ToolBar()->IsEnabled(854));
}

TEST_F(ArticleWindow, ArrowKeysScrollTwoRowsAndCtrlEntersTheKeyboardPointerMode)
{
    ForumLog();
    TChildWindow* w = Open(2);
    FitRows(w, 10);
    QTest::keyClick(w->TextPane(), Qt::Key_Down);
    EXPECT_EQ(w->TextPane()->RowPosition(), 2);
    EXPECT_EQ(w->TopRow(), 2);
    QTest::keyClick(w->TextPane(), Qt::Key_Up);
    EXPECT_EQ(w->TextPane()->RowPosition(), 0);

    QTest::keyPress(w->TextPane(), Qt::Key_Control);
    EXPECT_TRUE(w->KeyboardPointerMode());
    QTest::keyPress(w->TextPane(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(w->TextPane()->RowPosition(), 0);   // in the mode the arrows move the pointer
    QTest::keyRelease(w->TextPane(), Qt::Key_Control);
    EXPECT_FALSE(w->KeyboardPointerMode());
}

TEST_F(ArticleWindow, WithoutToolbarTheMenuShowsAndFollowsThePosition)
{
    W().Config().toolBar = 0;
    ForumLog();
    TChildWindow* w = Open(0);
    EXPECT_FALSE(w->ToolBar()->isVisible());
    EXPECT_TRUE(w->menuBar()->isVisible());
    EXPECT_EQ(w->TitleBar()->y(), 0);
    w->Command(CM_ART_NEXT_ARTICLE);
    QMenu* jumps = w->MenuBar().TopLevelMenu(4);
    ASSERT_NE(jumps, nullptr);
    emit jumps->aboutToShow();
    EXPECT_TRUE(w->MenuBar().IsEnabled(CM_ART_PREVIOUS_ARTICLE));
    EXPECT_TRUE(w->MenuBar().IsEnabled(CM_ART_COMMENT_SOURCE));
    EXPECT_FALSE(w->MenuBar().IsEnabled(CM_ART_EDITOR_TO_FRONT));
}

TEST_F(ArticleWindow, ALogDeletedOrShortenedUnderAnOpenWindowClosesOnlyThatWindow)
{
    ForumLog();
    TChildWindow* w = Open(0);
    QPointer<TChildWindow> watched = w;
    std::remove(log_.c_str());
    w->Command(CM_ART_NEXT_ARTICLE);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "ﾌｧｲﾙがopen出来ません");
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_EQ(S().articleWindows.OpenCount(), 0);
    // The program and its store go on.
    ASSERT_TRUE(S().store);
    EXPECT_EQ(S().shownCount, 5);
    EXPECT_EQ(At(0).readFlag, 1);
    EXPECT_EQ(At(1).readFlag, 0);
    EXPECT_TRUE(W().isVisible());

    // A log shortened since the load: opening an article beyond its new end.
    script_.Clear();
    WriteFile(log_, "- FMIRU  MES( 3):雑談の部屋          -\r\n");
    TChildWindow* late = Open(4);
    QPointer<TChildWindow> lateWatched = late;
    QCoreApplication::processEvents();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ﾌｧｲﾙがopen出来ません"});
    EXPECT_TRUE(lateWatched.isNull() || !lateWatched->isVisible());
    EXPECT_EQ(S().articleWindows.OpenCount(), 0);
    EXPECT_EQ(At(4).readFlag, 0);
}

}  // namespace
}  // namespace miruka::testing
