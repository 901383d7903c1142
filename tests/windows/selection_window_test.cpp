// Selecting in an article window's text pane as a user does: dragging with the left
// button across rows or along one row, the keyboard pointer mode, the pop-ups answered
// by a script, and what the chosen actions leave behind: the clipboard, a written file,
// the arguments a stand-in web browser recorded, the search history and the handle
// registration window.
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "artwin/child_window.h"
#include "artwin/inner_window.h"
#include "artwin/response_editor.h"
#include "artwin/text/selection_text.h"
#include "dialogs/handle_dlg.h"
#include "dialogs/multi_open_dlg.h"
#include "platform/desktop.h"
#include "platform/text.h"
#include "tests/windows/fresh_home.h"
#include "dialogs/text/search_history.h"

namespace miruka::testing {

namespace {

// Run by a shell, this would create the file PWNED.
const char kHostileUrl[] = "http://www.example.co.jp/a;b$(touch$IFS'PWNED')x";

// Builds a log of one forum article, written by GHC01234, the ID that the handle registration test
// expects when no ID was taken from a selection. The tests find rows by their exact text, so a
// body line changed here has to change there too.
std::string ForumLogText()
{
    std::string text = "- FMIRU  MES( 3):雑談の部屋          -\n";
    text += "00001/00000 GHC01234 山田太郎         選択の話\n(3)   97/05/01 21:01\n\n";
    // The order counts. The hostile URL comes before the ftp address, so it is the article's first
    // URL, and the rows on both sides of it hold none, so a drag over three rows still finds
    // exactly one.
    const std::vector<std::string> body = {
        "abc",
        "  def",
        "　　全角で始まる行",
        std::string("見て ") + kHostileUrl + "`id` です",
        "no url here",
        "ID GHC05678 の方",
        "ftp://ftp.example.jp/pub/x.lzh もどうぞ",
    };
    for (const std::string& line : body) text += line + "\n";
    // Forty short rows give the article enough height for the scrolling test to move two rows
    // down.
    for (int i = 0; i < 40; ++i) text += "行" + std::to_string(i) + "\n";
    std::string crlf;
    for (char c : text) {
        // Puts a carriage return before each line feed. The text above is written with bare line
        // feeds, so no line end gets two.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// Fixture with one title window and its article window open on the log above. A pop-up opens while
// the mouse button or Shift is being released and takes its answer from script_, so a test queues
// the answer first and sends the input afterwards.
class Selection : public FreshHome {
protected:
    Selection()
    {
        browser_ = Home() + "browser.sh";
        WriteFile(browser_,
                  "#!/bin/sh\n"
                  "printf '%s\\n' \"$#\" > \"$0.tmp\"\n"
                  "for a; do printf '%s\\n' \"$a\" >> \"$0.tmp\"; done\n"
                  "mv \"$0.tmp\" \"$0.args\"\n");
        // Without the execute permission the script could not be started as a program.
        chmod(browser_.c_str(), 0700);
        window_ = std::make_unique<TMyWindow>();
        window_->Config().child = WindowPlace{100, 80, 700, 500};
        window_->Config().onlyOneChild = WindowPlace{160, 90, 700, 500};
        // The quote mark that the quoting tests expect in front of every row.
        window_->Config().lineTopper = ">";
        window_->Config().webExe = browser_;
        window_->show();
        QCoreApplication::processEvents();
        // Makes the home directory the working directory, so a file created by a relative name, as
        // the hostile URL would do in a shell, lands where the test looks for it.
        chdir(Home().c_str());
        WriteFile(Home() + "FORUM.LOG", ForumLogText());
        window_->Load(false, Home() + "FORUM.LOG");
        // The log holds a single article, so position 0 is the one that the next command opens.
        window_->SelectPosition(0);
        window_->Command(CM_OPEN_REPLACEABLE);
        QCoreApplication::processEvents();
        // Picks the article window out of the slots. If none was opened, article_ stays null,
        // which the first test asserts against.
        for (const ArticleSlot& s : window_->State().articleWindows)
            if (auto* w = qobject_cast<TChildWindow*>(s.window.data())) article_ = w;
        QTest::qWait(20);
    }
    ~Selection() override
    {
        // The window goes while the base fixture and its script still exist. article_ points at a
        // window opened by this one and must not be used afterwards.
        window_.reset();
        (void)chdir("/");
    }

    TMyWindow& W() { return *window_; }
    TChildWindow& A() { return *article_; }
    TInnerWindow& Pane() { return *article_->TextPane(); }
    // Compares whole rows, so a part of a row is not found, and the first match wins. The text has
    // to be one the article shows, because the result is used as an index.
    int RowOf(const std::string& text)
    {
        const std::vector<std::string>& rows = A().Rows().rows;
        const auto at = std::find(rows.begin(), rows.end(), text);
        EXPECT_NE(at, rows.end()) << text;
        return static_cast<int>(at - rows.begin());
    }
    // Inside character `k` of row `row`'s measured text "   %s ", in the pane.
    QPoint At(int row, int k)
    {
        // The measured text has three blanks in front, so k = 3 is the first character of the row
        // and At(row, 4) on "abc" lies on the "b". k counts characters, not bytes: a double-byte
        // character is one step.
        const std::string measured = MeasuredRowText(A().Rows().rows[static_cast<size_t>(row)]);
        const QFontMetrics m(Pane().CurrentLook().font);
        const int left = m.horizontalAdvance(platform::ToScreen(CharacterRange(measured, 0, k)));
        // The height is counted from the top visible row, so a point is right only for the scroll
        // position at the time of the call. One pixel to the right and half a line down keep it
        // clear of the character's edges.
        const int h = A().LineHeight();
        return QPoint(left + 1, (row - Pane().RowPosition()) * h + h / 2);
    }
    // Two pixels inside the right edge of the pane, which lets a drag run to the end of a row
    // without counting its characters.
    QPoint RightOf(int row) { return QPoint(Pane().viewport()->width() - 2, At(row, 0).y()); }

    // Always names the left button as the one concerned; held is the state after the event, so it
    // is the left button for a press or a move and none for a release. sendEvent returns only
    // after the pane has handled the event, the pop-up and its chosen action included.
    void Mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
    {
        QWidget* view = Pane().viewport();
        QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    }
    // Press at the first point, move through the others, release at the last.
    void Drag(const std::vector<QPoint>& points)
    {
        // A click into a window that is not the active one only activates it.
        QApplication::setActiveWindow(article_);
        // Needs at least one point. The release repeats the last point, so the selection made by
        // the last move is the one acted on.
        Mouse(QEvent::MouseButtonPress, points.front(), Qt::LeftButton);
        for (size_t i = 1; i < points.size(); ++i) Mouse(QEvent::MouseMove, points[i], Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
    }
    // One character per row, 'Y' for a selected one. Finding no 'Y' means that an action has
    // cleared the row selection.
    std::string Flags() const { return std::string(article_->Rows().flags.begin(), article_->Rows().flags.end()); }
    // Lists the selected row numbers with a blank after each, the last one too, as in "7 8 ".
    // Expected strings need that final blank.
    std::string SelectedRows() const
    {
        std::string rows;
        for (size_t r = 0; r < article_->Rows().flags.size(); ++r)
            if (article_->Rows().flags[r] == 'Y') rows += std::to_string(r) + " ";
        return rows;
    }
    // Returns every pop-up recorded so far, so counts grow through a test: a second drag that
    // shows one makes the size 2.
    std::vector<platform::ModalCall> Popups() const
    {
        std::vector<platform::ModalCall> popups;
        for (const platform::ModalCall& c : script_.Calls())
            if (c.kind == platform::ModalKind::Popup) popups.push_back(c);
        return popups;
    }
    // Keeps the order of the pop-up's entries, so an expected list must name the ids in menu
    // order.
    static std::vector<int> Greyed(const platform::ModalCall& popup)
    {
        std::vector<int> ids;
        for (const platform::PopupEntry& e : popup.popup)
            if (!e.enabled) ids.push_back(e.id);
        return ids;
    }
    // Collects like Popups(): messages from an earlier part of the test are still in the list.
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> t;
        for (const platform::ModalCall& c : script_.Messages()) t.push_back(c.text);
        return t;
    }
    // The arguments the stand-in browser recorded, its argument count first.
    std::vector<std::string> BrowserArgs()
    {
        const std::string file = browser_ + ".args";
        QElapsedTimer t;
        // The browser is a separate process, so its file may come after the command has returned;
        // the wait ends after ten seconds at the latest.
        t.start();
        while (access(file.c_str(), F_OK) != 0 && t.elapsed() < 10000) QThread::msleep(10);
        const std::vector<std::string> args = LinesOf(ReadFile(file));
        // Removing the file makes the next call wait for the next browser start instead of reading
        // the old arguments again.
        unlink(file.c_str());
        return args;
    }
    static std::string Clipboard() { return platform::ClipboardText(); }

    std::string browser_;
    std::unique_ptr<TMyWindow> window_;
    // Not owned: the pointer is looked up in the title window's slots and is good only while
    // window_ lives.
    TChildWindow* article_ = nullptr;
};

TEST_F(Selection, DraggingDownSelectsRowsAndTheirPopupQuotesThem)
{
    ASSERT_NE(article_, nullptr);
    const int abc = RowOf("abc");
    script_.Answer(CM_SEL_QUOTE_TO_CLIPBOARD);
    // A drag that ends on another row selects whole rows from the first to the last, here two;
    // where on the row it starts does not matter.
    Drag({At(abc, 4), At(abc + 1, 4)});
    ASSERT_EQ(Popups().size(), 1u);
    // The first entry tells the two pop-ups apart: this one for rows, CM_SEL_SPAN_TO_EDITOR for a
    // span within one row.
    EXPECT_EQ(Popups()[0].popup.front().id, CM_SEL_QUOTE_TO_EDITOR);
    EXPECT_EQ(Greyed(Popups()[0]), (std::vector<int>{304, 320, 302})) << "no response editor runs";
    EXPECT_EQ(Clipboard(), ">abc\r\n>  def\r\n");
    EXPECT_EQ(Flags().find('Y'), std::string::npos) << "the flags are cleared";

    script_.Answer(CM_SEL_QUOTE_TO_CLIPBOARD_PACKED);
    // Packing drops the blanks in front of each row before the quote mark is added, both the two
    // half-width ones of "  def" and the two full-width ones of the next row.
    Drag({At(abc + 1, 4), At(abc + 2, 4)});
    EXPECT_EQ(Clipboard(), ">def\r\n>全角で始まる行\r\n") << "front-packed";

    script_.Answer(CM_SEL_ROWS_TO_CLIPBOARD);
    Drag({At(abc, 4), At(abc + 1, 4)});
    EXPECT_EQ(Clipboard(), "abc\r\n  def\r\n");
}

TEST_F(Selection, TheSelectionFollowsTheDragAndShowsWhileItLasts)
{
    const int from = RowOf("abc");
    Mouse(QEvent::MouseButtonPress, At(from, 4), Qt::LeftButton);
    // Four rows below the start makes five selected rows, the start included, which is also the
    // number of drawings counted below.
    Mouse(QEvent::MouseMove, At(from + 4, 4), Qt::LeftButton);
    const std::string r = std::to_string(from);
    auto rows = [](int a, int b) {
        std::string s;
        for (int i = a; i <= b; ++i) s += std::to_string(i) + " ";
        return s;
    };
    EXPECT_EQ(SelectedRows(), rows(from, from + 4));
    // Grabbing the viewport makes it paint, so that LastPaint() describes the current selection.
    Pane().viewport()->grab();
    int opaque = 0;
    for (const TInnerWindow::Drawn& d : Pane().LastPaint())
        if (d.back.isValid() && d.back == Pane().CurrentLook().selectedBack) ++opaque;
    EXPECT_EQ(opaque, 5) << "the selected rows are drawn in the selection colours";
    Mouse(QEvent::MouseMove, At(from + 2, 4), Qt::LeftButton);
    EXPECT_EQ(SelectedRows(), rows(from, from + 2));
    // Moving above the start row does not select upwards; it empties the selection.
    Mouse(QEvent::MouseMove, At(from - 1, 4), Qt::LeftButton);
    EXPECT_EQ(SelectedRows(), "");
    Mouse(QEvent::MouseButtonRelease, At(from - 1, 4), Qt::NoButton);
    EXPECT_TRUE(Popups().empty()) << "nothing selected, no pop-up";
}

TEST_F(Selection, DraggingBelowThePaneScrollsTwoRows)
{
    const int top = Pane().RowPosition();
    Mouse(QEvent::MouseButtonPress, At(RowOf("abc"), 4), Qt::LeftButton);
    // Five pixels below the pane: this single move scrolls by two rows.
    Mouse(QEvent::MouseMove, QPoint(10, Pane().viewport()->height() + 5), Qt::LeftButton);
    EXPECT_EQ(Pane().RowPosition(), top + 2);
    Mouse(QEvent::MouseMove, QPoint(10, -5), Qt::LeftButton);
    EXPECT_EQ(Pane().RowPosition(), top + 2) << "never above the row the drag began on";
    Mouse(QEvent::MouseButtonRelease, QPoint(10, 5), Qt::NoButton);
}

TEST_F(Selection, ASpanAlongOneRowWithWholeDoubleByteCharacters)
{
    const int row = RowOf("　　全角で始まる行");
    // The measured text is "   　　全角で始まる行 ": characters 5 to 8 are 全角で始.
    Mouse(QEvent::MouseButtonPress, At(row, 5), Qt::LeftButton);
    // The span ends before the character under the pointer: from 5 to 9 it holds four characters,
    // 5 to 8.
    Mouse(QEvent::MouseMove, At(row, 9), Qt::LeftButton);
    EXPECT_EQ(Pane().Selection().Span(), "全角で始");
    // The button is still held here. The events are sent one by one instead of through Drag() so
    // that the span and its drawing can be checked before the release opens the pop-up.
    Pane().viewport()->grab();
    bool drawn = false;
    for (const TInnerWindow::Drawn& d : Pane().LastPaint())
        drawn = drawn || (d.text == "全角で始" && d.back == Pane().CurrentLook().selectedBack);
    EXPECT_TRUE(drawn) << "the span is drawn over its row";
    script_.Answer(CM_SEL_SPAN_TO_CLIPBOARD);
    Mouse(QEvent::MouseButtonRelease, At(row, 9), Qt::NoButton);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0].popup.front().id, CM_SEL_SPAN_TO_EDITOR);
    EXPECT_EQ(Greyed(Popups()[0]), (std::vector<int>{310}));
    EXPECT_EQ(Clipboard(), "全角で始");
    EXPECT_EQ(Flags().find('Y'), std::string::npos);
}

TEST_F(Selection, RightAfterADismissedPopupAOneCharacterSlipShowsNone)
{
    const int row = RowOf("no url here");
    // Characters 3 to 5, "no" and a blank, are enough to bring up the pop-up.
    Drag({At(row, 3), At(row, 6)});   // dismissed: the script answers nothing
    ASSERT_EQ(Popups().size(), 1u);
    // One character, right after the dismissed pop-up, counts as a slip of the mouse, so the
    // number of pop-ups stays at one. That release also uses up the mark, and the same drag below
    // shows the second one.
    Drag({At(row, 3), At(row, 4)});
    EXPECT_EQ(Popups().size(), 1u);
    Drag({At(row, 3), At(row, 4)});
    EXPECT_EQ(Popups().size(), 2u) << "the mark lasts until the next release only";
}

TEST_F(Selection, TheKeyboardPointerModeSelectsRowsWithShift)
{
    const int abc = RowOf("abc");
    // The keyboard selection starts from where the mouse pointer stands, so the pointer is put on
    // the "abc" row first.
    QCursor::setPos(Pane().viewport()->mapToGlobal(At(abc, 4)));
    QTest::keyPress(&Pane(), Qt::Key_Control);
    ASSERT_TRUE(A().KeyboardPointerMode());
    // Control alone only enters the mode. Shift then starts the selection at the pointer, and each
    // Down adds a row, so two of them give three rows.
    QTest::keyPress(&Pane(), Qt::Key_Shift, Qt::ControlModifier);
    QTest::keyPress(&Pane(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyPress(&Pane(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), std::to_string(abc) + " " + std::to_string(abc + 1) + " " + std::to_string(abc + 2) + " ");
    script_.Answer(CM_SEL_ROWS_TO_CLIPBOARD);
    // Releasing Shift plays the part of the button release and opens the pop-up. Control is still
    // down, so the mode itself lasts until the next release below.
    QTest::keyRelease(&Pane(), Qt::Key_Shift, Qt::ControlModifier);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Clipboard(), "abc\r\n  def\r\n　　全角で始まる行\r\n");
    QTest::keyRelease(&Pane(), Qt::Key_Control);
    EXPECT_FALSE(A().KeyboardPointerMode());
}

// A URL from a log holding shell characters reaches the browser as exactly one argument,
// started without a shell: nothing in it is run.
TEST_F(Selection, AHostileUrlIsOneHarmlessArgumentOfTheBrowser)
{
    const int row = RowOf(std::string("見て ") + kHostileUrl + "`id` です");
    script_.Answer(CM_SEL_ROWS_WEB);
    Drag({At(row - 1, 4), At(row, 4), At(row + 1, 4)});   // a row without a URL first
    // The address stops before the backquote, so "`id` です" is not part of it. The leading "1" is
    // the argument count: an address split at ";" or "$" would give another number or other text.
    EXPECT_EQ(BrowserArgs(), (std::vector<std::string>{"1", kHostileUrl}));
    EXPECT_EQ(Clipboard(), kHostileUrl);

    // The span goes as it is, backquotes and all.
    script_.Answer(CM_SEL_SPAN_WEB);
    // In the measured text three blanks, two characters and one more blank come before the URL, so
    // character 6 is its "h".
    Drag({At(row, 6), RightOf(row)});
    EXPECT_EQ(BrowserArgs(), (std::vector<std::string>{"1", std::string(kHostileUrl) + "`id` です"}));
    // Looks in the home directory by its full path and then in the current working directory, the
    // two places where the command in the URL would leave its file.
    EXPECT_NE(access((Home() + "PWNED").c_str(), F_OK), 0);
    EXPECT_NE(access("PWNED", F_OK), 0);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(Selection, TheFirstUrlOfTheArticleAndRowsWithoutOne)
{
    // Needs no selection: the command searches the article from the top and finds the hostile URL
    // before the ftp one.
    A().Command(CM_ART_OPEN_FIRST_URL);
    EXPECT_EQ(BrowserArgs(), (std::vector<std::string>{"1", kHostileUrl}));

    const int row = RowOf("no url here");
    script_.Answer(CM_SEL_ROWS_WEB);
    Drag({At(row, 4), At(row + 1, 4)});
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ＵＲＬが見つかりません"});
    // The row selection is cleared even though the action found nothing to open.
    EXPECT_EQ(Flags().find('Y'), std::string::npos);
}

TEST_F(Selection, ABrowserThatCannotStartAndTheDesktopsOwn)
{
    const int row = RowOf("ftp://ftp.example.jp/pub/x.lzh もどうぞ");
    // A path that does not exist makes the start fail, which is reported with one message and one
    // beep.
    W().Config().webExe = Home() + "no-such-browser";
    script_.Answer(CM_SEL_ROWS_WEB);
    Drag({At(row, 4), At(row + 1, 4)});
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Failed to open Web"});
    EXPECT_EQ(script_.Beeps(), 1);

    // No browser set: the desktop's default browser gets the address.
    std::vector<std::string> opened;
    // The hook takes the address in place of the desktop and reports success. It refers to the
    // local vector, so it is removed before the test ends.
    platform::SetWebAddressHookForTest([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // A browser path that ends in "*" counts as none chosen.
    W().Config().webExe = Home() + "*";
    script_.Answer(CM_SEL_ROWS_WEB);
    Drag({At(row, 4), At(row + 1, 4)});
    platform::SetWebAddressHookForTest(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"ftp://ftp.example.jp/pub/x.lzh"});
    // Still the one message from the failed start: the second attempt added none.
    EXPECT_EQ(MessageTexts().size(), 1u);
}

TEST_F(Selection, RowsAndSpansAppendedToAFile)
{
    const int abc = RowOf("abc");
    W().Config().writeFile = Home() + "*.TXT";
    // Two questions follow one drag, the pop-up and then the file dialog, so both answers are
    // prepared before it.
    script_.Answer(CM_SEL_ROWS_TO_FILE);
    AnswerFileDialog("OUT.TXT");
    Drag({At(abc, 4), At(abc + 1, 4)});
    EXPECT_EQ(ReadFile(Home() + "OUT.TXT"), "abc\r\n  def\r\n");
    // The chosen name replaces the pattern in the settings.
    EXPECT_EQ(W().Config().writeFile, Home() + "OUT.TXT");
    EXPECT_EQ(Flags().find('Y'), std::string::npos);
    bool captioned = false;
    for (const platform::ModalCall& c : script_.Calls())
        captioned = captioned || (c.kind == platform::ModalKind::Dialog && c.id == 600 && c.caption == "抽出ﾌｧｲﾙ名");
    EXPECT_TRUE(captioned);

    // The span of "ID GHC05678 の方" from the G: appended after the rows.
    const int id = RowOf("ID GHC05678 の方");
    script_.Answer(CM_SEL_SPAN_TO_FILE);
    AnswerFileDialog("OUT.TXT");
    // After three blanks, "ID" and one more blank the G is character 6, and 14 is the blank behind
    // the 8, so the span is the eight characters GHC05678. In the file it gets a line end, which a
    // span on the clipboard does not have.
    Drag({At(id, 6), At(id, 14)});
    EXPECT_EQ(ReadFile(Home() + "OUT.TXT"), "abc\r\n  def\r\nGHC05678\r\n");

    // A directory cannot be appended to.
    MakeDirectories(Home() + "DIR.TXT/");
    // The chosen name now belongs to a directory, so opening it for appending fails and only the
    // message remains.
    script_.Answer(CM_SEL_SPAN_TO_FILE);
    AnswerFileDialog("DIR.TXT");
    Drag({At(id, 6), At(id, 14)});
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Could not append open"});
}

TEST_F(Selection, ASpanGoesIntoTheSearchHistoryAndTheSearchOpensWithIt)
{
    {
        auto key = platform::Registry::Instance().CreateKey(kSearchHistoryKey);
        // With slot 00 taken, the new text has to go into slot 01 and the stored selection number
        // has to become 1.
        key->SetString("ｱｰﾃｨｸﾙ検索Str00", "earlier");
        key->Flush();
    }
    const int id = RowOf("ID GHC05678 の方");
    script_.Answer(CM_SEL_SPAN_SEARCH);
    Drag({At(id, 6), At(id, 14)});
    EXPECT_EQ(StringValue(kSearchHistoryKey, "ｱｰﾃｨｸﾙ検索Str00"), "earlier");
    EXPECT_EQ(StringValue(kSearchHistoryKey, "ｱｰﾃｨｸﾙ検索Str01"), "GHC05678");
    auto key = platform::Registry::Instance().CreateKey(kSearchHistoryKey);
    // Starts at a value that no correct answer has, so a query that leaves it alone cannot pass
    // for the expected 1.
    uint32_t selected = 99;
    ASSERT_TRUE(key->QueryDword("ｱｰﾃｨｸﾙ検索SetSelNum", selected));
    EXPECT_EQ(selected, 1u);
    // The search dialog comes from the event loop, not from within the drag, so the events have to
    // run before the calls are examined.
    QCoreApplication::processEvents();
    bool searchDialog = false;
    for (const platform::ModalCall& c : script_.Calls())
        searchDialog = searchDialog || (c.kind == platform::ModalKind::Dialog && c.id == 700);
    EXPECT_TRUE(searchDialog) << "the title window's new search runs";

    // A registry that cannot be used: the message, and no search.
    script_.Clear();
    // Puts a directory where the registry file was, so it cannot be opened as a file. The script
    // was cleared first, or the search dialog of the first half would fail the check at the end.
    unlink(RegistryPath().c_str());
    ASSERT_EQ(mkdir(RegistryPath().c_str(), 0700), 0);
    script_.Answer(CM_SEL_SPAN_SEARCH);
    Drag({At(id, 6), At(id, 14)});
    QCoreApplication::processEvents();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{std::string(kSearchHistoryKey) + " ﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした"});
    for (const platform::ModalCall& c : script_.Calls()) EXPECT_NE(c.kind, platform::ModalKind::Dialog);
    rmdir(RegistryPath().c_str());
}

TEST_F(Selection, IdAndHandleGoToTheHandleRegistration)
{
    ASSERT_EQ(THandleDlg::Find(), nullptr);
    const int id = RowOf("ID GHC05678 の方");
    script_.Answer(CM_SEL_SPAN_AS_ID);
    Drag({At(id, 5), At(id, 14)});   // " GHC05678": the blank before is not the ID
    THandleDlg* dialog = THandleDlg::Find();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->IdText(), "GHC05678");

    const int handle = RowOf("　　全角で始まる行");
    script_.Answer(CM_SEL_SPAN_AS_HANDLE);
    // Runs to the right edge, so the handle also gets the blank that the measured text has behind
    // the row.
    Drag({At(handle, 5), RightOf(handle)});
    EXPECT_EQ(THandleDlg::Find(), dialog);
    EXPECT_EQ(dialog->HandleText(), "全角で始まる行 ") << "16 bytes, whole characters";
    EXPECT_EQ(dialog->IdText(), "GHC05678") << "the ID set from the selection stays";

    // A window opened again has no such mark: the handle brings the article's ID.
    dialog->done(2);
    // Lets the closed window go before Find() is asked again.
    QCoreApplication::processEvents();
    ASSERT_EQ(THandleDlg::Find(), nullptr);
    script_.Answer(CM_SEL_SPAN_AS_HANDLE);
    // Characters 5 to 7. Since the new window has not been given an ID from a selection, the
    // article's author fills that box.
    Drag({At(handle, 5), At(handle, 8)});
    ASSERT_NE(THandleDlg::Find(), nullptr);
    EXPECT_EQ(THandleDlg::Find()->HandleText(), "全角で");
    EXPECT_EQ(THandleDlg::Find()->IdText(), "GHC01234");
}

// With a response editor running the paste items are enabled; unquoted rows pasted into
// a new response keep it even when it is closed unchanged, quoted ones do not.
TEST_F(Selection, PastingIntoARunningEditorAndWhatTheWatcherKeeps)
{
    const std::string editor = Home() + "editor.sh";
    // This editor runs for as long as its .hold file exists and changes nothing, so the test
    // decides when it ends and any difference in what is kept comes from the paste alone.
    WriteFile(editor, "#!/bin/sh\nwhile [ -f \"$0.hold\" ]; do sleep 0.02; done\nexit 0\n");
    chmod(editor.c_str(), 0700);
    WriteFile(Home() + "MACRO.DEF", "resfile=0\r\n#12 'ResMsg'=" + Home() + "res.txt\r\nbody $4\r\n");
    W().Config().resEditor = editor;
    W().Config().resDefFile = Home() + "MACRO.DEF";
    W().Config().macroMode = true;
    auto runUntilEnd = [&](int paste) {
        // The .hold file must exist before the command starts the editor, or the script would end
        // at once and the paste would meet no running editor. Removing it after the drag lets the
        // script finish.
        WriteFile(editor + ".hold", "");
        A().Command(CM_ART_MACRO_RES_MSG);
        EXPECT_TRUE(ResponseEditor::Instance().Running());
        const int abc = RowOf("abc");
        script_.Answer(paste);
        Drag({At(abc, 4), At(abc + 1, 4)});
        unlink((editor + ".hold").c_str());
        WaitForEditorEnd();
    };
    runUntilEnd(CM_SEL_ROWS_TO_EDITOR);
    ASSERT_FALSE(Popups().empty());
    EXPECT_TRUE(Greyed(Popups().back()).empty()) << "an editor runs";
    EXPECT_EQ(Clipboard(), "abc\r\n  def\r\n");
    EXPECT_EQ(access((Home() + "res1.txt").c_str(), F_OK), 0) << "kept after the unquoted paste";

    runUntilEnd(CM_SEL_QUOTE_TO_EDITOR);
    EXPECT_EQ(Clipboard(), ">abc\r\n>  def\r\n");
    // The file of the first run was kept, so the second run gets the next number, res2.txt.
    EXPECT_NE(access((Home() + "res2.txt").c_str(), F_OK), 0) << "unchanged, removed";
}

TEST_F(Selection, TheRightButtonShowsTheMacroItemsInMacroMode)
{
    // Sends its own event because Mouse() always names the left button. The press alone brings up
    // the pop-up; no release is needed.
    auto rightClick = [this] {
        QApplication::setActiveWindow(article_);
        QWidget* view = Pane().viewport();
        const QPoint at = At(RowOf("abc"), 4);
        QMouseEvent e(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &e);
    };
    rightClick();
    EXPECT_TRUE(Popups().empty()) << "not in macro mode";

    WriteFile(Home() + "MACRO.DEF", "resfile=0\r\n#11 'Alpha'=a.txt\r\n#12 'Beta'=b.txt\r\n");
    W().Config().resDefFile = Home() + "MACRO.DEF";
    W().Config().macroMode = true;
    script_.Answer(CM_ART_OPEN_FIRST_URL);
    rightClick();
    ASSERT_EQ(Popups().size(), 1u);
    const std::vector<platform::PopupEntry> items = Popups()[0].popup;
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].id, CM_ART_MACRO_MSG);
    // An entry shows the macro's name, two blanks, a tab and its number in the list.
    EXPECT_EQ(items[0].text, "Alpha  \t1");
    EXPECT_EQ(items[1].text, "Beta  \t2");
    EXPECT_EQ(items.back().id, CM_ART_OPEN_FIRST_URL);
    EXPECT_EQ(Greyed(Popups()[0]), std::vector<int>{CM_ART_MACRO_RES_MAIL}) << "a forum message";
    EXPECT_EQ(BrowserArgs(), (std::vector<std::string>{"1", kHostileUrl})) << "the chosen item ran";

    W().Config().toolBar = 0;
    rightClick();
    // The count includes the earlier pop-up, so 1 means that this click added none.
    EXPECT_EQ(Popups().size(), 1u) << "with the menu bar the items are in the menu";
}

}  // namespace
}  // namespace miruka::testing
