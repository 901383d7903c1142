// The title window driven as a user drives it: command line, drops, keys of table 99,
// F1 on menu items, article window limits, the layout and the close order.
#include <QDialog>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/article_base.h"
#include "tests/windows/fresh_home.h"
#include "platform/gdi.h"
#include "titlewin/status_push_bar.h"
#include "titlewin/title_list.h"
#include "titlewin/toolbar.h"

namespace miruka::testing {
namespace {

using platform::HelpViewer;
using platform::ModalKind;

// A title window whose article windows are plain windows and whose later steps of
// the close order leave a trace.
class TestWindow : public TMyWindow {
public:
    using TMyWindow::TMyWindow;
    // Filled by the two overridden close steps below in the order the window runs them, so
    // comparing the whole vector checks the sequence as well as the content.
    std::vector<std::string> trace;
    // One caption for each article window ever created, closed ones included. Its size therefore
    // counts creations, while OpenCount() tells how many windows are open.
    std::vector<std::string> captions;
    // Called at the moment a close step runs, so that a test can record what was already done by
    // then. The default adds nothing to the trace entry.
    std::function<std::string()> probe = [] { return std::string(); };

protected:
    // The widget is no TChildWindow, so the slot table's casts to that type give null and its code
    // for other widgets runs.
    QWidget* CreateArticleWindow(const std::string& caption, bool, int, const std::string&) override
    {
        auto* w = new QWidget;
        // Nothing in the test frees the widget, so closing it has to delete it.
        w->setAttribute(Qt::WA_DeleteOnClose);
        captions.push_back(caption);
        return w;
    }
    void RewritePendingLogs() override { trace.push_back("rewrite " + probe()); }
    void WriteResumeFile() override { trace.push_back("resume " + probe()); }
};

// Fixture of the tests below. A test first prepares its logs and registry file and then calls
// Start(), because the window reads them while it starts.
class TitleWindow : public FreshHome {
protected:
    // Takes both the joined command line and the separate arguments. The window is handed back
    // only after the command line has been worked through or 2 seconds have passed; a timeout is
    // recorded as a failure, but the test still gets its window and goes on.
    std::unique_ptr<TestWindow> Start(const std::string& commandLine = std::string(),
                                      std::vector<std::string> arguments = {})
    {
        auto w = std::make_unique<TestWindow>(commandLine, std::move(arguments));
        w->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->CommandLineUsed(); }, 2000));
        QCoreApplication::processEvents();
        return w;
    }
    // Control 501, found by its id as a dialog's controls are.
    static QWidget* TitleList(TMyWindow& w) { return platform::ControlById(w.Client(), kTitleListId); }
    // Drags the files over the window and drops them, as the window system delivers it.
    static void Drop(QWidget* target, const std::vector<std::string>& files, bool ctrl)
    {
        // The events keep only a pointer to the mime data. It may live on the stack because
        // sendEvent() returns after the event has been handled.
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& f : files)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
        mime.setUrls(urls);
        const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        const QPointF at(20, 60);
        // Qt picks the widget that takes the drop while it handles the enter event, so this event
        // has to come before the drop. Both go to the window handle rather than to a widget, which
        // leaves the choice of the child under the point to Qt.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(target->windowHandle(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(target->windowHandle(), &drop);
    }
    // Names directly in the home directory, "." and ".." included, without going into
    // subdirectories. They are sorted because readdir() promises no order and two listings are to
    // be compared with ==. The list is empty if the directory cannot be opened.
    std::vector<std::string> HomeFiles() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(Home().c_str())) {
            while (dirent* e = readdir(d))
                names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// With an empty command line the start must ask nothing: the script has recorded neither a dialog
// nor a message at the end.
TEST_F(TitleWindow, StartsEmptyWithMainMenuCaptionAndStatusLine)
{
    auto w = Start();
    EXPECT_EQ(w->Caption(), "MIRUKA for Windows'32 Ver2.3");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("MIRUKA for Windows'32 Ver2.3"));
    EXPECT_EQ(w->objectName(), QStringLiteral("MK4WIN"));
    EXPECT_EQ(w->MenuBar().Name(), "MAINMENU");
    EXPECT_TRUE(w->NoLogMenu());
    ASSERT_TRUE(TitleList(*w));
    EXPECT_EQ(w->State().shownCount, 0);
    EXPECT_EQ(w->StatusLine()->Text(), "　ｵﾘｼﾞﾅﾙ表示 │お知らせ ON │　　　　　│ｴﾃﾞｨﾀ自動整列｜ｱｰﾃｨｸﾙ：0  ﾏｰｸ：0");
    EXPECT_TRUE(script_.Calls().empty());
}

