// The outside programs driven as a user does: the editor on the current article's log
// with and without the line option, the registered software with either answer to its
// question, programs that cannot be started, and the setting commands.
#include <QCoreApplication>
#include <QThread>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "dialogs/multi_open_dlg.h"
#include "tests/windows/fresh_home.h"

namespace miruka::testing {
namespace {

// Fixture for commands that start programs or set their names. Each test sets Config() or queues
// an answer in script_, sends one Command(), then compares what the recorder wrote, the messages
// shown and the window's state. Home() is the prefix of the paths the tests build, so expected
// arguments can be written out exactly.
class ProgramCommandsWindow : public FreshHome {
protected:
    ProgramCommandsWindow()
    {
        window_ = std::make_unique<TMyWindow>();
        window_->show();
        QCoreApplication::processEvents();
        // A program that writes the arguments it got, one a line, then renames the file
        // into place so the test never reads half of it.
        recorder_ = Home() + "rec";
        // "$@" in quotes keeps an argument with a blank in it on one output line. The result lands
        // beside the script as recorder_ + ".args", because $0 is the path the script was started
        // by.
        WriteFile(recorder_, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\"\nmv \"$0.part\" \"$0.args\"\n");
        ::chmod(recorder_.c_str(), 0700);
    }

    std::string ForumLog(const std::string& name)
    {
        std::string text = "- FMIRU  MES( 3):雑談の部屋          -\r\n";
        for (int k = 1; k <= 3; ++k) {
            char head[160];
            std::snprintf(head, sizeof head, "%05d/00000 GHC%05d 山田太郎         題%d\r\n( 3)   97/05/%02d 21:00\r\n\r\n本文%d\r\n\r\n",
                          k, k, k, k, k);
            text += head;
        }
        const std::string path = Home() + name;
        WriteFile(path, text);
        return path;
    }

    // The arguments the recorder got (waits for it a few seconds).
    std::vector<std::string> RecordedArguments()
    {
        const std::string args = recorder_ + ".args";
        // 500 rounds of 10 ms make 5 seconds. The file is not deleted afterwards, so a second call
        // in one test returns at once with whatever the file holds then.
        for (int i = 0; i < 500 && !FileExists(args); ++i) QThread::msleep(10);
        std::vector<std::string> words;
        std::string all = ReadFile(args), word;
        for (char c : all) {
            // Only a newline completes a word, so an empty argument is kept as an empty string.
            // The recorder ends each argument with a newline, which leaves nothing in word after
            // the loop.
            if (c == '\n') {
                words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        return words;
    }

    // Queues the text for an input dialog. It has to come before the Command() that opens the
    // dialog, since the command runs the dialog before it returns.
    void AnswerInput(const std::string& text)
    {
        platform::ModalAnswer a;
        a.text = text;
        script_.Answer(a);
    }

    std::unique_ptr<TMyWindow> window_;
    std::string recorder_;
};

TEST_F(ProgramCommandsWindow, EditorGetsTheLineOptionAndTheLogAndTheWindowIsEmptied)
{
    // The blank in the name shows that the path reaches the program as one argument and is not
    // split.
    const std::string log = ForumLog("A B.LOG");
    window_->Load(false, log);
    ASSERT_EQ(window_->State().shownCount, 3);
    window_->SelectPosition(1);
    // Read before the command, because afterwards the window holds no articles to ask.
    const int line = window_->ArticleAt(1)->firstLine;
    ASSERT_GT(line, 1);
    window_->Config().resEditor = recorder_;
    window_->Config().editPara = "-l";
    window_->Command(CM_EDITOR_START);
    // The number is joined straight to the option: a first line of 7 gives "-l7", followed by the
    // log as a separate argument.
    EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{"-l" + std::to_string(line), log}));
    EXPECT_EQ(window_->State().shownCount, 0);
    EXPECT_EQ(window_->State().store, nullptr);
    EXPECT_TRUE(window_->NoLogMenu());
    EXPECT_TRUE(script_.Messages().empty());
}

TEST_F(ProgramCommandsWindow, EditorWithoutLineOptionGetsOnlyTheLog)
{
    const std::string log = ForumLog("A.LOG");
    window_->Load(false, log);
    window_->Config().resEditor = recorder_;
    // An empty option drops the number too, so the log is the only argument.
    window_->Config().editPara = "";
    window_->Command(CM_EDITOR_START);
    EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{log}));
}

