/*
 * Runs the outside editor as a separate process and tidies up when it ends. Callers use Check
 * first, may then prepare the file with SetNewFile or WriteTemporaryArticle, and pass it to Start,
 * which launches the process and gives its pid to a detached Watch thread. Watch blocks until the
 * process ends, decides from the flags and the stamp which file to remove, and queues the ended
 * callback to the application's thread. Both threads use the pid, flags, paths and stamp, so these
 * are touched here only under lock_.
 */
#include "artwin/response_editor.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <thread>

#include "platform/files.h"
#include "platform/input_method.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "store/cp932_text.h"
#include "store/file_facts.h"
#include "store/file_steps.h"
#include "store/program_command.h"
#include "titlewin/settings.h"

namespace miruka {

const char kEditorCaption[] = "ｴﾃﾞｨﾀｰｵｰﾌﾟﾝ不可！";
const char kEditorNotSet[] = "ｴﾃﾞｨﾀｰの設定をしてください";
const char kEditorRunning[] = "ｴﾃﾞｨﾀｰは既に起動しています";

ResponseEditor& ResponseEditor::Instance()
{
    static ResponseEditor editor;
    return editor;
}

bool ResponseEditor::Running() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return pid_ > 0;
}

pid_t ResponseEditor::Pid() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return pid_;
}

// A '*' in the setting counts as no editor chosen. Running takes lock_ itself and the mutex is not
// recursive, so this must not be called with the lock held.
bool ResponseEditor::Check(QWidget* parent, const Settings& settings) const
{
    if (settings.resEditor.empty() || settings.resEditor.find('*') != std::string::npos) {
        platform::MessageBox(parent, kEditorNotSet, kEditorCaption, platform::Icon::Error);
        return false;
    }
    if (Running()) {
        platform::Beep();
        platform::MessageBox(parent, kEditorRunning, kEditorCaption, platform::Icon::Error);
        return false;
    }
    return true;
}

void ResponseEditor::SetNewFile(bool created)
{
    std::lock_guard<std::mutex> hold(lock_);
    newFile_ = created;
}

std::string ResponseEditor::WriteTemporaryArticle(QWidget* parent, const std::vector<std::string>& rows)
{
    OutputFile out;
    bool ok = out.CreateUnique(WithSlash(platform::ProgramDirectory()), "article", "");
    const std::string path = out.Path();
    // After the first failure ok short-circuits, and no further row is written.
    for (const std::string& row : rows) ok = ok && out.Write(row) && out.Write("\r\n", 2);
    // Close comes first in the expression so that it runs even after a failed write.
    ok = out.Close() && ok;
    if (!ok) {
        if (!path.empty()) RemoveFile(path);
        platform::MessageBox(parent, "ファイルが作成できません。", path.empty() ? platform::ProgramDirectory() : path,
                             platform::Icon::Error);
        return std::string();
    }
    std::lock_guard<std::mutex> hold(lock_);
    tempFile_ = true;
    tempPath_ = path;
    return path;
}

bool ResponseEditor::Start(QWidget* parent, const Settings& settings, const std::string& file, int lineNumber, bool take)
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Read before the launch, so that anything the editor saves makes the file differ from the
        // stamp.
        stamp_ = take ? FileStamp::Of(file) : FileStamp{};
        if (file != tempPath_) responsePath_ = file;
    }
    const ProgramCommandLine line = ResponseEditorCommandLine(settings.resEditor, settings.editPara, lineNumber, file);
    const pid_t pid = platform::StartArguments(line.arguments);
    if (pid <= 0) {
        platform::Beep();
        platform::MessageBox(parent,
                             ResponseEditorCommandLine(settings.resEditor, settings.editPara, lineNumber,
                                                       FileNameText(file)).text,
                             "Failed to open Editor", platform::Icon::Error);
        // Locked only after the message box is dismissed; events handled while it is open can
        // still call Running.
        std::lock_guard<std::mutex> hold(lock_);
        // Nothing watches these files now: a temporary article file goes at once, a
        // response file stays for the user.
        if (tempFile_ && file == tempPath_) RemoveFile(tempPath_);
        tempFile_ = false;
        return false;
    }
    platform::SwitchInputMethod(parent, true);
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Must be set before the thread starts: if the editor ended at once, Watch's -1 would be
        // overwritten by a dead pid and Check would go on refusing.
        pid_ = pid;
    }
    std::thread(&ResponseEditor::Watch, this, pid).detach();
    platform::SwitchInputMethod(parent, false);
    return true;
}

void ResponseEditor::KeepResponse()
{
    std::lock_guard<std::mutex> hold(lock_);
    stamp_ = FileStamp{};
}

void ResponseEditor::Close()
{
    std::lock_guard<std::mutex> hold(lock_);
    if (pid_ > 0) platform::CloseProgram(pid_);
}

void ResponseEditor::Watch(pid_t pid)
{
    platform::WaitProgram(pid);
    {
        std::lock_guard<std::mutex> hold(lock_);
        pid_ = -1;
        if (newFile_ && stamp_.taken && FileStamp::Of(responsePath_) == stamp_) {
            newFile_ = false;
            RemoveFile(responsePath_);
        }
        if (tempFile_ && stamp_.taken && FileStamp::Of(tempPath_) == stamp_) {
            tempFile_ = false;
            RemoveFile(tempPath_);
            tempPath_.clear();
        }
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [this] {
            std::function<void()> ended;
            {
                // The callback is copied under the lock but called after its release, so it can
                // use Running or Pid without deadlock.
                std::lock_guard<std::mutex> hold(lock_);
                ended = ended_;
            }
            if (ended) ended();
        }, Qt::QueuedConnection);
}

}  // namespace miruka