TEST_F(TitleWindow, TheTwoMenusHoldEveryItemInOrder)
{
    // Each menu flattened: a command id, kSeparator, or a pop-up between kPopUp and kEnd.
    static constexpr int kSeparator = -1, kPopUp = -2, kEnd = -3;
    using Items = std::vector<int>;
    // A pop-up holding A, a separator and B becomes kPopUp, A, kSeparator, B, kEnd. The nesting
    // survives in the flat list, so one comparison notices an item that is missing, added, moved
    // or put in the wrong pop-up.
    auto flatten = [](const platform::MenuItem& bar) {
        Items out;
        // The lambda calls itself for nested pop-ups, which needs a named std::function captured
        // by reference; with auto it could not refer to itself.
        std::function<void(const platform::MenuItem&)> walk = [&](const platform::MenuItem& m) {
            for (const platform::MenuItem& i : m.items) {
                if (i.kind == platform::MenuItem::Kind::Separator)
                    out.push_back(kSeparator);
                else if (i.kind == platform::MenuItem::Kind::Command)
                    out.push_back(i.id);
                else {
                    out.push_back(kPopUp);
                    walk(i);
                    out.push_back(kEnd);
                }
            }
        };
        walk(bar);
        return out;
    };
    auto join = [](std::initializer_list<Items> parts) {
        Items all;
        for (const Items& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // The items both menus share. The kPopUp that opens this pop-up stands at the end of the part
    // before it and the matching kEnd is in tail, so the markers balance only after joining.
    const Items settings = {
        CM_SET_EDITOR, CM_SET_EDIT_PARA, kSeparator, kPopUp, CM_TOGGLE_EDITOR_ARRANGE, CM_TOGGLE_EDITOR_UP,
        CM_SET_RES_PROFILE, CM_SET_MACRO_FILE, CM_EDIT_MACRO_FILE, CM_SET_EXCLUDED_IDS, CM_SET_QUOTE_MARK,
        kEnd, kSeparator, kPopUp, CM_SET_LOG_CUT_FILE, CM_EDIT_LOG_CUT_FILE, kSeparator,
        CM_TOGGLE_LOG_CUT_QUESTION, CM_TOGGLE_LOG_CUT_DELETE, kEnd, kSeparator, CM_SET_RESUME_DIR,
        CM_SET_ISH_DIR, CM_TOGGLE_BAK_FILE, CM_HANDLE_REGISTRATION, kSeparator, kPopUp, CM_SET_TITLE_FONT,
        CM_SET_TITLE_COLOR, CM_SET_TITLE_BK_COLOR, kSeparator, CM_SET_ART_FONT, CM_SET_ART_COLOR,
        CM_SET_ART_BK_COLOR, kSeparator, CM_SET_ACT_TEXT_COLOR, CM_SET_ACT_BAR_COLOR, kEnd, kSeparator,
        CM_TOGGLE_TOOLBAR, CM_SET_USER_COLUMNS
    };
    // Starts with the last nested pop-up of the settings, closes the settings after CM_SET_SOFT
    // and then adds the whole help pop-up.
    const Items tail = {
        kPopUp, CM_SET_PAGE_MARK, CM_SET_PAGE_MARK_COLOR, kEnd, kSeparator, CM_SET_WEB_BROWSER, CM_SET_SOFT,
        kEnd, kPopUp, CM_HELP_CONTENTS, CM_HELP_KEYWORD, CM_HELP_ON_HELP, kSeparator, CM_VERSION, kEnd
    };
    platform::MenuItem main, title;
    ASSERT_TRUE(platform::LoadMenuResource("MAINMENU", main));
    ASSERT_TRUE(platform::LoadMenuResource("TITLEMENU", title));
    // The only entry between settings and tail is CM_SET_HIDDEN_BUTTONS, which the title menu does
    // not have.
    EXPECT_EQ(flatten(main), join({{
        kPopUp, CM_NEW_LOAD, kSeparator, CM_DELETE_FILES, kSeparator, CM_EXIT, kEnd, CM_NEW_SEARCH, kPopUp
    }, settings, {CM_SET_HIDDEN_BUTTONS}, tail}));
    EXPECT_EQ(flatten(title), join({{
        kPopUp, CM_NEW_LOAD, CM_APPEND_LOAD, kSeparator, CM_DELETE_FILES, CM_EDITOR_START, CM_SOFT_START,
        kSeparator, CM_EXIT, kEnd, kPopUp, CM_EXTRACT, CM_EXTRACT_WITHOUT_ISH, CM_MOVE_ARTICLES,
        CM_DELETE_ARTICLES, CM_DELETE_DUPLICATES, CM_UNDO_DELETE, kSeparator, CM_LOG_CUT, CM_MARK_READ,
        kSeparator, CM_ISH_RESTORE, kSeparator, CM_TITLE_REPORT, CM_RANKING_REPORT, kEnd, kPopUp,
        CM_NEW_SEARCH, CM_NARROW_SEARCH, CM_BACK_BEFORE_SEARCH, kEnd, kPopUp, CM_MARK, CM_MARK_ALL,
        CM_MARK_THREAD, CM_UNMARK_ALL, kSeparator, kPopUp, CM_COLUMN_FORUM, CM_COLUMN_ID, CM_COLUMN_DATE,
        CM_COLUMN_FORUM_ID, CM_COLUMN_USER, kEnd, kSeparator, kPopUp, CM_ORDER_FILE, CM_ORDER_REVERSE,
        CM_ORDER_FORUM, CM_ORDER_HEADER, CM_ORDER_ID, CM_ORDER_TIME, CM_ORDER_TREE, CM_ORDER_TREE_AT_LAST,
        kSeparator, CM_SELECT_NOTICES, CM_SELECT_ID, kEnd, kEnd, kPopUp, CM_FIRST_TITLE, CM_TITLE_PAGE_UP,
        CM_TITLE_PAGE_DOWN, CM_LAST_TITLE, CM_BACK_TO_PREVIOUS, kSeparator, CM_PREVIOUS_FORUM, CM_NEXT_FORUM,
        kSeparator, CM_PREVIOUS_UNREAD, CM_NEXT_UNREAD, kSeparator, CM_PREVIOUS_TOP_LEVEL, CM_NEXT_TOP_LEVEL,
        kEnd, kPopUp
    }, settings, tail}));
    // Top-level entries count whether they are pop-ups or plain commands: the search entry of the
    // main menu is a command, giving file, search, settings and help.
    ASSERT_EQ(main.items.size(), 4u);
    ASSERT_EQ(title.items.size(), 7u);
    EXPECT_EQ(main.items[0].text, "ﾌｧｲﾙ(&F)");
    EXPECT_EQ(main.items[1].text, "検索(&S)");
    EXPECT_EQ(main.items[3].text, "\bHELP(&H)");
    EXPECT_EQ(title.items[3].text, "ﾀｲﾄﾙ (&T)");
    // Separators take an index too: four mark commands are 0 to 3, a separator is 4, the column
    // pop-up 5, another separator 6, and this pop-up 7.
    EXPECT_EQ(title.items[3].items[7].text, "表示選択 (&S)");

    auto w = Start();
    struct Label { int id; const char* text; };
    const Label kLabels[] = {
        {CM_NEW_LOAD, "新規読み込み(&O)...\tO"},
        {CM_DELETE_FILES, "ﾌｧｲﾙ削除　　(&K)..."},
        {CM_EXIT, "終了        (&X)"},
        {CM_HELP_CONTENTS, "目次　　　　(&C)"},
        {CM_VERSION, "ﾊﾞｰｼﾞｮﾝ情報 (&A)"},
        {CM_SET_HIDDEN_BUTTONS, "非表示ﾎﾞﾀﾝ切替設定"},
        {CM_SET_PAGE_MARK_COLOR, "ﾏｰｸ色設定　(&C)..."},
    };
    // The blanks used as padding and the tab before the shortcut belong to the label and are
    // compared with it.
    for (const Label& l : kLabels)
        EXPECT_EQ(w->MenuBar().Label(l.id), l.text) << l.id;
    EXPECT_EQ(w->MenuBar().Action(CM_NEW_LOAD)->text(), QString::fromUtf8(u8"新規読み込み(&O)...\tO"));
    EXPECT_TRUE(w->MenuBar().IsChecked(CM_TOGGLE_BAK_FILE));

    // Replaces the items of the bar, so the lookups by id from here on answer for the title menu.
    // An id that only the main menu has is no longer found.
    ASSERT_TRUE(w->UseMenu("TITLEMENU"));
    EXPECT_FALSE(w->NoLogMenu());
    EXPECT_FALSE(w->MenuBar().Has(CM_SET_HIDDEN_BUTTONS));
    EXPECT_EQ(w->MenuBar().Label(CM_PREVIOUS_TOP_LEVEL), "前の親ｺﾒﾝﾄに  \tShift+↑");
    // The return value tells that the id was found; the next line looks at the real action to see
    // that the change reached it.
    EXPECT_TRUE(w->MenuBar().Enable(CM_NARROW_SEARCH, false));
    EXPECT_FALSE(w->MenuBar().Action(CM_NARROW_SEARCH)->isEnabled());
    EXPECT_TRUE(w->MenuBar().Relabel(CM_TOGGLE_BAK_FILE, "削除時BAKﾌｧｲﾙ作成しない"));
    EXPECT_EQ(w->MenuBar().Action(CM_TOGGLE_BAK_FILE)->text(), QString::fromUtf8(u8"削除時BAKﾌｧｲﾙ作成しない"));
    EXPECT_TRUE(w->MenuBar().Check(CM_ORDER_TIME, true));
    EXPECT_TRUE(w->MenuBar().Action(CM_ORDER_TIME)->isChecked());
}

TEST_F(TitleWindow, KeyboardTable99)
{
    // The table is tested by itself first, without a window, and then once through a window to see
    // that key presses get there.
    platform::KeyTable keys;
    ASSERT_TRUE(keys.Load(99));
    // A command of 0 means that the table has no entry for the key.
    struct Case { const char* name; int key; unsigned mods; int command; };
    const unsigned C = Qt::ControlModifier, S = Qt::ShiftModifier, A = Qt::AltModifier;
    // Ctrl+I, Ctrl+H and Ctrl+M have the same ASCII control codes as Tab, Backspace and Enter (9,
    // 8 and 13), so the lookup must go by key and not by character. Shift is ignored for letters,
    // as in Ctrl+Shift+O, but counts for other keys: Tab has a command and Shift+Tab has none.
    const Case kCases[] = {
        {"O", Qt::Key_O, 0, CM_NEW_LOAD},
        {"o with Shift (either case)", Qt::Key_O, S, CM_NEW_LOAD},
        {"Ctrl+O", Qt::Key_O, C, CM_ORDER_FILE},
        {"Ctrl+I is not Tab", Qt::Key_I, C, CM_ISH_RESTORE},
        {"Tab", Qt::Key_Tab, 0, CM_TAB},
        {"Ctrl+H is not Backspace", Qt::Key_H, C, CM_ORDER_HEADER},
        {"Backspace", Qt::Key_Backspace, 0, CM_BACK_TO_PREVIOUS},
        {"Enter", Qt::Key_Return, 0, CM_OPEN_REPLACEABLE},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, CM_OPEN_REPLACEABLE},
        {"Ctrl+Enter", Qt::Key_Return, C, CM_OPEN_NEW_WINDOW},
        {"Ctrl+M is not Enter", Qt::Key_M, C, 0},
        {"H", Qt::Key_H, 0, CM_EXTRACT_WITHOUT_ISH},
        {"Space", Qt::Key_Space, 0, CM_MARK_KEY},
        {"Alt+Space", Qt::Key_Space, A, CM_MARK_ALL},
        {"Shift+Space", Qt::Key_Space, S, CM_UNMARK_ALL},
        {"Ctrl+Space", Qt::Key_Space, C, CM_MARK_THREAD},
        {"Delete", Qt::Key_Delete, 0, CM_DELETE_ARTICLES},
        {"Left", Qt::Key_Left, 0, CM_TITLE_PAGE_UP},
        {"PageDown", Qt::Key_PageDown, 0, CM_TITLE_PAGE_DOWN_KEY},
        {"Alt+Right", Qt::Key_Right, A, CM_NEXT_UNREAD},
        {"Shift+Left", Qt::Key_Left, S, CM_PREVIOUS_FORUM},
        {"Alt+Down", Qt::Key_Down, A, CM_NEXT_TOP_LEVEL},
        {"Alt+Up", Qt::Key_Up, A, CM_PREVIOUS_TOP_LEVEL},
        {"F1", Qt::Key_F1, 0, CM_HELP_CONTENTS},
        {"Shift+F1", Qt::Key_F1, S, CM_HELP_SHIFT_F1},
        {"S", Qt::Key_S, 0, CM_NEXT_ORDER},
        {"Z", Qt::Key_Z, 0, CM_ORDER_TREE},
        {"Ctrl+Z", Qt::Key_Z, C, CM_ORDER_TREE_AT_LAST},
        {"1", Qt::Key_1, 0, CM_ART_MACRO_MSG},
        {"G", Qt::Key_G, 0, CM_ART_MACRO_MSG},
        {"Ctrl+G", Qt::Key_G, C, CM_ART_MACRO_RES_MSG},
        {"0", Qt::Key_0, 0, CM_ART_MACRO_LAST},
        {"Esc", Qt::Key_Escape, 0, CM_ART_CLOSE},
        {"Shift+Up", Qt::Key_Up, S, CM_ART_COMMENT_SOURCE},
        {"Shift+Down", Qt::Key_Down, S, CM_ART_COMMENT_DESTINATION},
        {"Ctrl+Shift+I is not Tab", Qt::Key_I, C | S, CM_ISH_RESTORE},
        {"Ctrl+Shift+H", Qt::Key_H, C | S, CM_ORDER_HEADER},
        {"Shift+Tab is nothing", Qt::Key_Tab, S, 0},
        {"Ctrl+Alt+O is nothing", Qt::Key_O, C | A, 0},
        {"Alt+O is nothing", Qt::Key_O, A, 0},
        {"Ctrl+Shift+O (either case)", Qt::Key_O, C | S, CM_ORDER_FILE},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(keys.CommandFor(c.key, c.mods), c.command) << c.name;

    // Keys reach the window's command entry through its title list.
    auto w = Start();
    QTest::keyClick(TitleList(*w), Qt::Key_F1);
    QTest::keyClick(TitleList(*w), Qt::Key_F1, Qt::ShiftModifier);
    const auto& r = HelpViewer::Instance().Requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].topic, 1000);
    EXPECT_EQ(r[1].topic, 33000);

    // While the menu bar has the keyboard (after Alt) its arrow keys move through the
    // menus instead of running the table's jumps.
    QTest::keyClick(TitleList(*w), Qt::Key_Alt);
    // The single Alt press must have moved the focus to the bar and highlighted its first entry;
    // without that the Right key below would prove nothing.
    QMenuBar* bar = w->menuBar();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    ASSERT_EQ(bar->activeAction(), bar->actions().value(0));
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), bar->actions().value(1));
}