TEST_F(ProgramCommandsWindow, LogCutDefinitionFileOpensInTheEditor)
{
    window_->Config().resEditor = recorder_;
    // The line option is set on purpose: the definition file must still be opened without a line
    // number.
    window_->Config().editPara = "-l";
    window_->Config().logCutFile = Home() + "MY CUT.DEF";
    window_->Command(CM_EDIT_LOG_CUT_FILE);
    EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{Home() + "MY CUT.DEF"}));
}

TEST_F(ProgramCommandsWindow, UnsetOrMissingEditor)
{
    const std::string log = ForumLog("A.LOG");
    window_->Load(false, log);
    // A name ending in "*" counts as no editor set, even with a directory in front of it.
    window_->Config().resEditor = Home() + "*";
    window_->Command(CM_EDITOR_START);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, "ｴﾃﾞｨﾀｰｵｰﾌﾟﾝ不可！\r\nｴﾃﾞｨﾀｰの設定をしてください");
    EXPECT_EQ(window_->State().shownCount, 3);   // nothing closed

    script_.Clear();
    window_->Config().resEditor = Home() + "no-such-editor";
    window_->Config().editPara = "+";
    // The log is still loaded after the refusal above, so the current article can give the line
    // expected in the next message.
    const int line = window_->ArticleAt(window_->CurrentPosition())->firstLine;
    window_->Command(CM_EDITOR_START);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].caption, "Failed to open Editor");
    EXPECT_EQ(script_.Messages()[0].icon, platform::Icon::Error);
    // The message shows the whole command line joined by blanks, with option and line number as
    // they would have been passed.
    EXPECT_EQ(script_.Messages()[0].text, Home() + "no-such-editor +" + std::to_string(line) + " " + log);
    EXPECT_EQ(script_.Beeps(), 1);
}

TEST_F(ProgramCommandsWindow, RegisteredSoftwareAnsweredNoKeepsTheLogsLoaded)
{
    const std::string log = ForumLog("A.LOG");
    window_->Load(false, log);
    window_->Config().softName = recorder_;
    script_.Answer(platform::IdNo);
    window_->Command(CM_SOFT_START);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, "そのソフトは対象ＬＯＧの中身を\r\n何か変更しますか？");
    EXPECT_EQ(script_.Messages()[0].buttons, platform::Buttons::YesNo);
    // Registered software gets the log alone, without a line option.
    EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{log}));
    EXPECT_EQ(window_->State().shownCount, 3);
}

TEST_F(ProgramCommandsWindow, RegisteredSoftwareAnsweredYesClosesTheLogsAndAFailedStartIsShown)
{
    const std::string log = ForumLog("A.LOG");
    window_->Load(false, log);
    // The setting may hold arguments after the program name; they stand before the log in the
    // failure text.
    window_->Config().softName = Home() + "gone -x";
    script_.Answer(platform::IdYes);
    window_->Command(CM_SOFT_START);
    // Yes empties the window before the start is tried, so it stays empty although the program
    // could not be started. Message 0 is the question, message 1 the failure.
    EXPECT_EQ(window_->State().shownCount, 0);
    ASSERT_EQ(script_.Messages().size(), 2u);
    EXPECT_EQ(script_.Messages()[1].caption, "Failed to open Soft");
    EXPECT_EQ(script_.Messages()[1].text, Home() + "gone -x " + log);

    script_.Clear();
    window_->Config().softName = "*";
    // Loaded again because the Yes above closed the log. With "*" set, the refusal is the only
    // message: the question is not asked.
    window_->Load(false, log);
    window_->Command(CM_SOFT_START);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, "登録ｿﾌﾄｵｰﾌﾟﾝ不可！\r\n登録ｿﾌﾄの設定をしてください");
}

