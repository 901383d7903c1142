// The response editor started from an article window on a response file written from a
// macro file, and on the whole article, with a small shell script standing in for the
// user's editor: it appends a line to its file or leaves it, waits while a hold file
// exists, records its arguments, then exits. The watcher removes what the user left
// unchanged and keeps what was changed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "artwin/child_window.h"
#include "artwin/response_editor.h"
#include "platform/modal.h"
#include "tests/windows/fresh_home.h"

namespace miruka::testing {
namespace {

class ResponseEditorWindow : public FreshHome {
protected:
    ResponseEditorWindow()
    {
        editor_ = Home() + "editor.sh";
        WriteFile(editor_,
                  "#!/bin/sh\n"
                  "for f; do :; done\n"
                  "printf '%s\\n' \"$@\" > \"$0.args\"\n"
                  "if [ -f \"$0.edit\" ]; then printf 'added\\r\\n' >> \"$f\"; fi\n"
                  "while [ -f \"$0.hold\" ]; do sleep 0.02; done\n"
                  "exit 0\n");
        chmod(editor_.c_str(), 0700);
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
        unlink((editor_ + ".hold").c_str());
        EXPECT_TRUE(WaitForEditorEnd());
        window_.reset();
    }

    TChildWindow* Article()
    {
        for (const ArticleSlot& s : window_->State().articleWindows)
            if (auto* w = qobject_cast<TChildWindow*>(s.window.data())) return w;
        return nullptr;
    }
    static bool WaitForEditorEnd()
    {
        QElapsedTimer t;
        t.start();
        while (ResponseEditor::Instance().Running() && t.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        QCoreApplication::processEvents();
        return !ResponseEditor::Instance().Running();
    }
    static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
    std::vector<std::string> EditorArgs() const
    {
        std::vector<std::string> args;
        std::string text = ReadFile(editor_ + ".args");
        size_t start = 0, end;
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
    const std::string first = Home() + "res1.txt";
    EXPECT_EQ(window_->Config().resProfile, first);
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_EQ(EditorArgs(), std::vector<std::string>{first});
    EXPECT_FALSE(Exists(first)) << "left unchanged";

    WriteFile(editor_ + ".edit", "");
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_EQ(ReadFile(first), "body 21\r\nadded\r\n") << "changed in the editor: kept";
    EXPECT_TRUE(script_.Messages().empty());
}

TEST_F(ResponseEditorWindow, TheLineOptionAndAnExistingFileStay)
{
    window_->Config().editPara = "-c +";
    WriteFile(Home() + "res1.txt", "earlier\r\n");
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_EQ(EditorArgs(), (std::vector<std::string>{"-c", "+5", Home() + "res2.txt"}));
    EXPECT_EQ(ReadFile(Home() + "res1.txt"), "earlier\r\n");
}

TEST_F(ResponseEditorWindow, TheWholeArticleGoesThroughAPrivateTemporaryFile)
{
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
    EXPECT_EQ(st.st_mode & 077, 0u) << "user-only";
    std::string rows;
    for (const std::string& r : Article()->Rows().rows) rows += r + "\r\n";
    EXPECT_EQ(ReadFile(temp), rows);
    unlink((editor_ + ".hold").c_str());
    ASSERT_TRUE(WaitForEditorEnd());
    EXPECT_FALSE(Exists(temp));
}

TEST_F(ResponseEditorWindow, ASecondEditorIsRefusedAndWritesNoResponse)
{
    WriteFile(editor_ + ".hold", "");
    Article()->Command(CM_ART_MACRO_RES_MSG);
    EXPECT_TRUE(ResponseEditor::Instance().Running());
    Article()->Command(CM_ART_MACRO_RES_MSG);
    Article()->Command(CM_EDITOR_START);
    ASSERT_EQ(script_.Messages().size(), 2u);
    EXPECT_EQ(script_.Messages()[0].text, kEditorRunning);
    EXPECT_EQ(script_.Messages()[0].caption, kEditorCaption);
    EXPECT_EQ(script_.Beeps(), 2);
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
    EXPECT_FALSE(Exists(Home() + "res1.txt"));

    script_.Clear();
    window_->Config().resEditor = Home() + "no-such-editor";
    Article()->Command(CM_ART_MACRO_RES_MSG);
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].caption, "Failed to open Editor");
    EXPECT_FALSE(ResponseEditor::Instance().Running());
    EXPECT_TRUE(Exists(Home() + "res1.txt")) << "nothing watches it: the response stays";
}

}  // namespace
}  // namespace miruka::testing