// An unquoted path with a blank reaches the program as two arguments. Here "My" and "Logs/a.log"
// are put together again with one blank, which gives back the path of the existing log; the
// program name in argv[0] is left out.
TEST_F(TitleWindow, TwoArgumentsAreJoinedIntoOnePath)
{
    std::string log = SampleLog("PCVAN.LOG", "My Logs/a.log");
    std::string first = Home() + "My";
    char* argv[] = {const_cast<char*>("miruka"), first.data(), const_cast<char*>("Logs/a.log")};
    std::string line = JoinCommandLine(3, argv);
    EXPECT_EQ(line, log);
    auto w = Start(line);
    EXPECT_TRUE(script_.Calls().empty());
    ASSERT_EQ(w->State().loadedFiles.size(), 1u);
    EXPECT_EQ(w->State().loadedFiles[0], log);
    EXPECT_EQ(w->Config().inputFile, log);
    // The PCVAN sample holds 4 articles. The NIFTY sample used further down adds 3 and the INET
    // sample holds 2.
    EXPECT_EQ(w->State().totalCount, 4);
}

TEST_F(TitleWindow, SeveralExistingFilesFromTheShellAreLoadedTogether)
{
    std::string a = SampleLog("PCVAN.LOG", "A.LOG");
    std::string b = SampleLog("NIFTY.LOG", "B.LOG");
    // The joined line is no file name here, so the two logs can be told apart only through the
    // separate arguments.
    auto w = Start(a + " " + b, {a, b});
    EXPECT_TRUE(script_.Calls().empty());
    EXPECT_EQ(w->State().loadedFiles, (std::vector<std::string>{a, b}));
    EXPECT_EQ(w->State().totalCount, 7);

}