TEST_F(ProgramCommandsWindow, EditorSettingRefusesTheProgramsOwnName)
{
    ::mkdir((Home() + "MIRUKA").c_str(), 0700);
    ::mkdir((Home() + "miruka").c_str(), 0700);
    // Both files exist, so a refusal cannot come from a missing file. The two directories differ
    // only in case, which needs a case-sensitive file system.
    WriteFile(Home() + "MIRUKA/ed", "x");
    WriteFile(Home() + "miruka/ed", "x");
    const std::string old = Home() + "vi";
    window_->Config().resEditor = old;
    AnswerFileDialog("MIRUKA/ed");
    window_->Command(CM_SET_EDITOR);
    EXPECT_EQ(script_.Calls().at(0).caption, "ｴﾃﾞｨﾀｰ設定");
    // The upper-case name in the path is refused and the old setting stays; the lower-case path
    // below is accepted.
    EXPECT_EQ(window_->Config().resEditor, old);
    AnswerFileDialog("miruka/ed");
    window_->Command(CM_SET_EDITOR);
    EXPECT_EQ(window_->Config().resEditor, Home() + "miruka/ed");
}

TEST_F(ProgramCommandsWindow, BrowserAndSoftwareSettingsKeepTheChosenName)
{
    WriteFile(Home() + "browser", "x");
    window_->Config().webExe = Home() + "*";
    AnswerFileDialog("browser");
    window_->Command(CM_SET_WEB_BROWSER);
    EXPECT_EQ(script_.Calls().at(0).caption, "Webﾌﾞﾗｳｻﾞﾌｧｲﾙ設定");
    EXPECT_EQ(window_->Config().webExe, Home() + "browser");
    // Drops the browser dialog's record, so that call 0 below is the software dialog.
    script_.Clear();
    window_->Config().softName = "*";
    window_->Command(CM_SET_SOFT);   // cancelled
    EXPECT_EQ(script_.Calls().at(0).caption, "連携ｿﾌﾄ登録ﾌｧｲﾙ設定");
    EXPECT_EQ(window_->Config().softName, "*");
}

TEST_F(ProgramCommandsWindow, LineOptionAndDirectorySettings)
{
    // Eleven characters are typed, so only the last one, the 5, is lost.
    AnswerInput("-line=12345");
    window_->Command(CM_SET_EDIT_PARA);
    EXPECT_EQ(script_.Calls().at(0).caption, "ｴﾃﾞｨﾀの行数引数入力");
    EXPECT_EQ(window_->Config().editPara, "-line=1234");   // 10 characters at most

    // A directory typed without a closing slash gets one.
    AnswerInput("/home/u/ish");
    window_->Command(CM_SET_ISH_DIR);
    EXPECT_EQ(window_->Config().ishDir, "/home/u/ish/");
    // Empty input stays empty; a slash added here would turn "not set" into the root directory.
    AnswerInput("");
    window_->Command(CM_SET_RESUME_DIR);
    EXPECT_EQ(script_.Calls().back().caption, "ﾚｼﾞｭｰﾑﾌｧｲﾙﾃﾞｨﾚｸﾄﾘ");
    EXPECT_EQ(window_->Config().resumDir, "");
    // The placeholder is stored as typed and gets the slash like an ordinary directory.
    AnswerInput("$InputDir$");
    window_->Command(CM_SET_RESUME_DIR);
    EXPECT_EQ(window_->Config().resumDir, "$InputDir$/");
}

}  // namespace
}  // namespace miruka::testing
