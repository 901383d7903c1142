// The outside programs of the title window: the editor on the current article's log
// (118), the registered software (119), and the commands that set them, the web
// browser, the line option and the ISH and resume directories. Programs start without
// a shell; the editor start is also the entry point of the load (a log without
// articles), the log-cut definition file and the macro file.
#include <algorithm>

#include "dialogs/multi_open_dlg.h"
#include "platform/desktop.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "store/cp932_text.h"
#include "store/file_facts.h"
#include "titlewin/my_window.h"
#include "store/program_command.h"

namespace miruka {

namespace {

using platform::Icon;

const char kCaption[] = "MIRUKA";
constexpr int kEditParaBytes = 10;
constexpr int kDirectoryBytes = 255;

}  // namespace

bool TMyWindow::ProgramCommand(int id)
{
    struct Entry {
        int id;
        void (*run)(TMyWindow&);
    };
    static const Entry kCommands[] = {
        {CM_EDITOR_START, [](TMyWindow& w) { w.EditorStart(); }},
        {CM_SOFT_START, [](TMyWindow& w) { w.SoftStart(); }},
        {CM_SET_EDITOR, [](TMyWindow& w) { w.SetEditor(); }},
        {CM_SET_EDIT_PARA, [](TMyWindow& w) { w.SetEditPara(); }},
        {CM_SET_WEB_BROWSER, [](TMyWindow& w) { w.ChooseProgramSetting(w.settings_.webExe, "Webﾌﾞﾗｳｻﾞ"); }},
        {CM_SET_SOFT, [](TMyWindow& w) { w.ChooseProgramSetting(w.settings_.softName, "連携ｿﾌﾄ登録"); }},
        {CM_SET_ISH_DIR, [](TMyWindow& w) {
             w.EditDirectorySetting(w.settings_.ishDir, "ISH復元先ﾃﾞｨﾚｸﾄﾘ", "ﾃﾞｨﾚｸﾄﾘを入力して下さい。");
         }},
        {CM_SET_RESUME_DIR, [](TMyWindow& w) {
             w.EditDirectorySetting(w.settings_.resumDir, "ﾚｼﾞｭｰﾑﾌｧｲﾙﾃﾞｨﾚｸﾄﾘ", "ﾃﾞｨﾚｸﾄﾘをﾌﾙﾊﾟｽで入力して下さい。");
         }},
    };
    const Entry* entry = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const Entry& e) { return e.id == id; });
    if (entry == std::end(kCommands)) return false;
    entry->run(*this);
    return true;
}

void TMyWindow::StartEditor(const std::string& fileName, const std::string& parameters)
{
    const ProgramCommandLine line = EditorCommandLine(settings_.resEditor, parameters, fileName);
    if (platform::StartArguments(line.arguments) < 0) {
        platform::Beep();
        platform::MessageBox(this, EditorCommandLine(settings_.resEditor, parameters, FileNameText(fileName)).text,
                             "Failed to open Editor", Icon::Error);
    }
}

bool TMyWindow::EditorSetOrSay()
{
    if (!ProgramNotSet(settings_.resEditor)) return true;
    platform::MessageBox(this, "ｴﾃﾞｨﾀｰｵｰﾌﾟﾝ不可！\r\nｴﾃﾞｨﾀｰの設定をしてください", kCaption, Icon::Error);
    return false;
}

void TMyWindow::EditorStart()
{
    if (!EditorSetOrSay()) return;
    if (!TitlesShown()) return;
    const Article* current = ArticleAt(state_.currentPosition);
    if (current == nullptr) return;
    const std::string file = LogFileName(state_.currentPosition);
    const std::string parameter = EditorLineParameter(settings_.editPara, current->firstLine);
    {
        platform::WaitCursor wait(this);
        CloseLoadedLogs();
    }
    StartEditor(file, parameter);
}

void TMyWindow::SoftStart()
{
    if (ProgramNotSet(settings_.softName)) {
        platform::MessageBox(this, "登録ｿﾌﾄｵｰﾌﾟﾝ不可！\r\n登録ｿﾌﾄの設定をしてください", kCaption, Icon::Error);
        return;
    }
    if (!TitlesShown()) return;
    const std::string file = LogFileName(state_.currentPosition);
    if (file.empty()) return;
    const int answer = platform::MessageBox(this, "そのソフトは対象ＬＯＧの中身を\r\n何か変更しますか？", kCaption,
                                            Icon::Question, platform::Buttons::YesNo);
    if (answer == platform::IdYes) {
        platform::WaitCursor wait(this);
        CloseLoadedLogs();
    }
    const ProgramCommandLine line = SoftCommandLine(settings_.softName, file);
    if (platform::StartArguments(line.arguments) < 0) {
        platform::Beep();
        platform::MessageBox(this, SoftCommandLine(settings_.softName, FileNameText(file)).text, "Failed to open Soft",
                             Icon::Error);
    }
}

// The program file dialog (mode 1) started at `setting`; the confirmed file, or empty.
std::string TMyWindow::ChooseProgramFile(const std::string& setting, const std::string& title)
{
    std::string path = setting;
    state_.selectedFiles.clear();
    TMultiOpenDlg dialog(this, path, TMultiOpenDlg::kModeOther, state_.selectedFiles, title, OpenDialogKey());
    if (platform::RunDialog(dialog, TMultiOpenDlg::kResourceId) != platform::IdOk) return std::string();
    if (HasWildcard(path)) {
        if (state_.selectedFiles.empty()) return std::string();
        path = state_.selectedFiles.front();
    }
    return path;
}

void TMyWindow::SetEditor()
{
    const std::string chosen = ChooseProgramFile(settings_.resEditor, "ｴﾃﾞｨﾀｰ設定");
    if (!chosen.empty() && AcceptableEditor(chosen)) settings_.resEditor = chosen;
}

// The browser and the registered software keep the chosen file as it is named: a
// program here has no extension to add a "." for.
void TMyWindow::ChooseProgramSetting(std::string& setting, const std::string& title)
{
    const std::string chosen = ChooseProgramFile(setting, title + "ﾌｧｲﾙ設定");
    if (!chosen.empty()) setting = chosen;
}

void TMyWindow::SetEditPara()
{
    std::string text = settings_.editPara.substr(0, kEditParaBytes);
    if (platform::InputText(this, "ｴﾃﾞｨﾀの行数引数入力", "ﾊﾟﾗﾒｰﾀｰを入力下さい", text, kEditParaBytes))
        settings_.editPara = text;
}

void TMyWindow::EditDirectorySetting(std::string& setting, const std::string& caption, const std::string& prompt)
{
    std::string text = setting.substr(0, kDirectoryBytes);
    if (platform::InputText(this, caption, prompt, text, kDirectoryBytes)) setting = text;
    setting = DirectorySettingOf(setting);
}

}  // namespace miruka