// A file manager or a shell hands several names: the logs that are there load, and
// each name that cannot be read is named in its message.
TEST_F(TitleWindow, TheExistingLogsOfTheArgumentsLoadAndEachMissingOneIsNamed)
{
    std::string a = SampleLog("PCVAN.LOG", "A.LOG");
    std::string b = SampleLog("NIFTY.LOG", "B.LOG");
    const std::string nope = Home() + "nope.LOG";
    // The missing name stands between the two good ones, so loading has to go on after the failure
    // for B.LOG to appear.
    auto w = Start(a + " " + nope + " " + b, {a, nope, b});
    EXPECT_EQ(w->State().loadedFiles, (std::vector<std::string>{a, b}));
    EXPECT_EQ(w->State().totalCount, 7);
    // Calls() counts dialogs as well as messages. A single call means that no file dialog follows
    // the message when other logs did load, unlike the case of one missing file alone.
    ASSERT_EQ(script_.Calls().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, "Could not open\r\n\r\n" + nope);
    EXPECT_EQ(script_.Messages()[0].icon, platform::Icon::Error);
}

TEST_F(TitleWindow, ADirectoryArgumentOpensTheDialogOnThatDirectory)
{
    SampleLog("PCVAN.LOG", "logs/A.LOG");
    // Both spellings must end in the same pattern, so a slash at the end of the argument is not
    // doubled.
    for (const std::string& dir : {Home() + "logs", Home() + "logs/"}) {
        // The script is shared by both rounds; without clearing it the second round would count
        // the dialog of the first.
        script_.Clear();
        auto w = Start(dir, {dir});
        ASSERT_EQ(script_.Calls().size(), 1u) << dir;
        EXPECT_EQ(script_.Calls()[0].id, 600);
        EXPECT_EQ(w->Config().inputFile, Home() + "logs/*.*");
    }
}

