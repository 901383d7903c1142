// The response editor started from an article window on a response file written from a
// macro file, on a response file chosen again and on the whole article, and the macro
// file edited from the title window, with a small shell script standing in for the
// user's editor: it appends a line (or the text of its ".edit" file) to its file or
// leaves it, waits while a hold file exists, records its arguments, then exits. The
// watcher removes what the user left unchanged and keeps what was changed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "artwin/article_tool_bar.h"
#include "artwin/child_window.h"
#include "artwin/editor_arrangement.h"
#include "artwin/response_editor.h"
#include "artwin/text/article_toolbar.h"
#include "dialogs/multi_open_dlg.h"
#include "platform/modal.h"
#include "platform/program_windows.h"
#include "platform/resources.h"
#include "tests/windows/fresh_home.h"

namespace miruka::testing {
namespace {

// Fixture for the response editor. Tests steer the script through files beside it: ".edit" makes
// it change its file, ".hold" keeps it running, ".args" shows what it was given. A test that must
// look at something while the editor runs writes ".hold" before the command and deletes it before
// WaitForEditorEnd(), or the wait would not succeed.
class ResponseEditorWindow : public FreshHome {
protected:
    ResponseEditorWindow()
    {
        editor_ = Home() + "editor.sh";
        // The empty loop leaves the last argument in $f, which is the file to edit whatever
        // options come before it. An empty ".edit" appends "added", a filled one appends its own
        // text, and none leaves the file alone. The arguments are written first, so they can be
        // read while the script is held.
        WriteFile(editor_,
                  "#!/bin/sh\n"
                  "for f; do :; done\n"
                  "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                  "if [ -s \"$0.edit\" ]; then cat \"$0.edit\" >> \"$f\";\n"
                  "elif [ -f \"$0.edit\" ]; then printf 'added\\r\\n' >> \"$f\"; fi\n"
                  "while [ -f \"$0.hold\" ]; do sleep 0.02; done\n"
                  "exit 0\n");
        chmod(editor_.c_str(), 0700);
        // Entry 02 is the one the tests run. With message 21 selected, "$4" becomes 21, "res.txt"
        // becomes a numbered name such as res1.txt, and the 5 at the end of the entry is the line
        // number handed to the editor.
        WriteFile(Home() + "MACRO.DEF", "resfile=0\r\n#02 'ResMsg'=" + Home() + "res.txt=5\r\nbody $4\r\n");
        window_ = std::make_unique<TMyWindow>();
        window_->Config().resEditor = editor_;
        window_->Config().resDefFile = Home() + "MACRO.DEF";
        window_->Config().macroMode = true;
        window_->show();
        QCoreApplication::processEvents();
        window_->Load(false, SampleLog("PCVAN.LOG", "PCVAN.LOG"));
        window_->SelectPosition(2);   // the forum message 21, kind 2
        window_->Command(CM_OPEN_REPLACEABLE);
        QCoreApplication::processEvents();
    }
    ~ResponseEditorWindow() override
    {
        // The hold file goes first: a test that stopped early may have left it, and the script
        // would then loop on and never end.
        unlink((editor_ + ".hold").c_str());
        EXPECT_TRUE(WaitForEditorEnd());
        // Destroyed by hand once the editor has ended, while script_ and the other members still
        // exist.
        window_.reset();
    }

    // Returns the first open article window of the wanted kind, or nullptr if there is none. A
    // slot whose window is gone is passed over, since qobject_cast gives null for null.
    TChildWindow* Article(bool replaceable = true)
    {
        for (const ArticleSlot& s : window_->State().articleWindows)
            if (auto* w = qobject_cast<TChildWindow*>(s.window.data()))
                if (w->Replaceable() == replaceable) return w;
        return nullptr;
    }
    // Waits until the stand-in editor has recorded its arguments (an editor the title
    // window starts is not watched).
    std::vector<std::string> WaitForEditorArgs()
    {
        QElapsedTimer t;
        // Gives up after 10 seconds and then returns an empty list, so the caller's comparison
        // fails instead of the test hanging.
        t.start();
        while (EditorArgs().empty() && t.elapsed() < 10000) QThread::msleep(10);
        QThread::msleep(50);   // the script goes on to its edit after the arguments
        return EditorArgs();
    }
    std::string Label(int id) { return Article()->MenuBar().Label(id); }
    // Emits the signal Qt sends just before a menu opens, so the labels are refreshed without a
    // popup on the screen.
    void OpenMenu() { emit Article()->MenuBar().TopLevelMenu(1)->aboutToShow(); }
    // The watcher hands the end to the GUI thread after it has cleaned up: the windows
    // are put back a moment after the editor counts as ended.
    template <typename Condition>
    static bool WaitUntil(Condition done)
    {
        QElapsedTimer t;
        t.start();
        // Events must be processed here, because what is waited for is delivered through the GUI
        // thread's event loop; sleeping alone would never make the condition true.
        while (!done() && t.elapsed() < 5000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // Asked once more, so a condition that came true during the last round still counts.
        return done();
    }
    static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    // Reads the arguments without waiting; the list is empty until the script has first run. Each
    // run overwrites the file, so the result belongs to the latest run that has written it.
    std::vector<std::string> EditorArgs() const
    {
        std::vector<std::string> args;
        if (access((editor_ + ".args").c_str(), F_OK) != 0) return args;
        std::string text = ReadFile(editor_ + ".args");
        size_t start = 0, end;
        // Takes complete lines only: "-c\n+5\n" gives "-c" and "+5", while a last line still
        // without its newline is left out.
        while ((end = text.find('\n', start)) != std::string::npos) {
            args.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return args;
    }

    platform::ModalScript script_;
    std::string editor_;
    std::unique_ptr<TMyWindow> window_;
};

TEST_F(ResponseEditorWindow, AnUnchangedNewResponseIsRemovedAChangedOneKept)
{
    ASSERT_NE(Article(), nullptr);
    Article()->Command(CM_ART_MACRO_RES_MSG);
    // The macro file names res.txt; the 1 is the first free number.
    const std::string first = Home() + "res1.txt";
    EXPECT_EQ(window_->Config().resProfile, first);
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_EQ(EditorArgs(), std::vector<std::string>{first});
    EXPECT_FALSE(Exists(first)) << "left unchanged";

    // An empty ".edit" file makes the script append its fixed line. The first response was
    // removed, so number 1 is free again and this run writes the same name.
    WriteFile(editor_ + ".edit", "");
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_EQ(ReadFile(first), "body 21\r\nadded\r\n") << "changed in the editor: kept";
    EXPECT_TRUE(script_.Messages().empty());
}

TEST_F(ResponseEditorWindow, TheLineOptionAndAnExistingFileStay)
{
    window_->Config().editPara = "-c +";
    // Takes number 1, so the new response must become res2.txt and leave this text untouched.
    WriteFile(Home() + "res1.txt", "earlier\r\n");
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_EQ(EditorArgs(), (std::vector<std::string>{"-c", "+5", Home() + "res2.txt"}));
    EXPECT_EQ(ReadFile(Home() + "res1.txt"), "earlier\r\n");
}

TEST_F(ResponseEditorWindow, TheWholeArticleGoesThroughAPrivateTemporaryFile)
{
    // Held so that the temporary file can be examined before the watcher deletes it.
    WriteFile(editor_ + ".hold", "");
    Article()->Command(CM_EDITOR_START);
    QElapsedTimer t;
    t.start();
    while (EditorArgs().empty() && t.elapsed() < 10000) QThread::msleep(10);
    ASSERT_EQ(EditorArgs().size(), 1u);
    const std::string temp = EditorArgs()[0];
    EXPECT_EQ(temp.compare(0, Home().size(), Home()), 0) << temp;
    struct stat st;
    ASSERT_EQ(stat(temp.c_str(), &st), 0);
    // 077 masks the permission bits of group and others; none of them may be set.
    EXPECT_EQ(st.st_mode & 077, 0u) << "user-only";
    // Builds the expected file from the rows the window shows, each ended by CR LF.
    std::string rows;
    for (const std::string& r : Article()->Rows().rows) rows += r + "\r\n";
    EXPECT_EQ(ReadFile(temp), rows);
    unlink((editor_ + ".hold").c_str());
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_FALSE(Exists(temp));
}

TEST_F(ResponseEditorWindow, ASecondEditorIsRefusedAndWritesNoResponse)
{
    // Keeps the first editor running while the two further starts are tried.
    WriteFile(editor_ + ".hold", "");
    Article()->Command(CM_ART_MACRO_RES_MSG);
    EXPECT_TRUE(ResponseEditor::Instance().Running());
    Article()->Command(CM_ART_MACRO_RES_MSG);
    Article()->Command(CM_EDITOR_START);
    ASSERT_EQ(script_.Messages().size(), 2u);
    EXPECT_EQ(script_.Messages()[0].text, kEditorRunning);
    EXPECT_EQ(script_.Messages()[0].caption, kEditorCaption);
    EXPECT_EQ(script_.Beeps(), 2);
    // The refusal comes before a response is written, so no second file is left behind.
    EXPECT_FALSE(Exists(Home() + "res2.txt"));
    unlink((editor_ + ".hold").c_str());
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_FALSE(Exists(Home() + "res1.txt"));
}

TEST_F(ResponseEditorWindow, NoEditorSetAndAnEditorThatCannotStart)
{
    window_->Config().resEditor = Home() + "*";
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, kEditorNotSet);
    // An unset editor is noticed before the response is written. An editor that is set but cannot
    // start, as below, is noticed only afterwards, so there the file exists.
    EXPECT_FALSE(Exists(Home() + "res1.txt"));

    script_.Clear();
    window_->Config().resEditor = Home() + "no-such-editor";
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].caption, "Failed to open Editor");
    EXPECT_FALSE(ResponseEditor::Instance().Running());
    EXPECT_TRUE(Exists(Home() + "res1.txt")) << "nothing watches it: the response stays";
}

TEST_F(ResponseEditorWindow, TheSampleMacroFileNamesANumberedResponseWithoutATrailingDot)
{
    const std::string macro = Home() + "MACRO.DEF";
    WriteFile(macro, ReadFile(platform::ResourcePath("samples/MACRO.DEF")));
    // The sample's entry puts its response into "res", which the test creates first.
    ASSERT_EQ(mkdir((Home() + "res").c_str(), 0700), 0);
    // The editor has to change the response, or it would be removed before its name and text could
    // be checked.
    WriteFile(editor_ + ".edit", "");
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_TRUE(WaitForEditorEnd());
    const std::string response = Home() + "res/PCTALK1";
    EXPECT_EQ(window_->Config().resProfile, response);
    EXPECT_EQ(EditorArgs(), std::vector<std::string>{response});
    EXPECT_TRUE(Exists(response));
    // The name has no extension, so no dot may remain after the number.
    EXPECT_FALSE(Exists(response + "."));
    EXPECT_NE(ReadFile(response).find("added\r\n"), std::string::npos);
}

TEST_F(ResponseEditorWindow, ReEditChoosesAResponseFileAndNeverRemovesIt)
{
    window_->Config().editPara = "-l";
    WriteFile(Home() + "answer.txt", "mine\r\n");
    WriteFile(Home() + "other.txt", "x");
    window_->Config().resProfile = Home() + "answer.txt";

    // No answer is queued, which the scripted dialog takes as Cancel: the dialog is recorded but
    // no editor starts.
    Article()->Command(CM_ART_REEDIT_RESPONSE);   // cancelled
    ASSERT_EQ(script_.Calls().size(), 1u);
    EXPECT_EQ(script_.Calls()[0].id, TMultiOpenDlg::kResourceId);
    EXPECT_EQ(script_.Calls()[0].caption, "ﾚｽﾌｧｲﾙ再編集");
    EXPECT_FALSE(ResponseEditor::Instance().Running());

    // A macro run leaves its line number; the file chosen again starts at 0.
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_EQ(EditorArgs(), (std::vector<std::string>{"-l5", Home() + "res1.txt"}));
    // The macro run has put res1.txt here. It is set back because the dialog takes its starting
    // directory and pattern from this name.
    window_->Config().resProfile = Home() + "answer.txt";
    std::vector<std::string> listed;
    platform::ModalAnswer typed;
    // Runs inside the command while the dialog is open. It copies the list first, because typing a
    // name and Enter closes the dialog, then returns the dialog's own result. The cast relies on
    // the dialog being a TMultiOpenDlg, as the id checked above shows.
    typed.fill = [&](QDialog& d) {
        auto& dialog = static_cast<TMultiOpenDlg&>(d);
        listed = dialog.Items();
        dialog.TypePatternAndEnter("other.txt");
        return dialog.result();
    };
    script_.Clear();
    script_.Answer(typed);
    Article()->Command(CM_ART_REEDIT_RESPONSE);
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_EQ(EditorArgs(), (std::vector<std::string>{"-l0", Home() + "other.txt"}));
    EXPECT_EQ(window_->Config().resProfile, Home() + "other.txt");
    // Looks for the name anywhere in an entry, so it need not match the whole text of the entry.
    const auto lists = [&](const char* name) {
        return std::any_of(listed.begin(), listed.end(), [&](const std::string& i) { return i.find(name) != std::string::npos; });
    };
    EXPECT_TRUE(lists("answer.txt") && lists("other.txt")) << "the dialog starts at *.txt of the response file";
    // The script lies in the same directory, so its absence shows that the pattern filters the
    // list.
    EXPECT_FALSE(lists("editor.sh"));
    // A response new from a macro would be removed when unchanged; a file the user chose must
    // survive the same run.
    EXPECT_EQ(ReadFile(Home() + "other.txt"), "x") << "unchanged, and still kept";
    EXPECT_TRUE(script_.Messages().empty());
}

TEST_F(ResponseEditorWindow, TheMenuShowsTheMacroLabelsAndFollowsTheMacroFileEditedFromTheTitleWindow)
{
    const std::string macro = Home() + "MACRO.DEF";
    // Entries 01, 02 and 12 have labels and 03 has none, so the menu must mix labels from the file
    // with defaults. Entry 12 does not change the label of item 10.
    WriteFile(macro, "resfile=0\r\n#01 'Write'=a.txt\r\n#02 'Answer'=b.txt\r\n#12 'Nifty'=c.txt\r\n");
    window_->Config().toolBar = 0;
    Article()->ApplySettings();
    OpenMenu();
    EXPECT_EQ(Label(CM_ART_MACRO_MSG), "Write　\t1");
    EXPECT_EQ(Label(CM_ART_MACRO_RES_MSG), "Answer　\t2");
    EXPECT_EQ(Label(CM_ART_MACRO_MAIL), "Mail　\t3") << "no label in the file: the default";
    EXPECT_EQ(Label(CM_ART_MACRO_LAST), "Res10　\t10");

    // 195: the macro file in the editor; the next menu shows what the user wrote.
    WriteFile(editor_ + ".edit", "#03 'Letter'=d.txt\r\n");
    window_->Command(CM_EDIT_MACRO_FILE);
    // WaitForEditorEnd() would not help here: it follows the response editor, and this one is
    // started without a watcher.
    EXPECT_EQ(WaitForEditorArgs(), std::vector<std::string>{macro});
    EXPECT_FALSE(ResponseEditor::Instance().Running()) << "the title window's editor is not the response editor";
    // The labels change when the menu is opened again, without another ApplySettings().
    OpenMenu();
    EXPECT_EQ(Label(CM_ART_MACRO_MAIL), "Letter　\t3");
    EXPECT_EQ(Label(CM_ART_MACRO_MSG), "Write　\t1");

    script_.Clear();
    window_->Config().resEditor = "*";
    window_->Command(CM_EDIT_MACRO_FILE);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, "ｴﾃﾞｨﾀｰｵｰﾌﾟﾝ不可！\r\nｴﾃﾞｨﾀｰの設定をしてください");
    EXPECT_EQ(script_.Messages()[0].caption, "MIRUKA");
    EXPECT_EQ(script_.Messages()[0].icon, platform::Icon::Error);
}

TEST_F(ResponseEditorWindow, TwoArticleWindowsShareTheOneResponseEditor)
{
    window_->Command(CM_OPEN_NEW_WINDOW);
    QCoreApplication::processEvents();
    // The window opened by the command above is the one that is not replaceable; the fixture's own
    // window is.
    TChildWindow* ordinary = Article(false);
    ASSERT_NE(ordinary, nullptr);
    WriteFile(editor_ + ".hold", "");
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_TRUE(ResponseEditor::Instance().Running());
    // The button is enabled while the editor runs, even in the window that did not start it.
    EXPECT_TRUE(ordinary->ToolBar()->IsEnabled(BTN_EDITOR)) << "every window knows the editor runs";
    ordinary->Command(CM_ART_MACRO_RES_MSG);
    ordinary->Command(CM_EDITOR_START);
    // Both attempts from the other window are refused, since one editor serves all article
    // windows.
    ASSERT_EQ(script_.Messages().size(), 2u);
    EXPECT_EQ(script_.Messages()[1].text, kEditorRunning);
    EXPECT_EQ(script_.Beeps(), 2);
    EXPECT_FALSE(Exists(Home() + "res2.txt"));
    unlink((editor_ + ".hold").c_str());
    ASSERT_TRUE(WaitForEditorEnd());
    // The end reaches the windows through the event loop a little after the editor has ended, so
    // the button cannot be checked at once.
    EXPECT_TRUE(WaitUntil([&] { return !ordinary->ToolBar()->IsEnabled(BTN_EDITOR); }));
    EXPECT_FALSE(Article()->ToolBar()->IsEnabled(BTN_EDITOR));
}

TEST_F(ResponseEditorWindow, TheInputMethodIsOnForTheTitleDialogAndTheEditorStart)
{
    // This macro asks for a title, so a dialog comes before the editor and there are two places
    // where the input method is switched.
    WriteFile(Home() + "MACRO.DEF", "resfile=0\r\n#02 'ResMsg'=" + Home() + "res.txt\r\ntitle=$8=1\r\n$T\r\n");
    platform::ModalAnswer title;
    title.text = "My title";
    script_.Answer(title);
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_TRUE(WaitForEditorEnd());
    // The first on and off belong to the title dialog, the second pair to the editor start.
    EXPECT_EQ(script_.InputMethodSwitches(), (std::vector<bool>{true, false, true, false}));

    script_.Clear();
    Article()->Command(CM_ART_MACRO_RES_MSG);   // the title dialog cancelled
    EXPECT_FALSE(ResponseEditor::Instance().Running());
    // Clear() keeps this list, so the first four entries are from the run above. The cancelled
    // dialog adds one pair, and no pair for an editor follows.
    EXPECT_EQ(script_.InputMethodSwitches(), (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(ResponseEditorWindow, WithoutAWindowManagerToAskTheArticleWindowAloneGoesUpAndBack)
{
    EXPECT_FALSE(platform::ProgramWindowsReachable()) << "offscreen";
    window_->Config().editorFormALine = 1;
    // 0 puts the article window at the top of the screen and the editor below; 1, used further
    // down, puts the editor above.
    window_->Config().editorUpPosition = 0;
    TChildWindow* w = Article();
    // Taken before the command, because this is the frame the window must return to.
    const QRect before = w->frameGeometry();
    const QRect screen = w->screen()->geometry();
    WriteFile(editor_ + ".hold", "");
    w->Command(CM_ART_MACRO_RES_MSG);
    QCoreApplication::processEvents();
    const QRect during = w->frameGeometry();
    EXPECT_EQ(during.topLeft(), QPoint(before.x(), screen.y()));
    EXPECT_EQ(during.width(), before.width());
    // The height is the largest that fits whole text lines into half the screen. With a half of
    // 400 and lines of 16, it lies between 385 and 400.
    EXPECT_LE(during.height(), screen.height() / 2);
    EXPECT_GT(during.height(), screen.height() / 2 - w->LineHeight());
    // 0 stands for no window: the script opens none, and without a window manager none could be
    // found.
    EXPECT_EQ(platform::FindProgramWindow(ResponseEditor::Instance().Pid()), 0u);
    EXPECT_EQ(EditorArrangement::Instance().EditorWindow(), 0u);
    w->Command(CM_ART_EDITOR_TO_FRONT);   // nothing to raise: nothing happens
    unlink((editor_ + ".hold").c_str());
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_TRUE(WaitUntil([&] { return w->frameGeometry() == before; })) << "back where it stood";

    // The editor to go above: without its window nothing is moved at all.
    window_->Config().editorUpPosition = 1;
    WriteFile(editor_ + ".hold", "");
    w->Command(CM_ART_MACRO_RES_MSG);
    QCoreApplication::processEvents();
    // Here the article window would have to go below the editor, and with no editor window to
    // place above it, it stays where it is.
    EXPECT_EQ(w->frameGeometry(), before);
    unlink((editor_ + ".hold").c_str());
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_EQ(w->frameGeometry(), before);
    EXPECT_TRUE(script_.Messages().empty());
}

// On a real X display with an EWMH window manager (scripts/on-xvfb): the stand-in
// editor's own window is found by its process and put below the article window.
class ResponseEditorOnX11 : public ResponseEditorWindow {
protected:
    // Lets time pass while Qt goes on handling events, so that moves and sizes set by the window
    // manager reach the widgets.
    static void Wait(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }
    // Saves the whole screen with the import tool, but only when MIRUKA_SCREENSHOTS names a
    // directory; otherwise it does nothing. Once asked for, a failing command fails the test.
    static void Screenshot(const char* name)
    {
        const char* dir = std::getenv("MIRUKA_SCREENSHOTS");
        if (dir == nullptr) return;
        const std::string command = std::string("import -window root '") + dir + "/" + name + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
};

TEST_F(ResponseEditorOnX11, TheEditorStandsBelowTheArticleWindowAndAnUnchangedResponseGoes)
{
    // Skipped offscreen, since the checks need real window frames from a window manager.
    if (!platform::ProgramWindowsReachable()) GTEST_SKIP() << "no X display with an EWMH window manager";
    const std::string macro = Home() + "MACRO.DEF";
    WriteFile(macro, ReadFile(platform::ResourcePath("samples/MACRO.DEF")));
    ASSERT_EQ(mkdir((Home() + "res").c_str(), 0700), 0);
    const std::string hold = Home() + "editor.hold";
    WriteFile(hold, "");
    qputenv("STAND_IN_EDITOR_HOLD", hold.c_str());
    window_->Config().resEditor = MIRUKA_STAND_IN_EDITOR;
    window_->Config().editorFormALine = 1;
    window_->Config().editorUpPosition = 0;
    TChildWindow* w = Article();
    // Placed away from the top of the screen, so that the move up and the way back can be seen in
    // the frame.
    w->move(120, 160);
    w->resize(640, 420);
    Wait(500);
    // Read only after the wait, when the window manager has applied the position and added its
    // frame.
    const QRect before = w->frameGeometry();
    const QRect screen = w->screen()->geometry();

    w->Command(CM_ART_MACRO_RES_MSG);
    const std::string response = Home() + "res/PCTALK1";
    EXPECT_TRUE(Exists(response));
    QElapsedTimer t;
    t.start();
    while (EditorArrangement::Instance().EditorWindow() == 0 && t.elapsed() < 15000) Wait(50);
    const platform::ProgramWindow editor = EditorArrangement::Instance().EditorWindow();
    ASSERT_NE(editor, 0u) << "the stand-in editor's window";
    // Time for the window manager to carry out the placing before both frames are read.
    Wait(800);
    const QRect article = w->frameGeometry();
    const QRect placed = platform::ProgramWindowFrame(editor);
    EXPECT_EQ(article.topLeft(), QPoint(before.x(), screen.y()));
    EXPECT_EQ(placed.x(), article.x());
    EXPECT_EQ(placed.width(), article.width());
    // QRect::bottom() is the last row inside the frame: a window at y 0 with height 400 has bottom
    // 399, so the editor starts at row 400.
    EXPECT_EQ(placed.y(), article.bottom() + 1) << "right below the article window's last row";
    // The editor fills the rest of the screen down to its last row.
    EXPECT_EQ(placed.bottom(), screen.y() + screen.height() - 1);
    w->Command(CM_ART_EDITOR_TO_FRONT);
    Wait(300);
    Screenshot("response-editor-below-article.png");

    unlink(hold.c_str());
    ASSERT_TRUE(WaitForEditorEnd());
    Wait(500);
    EXPECT_TRUE(WaitUntil([&] { return w->frameGeometry() == before; })) << "back where it stood";
    EXPECT_FALSE(Exists(response)) << "left unchanged in the editor: removed";
    Screenshot("response-editor-closed.png");
    // Removed so that programs started by later tests in this process do not inherit the hold
    // file.
    qunsetenv("STAND_IN_EDITOR_HOLD");
}

}  // namespace
}  // namespace miruka::testing