TEST_F(TitleWindow, AWildcardArgumentOpensTheDialogWithThatPattern)
{
    SampleLog("PCVAN.LOG", "logs/A.LOG");
    auto w = Start(Home() + "logs/*.LOG");
    ASSERT_EQ(script_.Calls().size(), 1u);
    const platform::ModalCall& c = script_.Calls()[0];
    EXPECT_EQ(c.kind, ModalKind::Dialog);
    EXPECT_EQ(c.id, 600);
    EXPECT_EQ(c.caption, "【新 規】 ﾌｧｲﾙ選択（複数選択可）   ");
    // The pattern stays in the settings although the dialog was cancelled.
    EXPECT_EQ(w->Config().inputFile, Home() + "logs/*.LOG");
    EXPECT_TRUE(w->State().loadedFiles.empty());   // cancelled: nothing loaded
}

// The order of the two calls matters: first the message about the name, then the dialog. The
// dialog does not start from the missing path but from "*.*" in the home directory, which is what
// remains in inputFile.
TEST_F(TitleWindow, AMissingFileShowsCouldNotOpenThenTheDialogInTheProgramDirectory)
{
    auto w = Start(Home() + "nothere.log");
    ASSERT_EQ(script_.Calls().size(), 2u);
    const platform::ModalCall& m = script_.Calls()[0];
    EXPECT_EQ(m.kind, ModalKind::Message);
    EXPECT_EQ(m.text, "Could not open\r\n\r\n" + Home() + "nothere.log");
    EXPECT_EQ(m.caption, "MIRUKA");
    EXPECT_EQ(m.icon, platform::Icon::Error);
    EXPECT_EQ(script_.Calls()[1].id, 600);
    EXPECT_EQ(w->Config().inputFile, Home() + "*.*");
}

TEST_F(TitleWindow, DroppedFilesLoadAndCtrlAppends)
{
    std::string a = SampleLog("PCVAN.LOG", "A.LOG");
    std::string b = SampleLog("NIFTY.LOG", "B.LOG");
    std::string c = SampleLog("INET.LOG", "C.LOG");
    auto w = Start();
    Drop(w.get(), {a}, false);
    EXPECT_EQ(w->State().loadedFiles, std::vector<std::string>{a});
    Drop(w.get(), {b}, true);
    EXPECT_EQ(w->State().loadedFiles, (std::vector<std::string>{a, b}));
    // The appended articles follow the earlier ones: A.LOG has positions 0 to 3, so position 4 is
    // the first article of B.LOG, the file with index 1.
    EXPECT_EQ(w->State().totalCount, 4 + 3);
    EXPECT_EQ(w->State().store->At(4)->fileIndex, 1);
    // With two files loaded this value is 1, the index of the last file, and not the size of
    // loadedFiles. Code that uses it as a number of files has to allow for that.
    EXPECT_EQ(w->State().loadedFileCount, 1);
    // Without Ctrl the drop replaces everything loaded before, so the total falls from 7 to 2.
    Drop(w.get(), {c}, false);
    EXPECT_EQ(w->State().loadedFiles, std::vector<std::string>{c});
    EXPECT_EQ(w->State().totalCount, 2);
    EXPECT_TRUE(w->State().dropSeen);
    EXPECT_TRUE(script_.Calls().empty());   // no dialog for a drop
}

TEST_F(TitleWindow, NineteenArticleWindowsAreTheLimit)
{
    auto w = Start(SampleLog("PCVAN.LOG", "A.LOG"));
    ASSERT_EQ(w->State().shownCount, 4);
    QTest::keyClick(TitleList(*w), Qt::Key_Return);         // the replaceable window
    EXPECT_EQ(w->captions.at(0), "★ " + Home() + "A.LOG   【 1/4 】");
    // Together with the replaceable window these 18 make 19, the last number that is still
    // accepted without a message.
    for (int i = 0; i < 18; ++i)
        w->PressKey(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(w->State().articleWindows.OpenCount(), 19);
    EXPECT_TRUE(script_.Calls().empty());
    // At the limit plain Enter is refused as well, even though it would only replace a window;
    // together with the Ctrl+Enter below that makes two messages.
    w->PressKey(Qt::Key_Return, 0);                          // would replace the "★" window
    w->PressKey(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(script_.Messages().size(), 2u);
    EXPECT_EQ(script_.Messages()[0].text, "ｱｰﾃｨｸﾙ画面を１つ削除下さい");
    EXPECT_EQ(script_.Messages()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(w->State().articleWindows.OpenCount(), 19);
    // No caption was added for the two refused keys, so the limit is tested before a window is
    // created, not after.
    EXPECT_EQ(w->captions.size(), 19u);
    w->CloseAllArticleWindows();
    EXPECT_EQ(w->State().articleWindows.OpenCount(), 0);
}

TEST_F(TitleWindow, EnterReusesTheReplaceableWindow)
{
    auto w = Start(SampleLog("PCVAN.LOG", "A.LOG"));
    w->PressKey(Qt::Key_Return, 0);
    // A QPointer turns null when its widget is deleted, so the old window can still be asked about
    // after it was replaced.
    QPointer<QWidget> first = w->State().articleWindows[0].window;
    // Positions count from 0 while the caption counts from 1, so position 2 is shown as 3/4.
    w->SelectPosition(2);
    w->PressKey(Qt::Key_Return, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->State().articleWindows.OpenCount(), 1);
    EXPECT_EQ(w->captions.back(), "★ " + Home() + "A.LOG   【 3/4 】");
    // Qt may put off the deletion of a closed widget. Either state is accepted as long as the old
    // window can no longer be seen.
    EXPECT_TRUE(first.isNull() || !first->isVisible());
}

TEST_F(TitleWindow, F1OnAHighlightedMenuItemOpensItsTopicInsteadOfRunningIt)
{
    auto w = Start(SampleLog("PCVAN.LOG", "A.LOG"));
    ASSERT_TRUE(w->UseMenu("TITLEMENU"));
    // Listed after the start, so files the start itself makes do not count as a difference later.
    const std::vector<std::string> before = HomeFiles();
    QMenu* article = w->MenuBar().TopLevelMenu(1);
    ASSERT_TRUE(article);
    // The menu is really opened and the item highlighted, because F1 has to act on the item under
    // the highlight of an open menu.
    article->popup(w->mapToGlobal(QPoint(10, 10)));
    article->setActiveAction(w->MenuBar().Action(CM_TITLE_REPORT));      // "ﾀｲﾄﾙ一覧"
    QTest::keyClick(article, Qt::Key_F1);
    const auto& r = HelpViewer::Instance().Requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kind, HelpViewer::Kind::Topic);
    EXPECT_EQ(r[0].topic, 20000);
    EXPECT_FALSE(article->isVisible());
    EXPECT_TRUE(script_.Calls().empty());                    // no file chosen, no report
    EXPECT_EQ(HomeFiles(), before);
    EXPECT_FALSE(w->ContextHelpMode());

    // An item without a topic runs even in the mode: the version dialog.
    QMenu* help = w->MenuBar().TopLevelMenu(6);
    help->popup(w->mapToGlobal(QPoint(10, 10)));
    help->setActiveAction(w->MenuBar().Action(CM_VERSION));
    QTest::keyClick(help, Qt::Key_F1);
    // F1 on this item ran the command, as the dialog shows, and the number of help requests stays
    // at 1.
    ASSERT_EQ(script_.Calls().size(), 1u);
    EXPECT_EQ(script_.Calls()[0].id, 453);
    EXPECT_EQ(r.size(), 1u);

    // Out of the mode the same command is an ordinary command (answered later by its own part).
    w->Command(CM_TITLE_REPORT);
    EXPECT_EQ(r.size(), 1u);
}

TEST_F(TitleWindow, HelpCommandsAndTheVersionDialog)
{
    auto w = Start();
    w->Command(CM_HELP_CONTENTS);
    w->Command(CM_HELP_SHIFT_F1);
    w->Command(CM_HELP_KEYWORD);
    w->Command(CM_HELP_ON_HELP);
    const auto& r = HelpViewer::Instance().Requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].topic, 1000);
    EXPECT_EQ(r[1].topic, 33000);
    EXPECT_EQ(r[2].kind, HelpViewer::Kind::KeywordSearch);
    EXPECT_EQ(r[2].key, "");
    EXPECT_EQ(r[3].kind, HelpViewer::Kind::HelpOnHelp);
    EXPECT_TRUE(HelpViewer::Instance().Visible());

    std::string okText;
    bool icons = false;
    platform::ModalAnswer look;
    // Runs while the dialog exists and copies what the test needs into local variables, since the
    // controls cannot be counted on after the command has returned. Returning IdOk answers the
    // dialog.
    look.fill = [&](QDialog& d) {
        if (auto* ok = qobject_cast<QPushButton*>(platform::ControlById(&d, 1)))
            okText = ok->text().toStdString();
        icons = platform::ControlById(&d, 500) && platform::ControlById(&d, 510);
        return platform::IdOk;
    };
    // The answer must be in the script before the command runs, because the dialog is answered
    // inside Command().
    script_.Answer(look);
    w->Command(CM_VERSION);
    ASSERT_EQ(script_.Calls().size(), 1u);
    EXPECT_EQ(script_.Calls()[0].id, 453);
    EXPECT_EQ(script_.Calls()[0].caption, "MIRUKA for windows'32");
    EXPECT_EQ(okText, "OK");
    EXPECT_TRUE(icons);
}

TEST_F(TitleWindow, TheFrameIsShortenedToWholeTitleLines)
{
    // Collected over all heights: a single one may happen to fit whole lines exactly and need no
    // shortening, but not all five in a row can.
    bool shortened = false;
    for (int height : {400, 401, 402, 403, 404}) {
        // The registry is one object for the whole process, so each round resets it before writing
        // the file for the next height.
        platform::Registry::Instance().ResetForTest();
        // The four numbers of "Main" are left, top, width and height of the frame.
        WriteRegistry(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Atr]\n\"Main\"=\"10,10,500," +
                      std::to_string(height) + "\"\n");
        auto w = Start();
        QTest::qWait(20);
        const int h = w->LineHeight();
        const QRect list = TitleList(*w)->geometry();
        EXPECT_EQ(list.top(), kToolBarHeight);
        EXPECT_EQ(list.height() % h, 0) << height;
        EXPECT_EQ(w->State().linesPerPage, list.height() / h);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 here and the - 1
        // below. With a line height of 16 and a list of 320 pixels there are 20 lines, and the
        // status line takes the next 26 pixels down to the end of the client area.
        EXPECT_EQ(w->StatusLine()->geometry().top(), list.bottom() + 1);
        EXPECT_EQ(w->StatusLine()->geometry().height(), h + 10);
        EXPECT_EQ(w->StatusLine()->geometry().bottom(), w->ClientHeight() - 1);
        EXPECT_EQ(w->Config().main.height, w->height());
        shortened |= w->height() < height;
    }
    EXPECT_TRUE(shortened);
}

// Whatever height the frame is given, the status line stays whole at the bottom of the
// client area and the list above it shows whole lines only; the size saved at exit
// comes back exactly at the next start.
TEST_F(TitleWindow, TheStatusLineStaysWholeAndASavedSizeComesBackExactly)
{
    // Unlike the test above, this one allows a gap between the list and the status line, since a
    // user can choose a height that is no whole number of lines. With lines of 16 pixels, cutting
    // 7 from a list of 320 leaves room for 19 lines, that is 304, and a gap of 9.
    auto checkLayout = [](TestWindow& w, int asked) {
        const int h = w.LineHeight();
        const QRect list = TitleList(w)->geometry();
        const QRect status = w.StatusLine()->geometry();
        EXPECT_EQ(status.height(), h + 10) << asked;
        EXPECT_EQ(status.bottom(), w.ClientHeight() - 1) << asked;
        EXPECT_GE(status.top(), list.bottom() + 1) << asked;
        EXPECT_EQ(list.height() % h, 0) << asked;
        EXPECT_EQ(w.State().linesPerPage, list.height() / h) << asked;
    };
    for (int asked : {650, 622, 582, 692, 981}) {
        platform::Registry::Instance().ResetForTest();
        WriteRegistry(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Atr]\n\"Main\"=\"10,10,640," +
                      std::to_string(asked) + "\"\n");
        // Height at the last close. It is not compared at the first start, which may still shorten
        // the height that was asked for.
        int saved = 0;
        for (int start = 0; start < 3; ++start) {
            // Drops what the registry object holds in memory but not the file, so the second and
            // third start really read what the previous close wrote.
            platform::Registry::Instance().ResetForTest();
            auto w = Start(SampleLog("PCVAN.LOG", "A.LOG"));
            QTest::qWait(20);
            checkLayout(*w, asked);
            const int height = w->height();
            if (start > 0) {
                EXPECT_EQ(height, saved) << asked << " start " << start;
            }
            // A resize by the user: the layout follows at once.
            w->resize(w->width(), height - 7);
            QTest::qWait(20);
            checkLayout(*w, asked);
            // Back to the old height before closing: the frame must accept it unchanged, and it is
            // the value expected in the registry afterwards.
            w->resize(w->width(), height);
            QTest::qWait(20);
            checkLayout(*w, asked);
            EXPECT_EQ(w->height(), height) << asked;
            w->close();
            // The window is closed and destroyed before the stored value is read, so nothing of it
            // can still be unsaved.
            w.reset();
            const std::string main = StringValue("Software\\TORI\\MIRUKA\\Atr", "Main");
            EXPECT_EQ(main, "10,10,640," + std::to_string(height)) << asked;
            saved = height;
        }
        // Shortened by less than a line from the place fitted to the screen.
        WindowPlace fitted{10, 10, 640, asked};
        // A height that was asked for may be more than the screen holds, so the saved one is
        // measured against the fitted place. It must lie above fitted.height - 40 and not above
        // fitted.height, where 40 is taken as more than one line.
        FitToScreens(fitted, platform::ScreenAreas());
        EXPECT_LE(saved, fitted.height) << asked;
        EXPECT_GT(saved, fitted.height - 40) << asked;
    }
}

TEST_F(TitleWindow, ClosingKeepsItsOrder)
{
    auto w = Start(SampleLog("PCVAN.LOG", "A.LOG"));
    w->PressKey(Qt::Key_Return, Qt::ControlModifier);
    w->Command(CM_HELP_CONTENTS);
    // Closing now has something to do at every step: an article window is open, the help is
    // showing and a deletion waits to be written.
    w->SetDeletionPending(true);
    TestWindow* raw = w.get();
    // The probe is stored in the very window it asks, so the plain pointer is valid whenever the
    // window calls it. back() is allowed because the help command above has left at least one
    // request.
    w->probe = [this, raw] {
        bool helpQuit = HelpViewer::Instance().Requests().back().kind == HelpViewer::Kind::Quit;
        return std::string(helpQuit ? "after help" : "help open") +
               (HasValue("Software\\TORI\\MIRUKA\\Atr", "Main") ? ", settings saved" : ", settings not saved") +
               ", windows " + std::to_string(raw->State().articleWindows.OpenCount());
    };
    w->Command(CM_EXIT);
    // Help is told to quit first, then the logs are rewritten and after that the resume file is
    // written, both while the article window is still open and nothing is saved. Saving the
    // settings and closing the article windows come later; their order between themselves is not
    // tested.
    EXPECT_EQ(w->trace, (std::vector<std::string>{"rewrite after help, settings not saved, windows 1",
                                                  "resume after help, settings not saved, windows 1"}));
    EXPECT_TRUE(HasValue("Software\\TORI\\MIRUKA\\Atr", "Main"));
    EXPECT_EQ(w->State().articleWindows.OpenCount(), 0);
    EXPECT_FALSE(HelpViewer::Instance().Visible());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TitleWindow, TheOpenDialogKeyFailingSkipsTheRestOfTheSetUp)
{
    // The toolbar setting can be read, while the line under the second key is not in registry
    // syntax and makes opening that key fail. Since the value 0 arrives in the settings but the
    // bar stays visible, the failure must come between reading and applying it.
    WriteRegistry(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Atr]\n\"ToolBar\"=dword:00000000\n"
                  u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\MultiOpenDlg]\nbroken line\n");
    auto w = Start();
    std::vector<platform::ModalCall> m = script_.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Software\\TORI\\MIRUKA\\MultiOpenDlgﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした");
    EXPECT_EQ(w->OpenDialogKey(), nullptr);
    EXPECT_EQ(w->Config().toolBar, 0u);
    EXPECT_FALSE(w->Toolbar().Bar()->isHidden());   // hiding it was a skipped step
}

TEST_F(TitleWindow, ADamagedRegistryAtStartShowsTheMessagesAndRunsOnDefaults)
{
    WriteRegistry("\xFF\xFE\x00garbage");
    auto w = Start();
    std::vector<platform::ModalCall> m = script_.Messages();
    // Only the first message is fixed here; more may follow it without failing the test, as long
    // as there are at least three.
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m[0].text, "レジストリにアクセスできませんでした");
    EXPECT_EQ(w->Config().lineTopper, ">");
    EXPECT_EQ(w->Caption(), "MIRUKA for Windows'32 Ver2.3");
}

TEST_F(TitleWindow, SettingsThatWouldBreakTheWindowAreTamed)
{
    // The bytes are stored lowest first: e8,03,00,00 is 0x3E8, which is 1000.
    std::string font = "\"TitleFont\"=hex:e8,03,00,00";   // height 1000 in a record of 5 bytes
    font += ",00\n";
    WriteRegistry(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Atr]\n\"Main\"=\"0,0,20000,20000\"\n" + font);
    auto w = Start();
    QTest::qWait(20);
    // The stored 20000 by 20000 is cut down to the screen, which also keeps the status line at the
    // bottom within reach.
    EXPECT_LE(w->width(), platform::ScreenWidth());
    EXPECT_LE(w->height(), platform::ScreenHeight());
    EXPECT_FALSE(w->Config().titleFontStored) << "the default font";
    EXPECT_GT(w->State().linesPerPage, 5) << "the list and the status line stay";
    // Both values are corrected silently, in contrast to a registry that cannot be read.
    EXPECT_TRUE(script_.Messages().empty());
}

TEST_F(TitleWindow, AFifoAsTheRegistryFileDoesNotStopTheStart)
{
    // SIGALRM ends the process by default, which is the only way out of a blocked open() in this
    // single thread.
    alarm(30);   // a start that still blocks ends this test program
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. It has to be in place before the window starts.
    ASSERT_EQ(::mkfifo(RegistryPath().c_str(), 0600), 0);
    auto w = Start();
    std::vector<platform::ModalCall> m = script_.Messages();
    // The same result as with a damaged file: at least three messages, beginning with the one on
    // access, and a window that still runs.
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m[0].text, "レジストリにアクセスできませんでした");
    EXPECT_TRUE(w->isVisible());
    alarm(0);
}

}  // namespace
}  // namespace miruka::testing
