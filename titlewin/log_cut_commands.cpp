// The log cut of the title window and its settings commands: the definition file, its
// editing, and whether a cut asks before it deletes and deletes at all.
#include <functional>
#include <string>

#include "dialogs/multi_open_dlg.h"
#include "platform/modal.h"
#include "store/article_base.h"
#include "titlewin/my_window.h"
#include "store/cp932_text.h"
#include "store/file_facts.h"
#include "titlewin/text/log_cut.h"
#include "titlewin/text/log_cut_definition.h"

namespace miruka {

namespace {

const char kCaption[] = "MIRUKA";
const char kConfirmCaption[] = "MIRUKA 確認";
using platform::Icon;

// The title window's side of a cut, given as functions of the window.
class WindowLogCutHost : public LogCutHost {
public:
    std::function<void(const LogCutGroup&)> written;
    std::function<void(const LogCutGroup&)> failed;
    void GroupWritten(const LogCutGroup& group) override { written(group); }
    void GroupFailed(const LogCutGroup& group) override { failed(group); }
};

}  // namespace

// Returns true for each id in the table, even when the command does not run, so Command stops
// passing the id on. False means the id is not a log cut command.
bool TMyWindow::LogCutCommand(int id)
{
    struct Entry {
        int id;
        bool needsTitles;
        void (*run)(TMyWindow&);
    };
    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // static; the window arrives as the argument.
    static const Entry kCommands[] = {
        {CM_LOG_CUT, true, [](TMyWindow& w) { w.LogCut(); }},
        {CM_SET_LOG_CUT_FILE, false, [](TMyWindow& w) { w.ChooseLogCutFile(); }},
        {CM_EDIT_LOG_CUT_FILE, false, [](TMyWindow& w) { w.EditLogCutFile(); }},
        {CM_TOGGLE_LOG_CUT_QUESTION, false, [](TMyWindow& w) { w.ToggleLogCutQuestion(); }},
        {CM_TOGGLE_LOG_CUT_DELETE, false, [](TMyWindow& w) { w.ToggleLogCutDelete(); }},
    };
    for (const Entry& e : kCommands) {
        if (e.id != id) continue;
        // With no titles shown, CM_LOG_CUT does nothing but still counts as handled. The settings
        // commands run without a loaded log.
        if (!e.needsTitles || TitlesShown()) e.run(*this);
        return true;
    }
    return false;
}

// Dereferences state_.store, so it relies on LogCutCommand letting it run only while titles are
// shown.
void TMyWindow::LogCut()
{
    if (state_.idSelection) {
        platform::MessageBox(this, "ID選択を解除下さい", kCaption, Icon::Warning);
        return;
    }
    if (platform::MessageBox(this, "ﾛｸﾞｶｯﾄを実行しますか", kCaption, Icon::Question, platform::Buttons::YesNo) !=
        platform::IdYes)
        return;
    CloseAllArticleWindows();
    // Old marks must not mix with those of the cut, so they are cleared along with the counter.
    // Articles at kStateFiltered or above keep their markNo.
    for (int i = 0; i < state_.totalCount; ++i) {
        Article* a = state_.store->At(i);
        if (a == nullptr) break;
        if (a->state < kStateFiltered) a->markNo = 0;
    }
    state_.markCounter = 0;

    LogCutDefinition definition;
    bool written = false;
    if (!FileExists(settings_.logCutFile) || !ReadLogCutDefinition(settings_.logCutFile, definition)) {
        platform::MessageBox(this, "ﾛｸﾞｶｯﾄ定義ﾌｧｲﾙがありません\r\nので中止します", kCaption, Icon::Warning);
    } else {
        // Refused lines do not stop the cut; they are shown and the run goes on with the
        // definition as read.
        if (!definition.refused.empty())
            platform::MessageBox(this, RefusedLinesMessage(definition.refused), kCaption, Icon::Warning);
        platform::WaitCursor wait(this);
        WindowLogCutHost host;
        host.currentPosition = state_.currentPosition;
        // The position lives in both the host and state_ during the run. DeleteMarked works on
        // state_, so the host's value is copied in before the call and the result copied back, or
        // one side would go on with an old position. Capturing host by reference is sound because
        // it outlives RunLogCut.
        host.written = [this, &host](const LogCutGroup& group) {
            state_.currentPosition = host.currentPosition;
            DeleteMarked(group.line->key, group.count);
            host.currentPosition = state_.currentPosition;
        };
        // A failed group does not reach DeleteMarked from here; only the message is shown and the
        // mark counter returns to 0.
        host.failed = [this](const LogCutGroup& group) {
            platform::MessageBox(this, group.message + "\r\n" + FileNameText(group.output), kCaption, Icon::Error);
            state_.markCounter = 0;
        };
        LogCutOptions options;
        options.withoutIsh = settings_.xish == 1;
        options.displayOrder = settings_.displayOrder;
        options.count = state_.totalCount;
        options.resumDir = settings_.resumDir;
        options.loadedLog = LoadedLogStamp();
        written = RunLogCut(*state_.store, state_.loadedFiles, definition, options, host).anythingWritten;
        // The sort starts from the position the host ended with, and the fill after it reads
        // state_.currentPosition, so this order matters.
        Resort(settings_.displayOrder, host.currentPosition);
        FillTitleList(state_.totalCount, state_.currentPosition, true);
        RepaintStatusLine();
    }
    if (!written)
        platform::MessageBox(this, "ﾛｸﾞｶｯﾄ定義に合致する\r\nｱｰﾃｨｸﾙがありませんでした", kCaption, Icon::Warning);
}

void TMyWindow::ChooseLogCutFile()
{
    // Works on a copy, so cancelling leaves the setting unchanged.
    std::string path = settings_.logCutFile;
    state_.selectedFiles.clear();
    TMultiOpenDlg dialog(this, path, TMultiOpenDlg::kModeOther, state_.selectedFiles,
                         std::string("ﾛｸﾞｶｯﾄ") + "ﾌｧｲﾙ設定", OpenDialogKey());
    if (platform::RunDialog(dialog, TMultiOpenDlg::kResourceId) != platform::IdOk) return;
    // A path that still holds a wildcard names no single file, so the first selected file is
    // taken; with none selected the old setting stays.
    if (HasWildcard(path)) {
        if (state_.selectedFiles.empty()) return;
        path = state_.selectedFiles.front();
    }
    // A name without "." is kept as it is: here "CUT." would be another file than "CUT".
    if (!path.empty()) settings_.logCutFile = path;
}

void TMyWindow::EditLogCutFile()
{
    if (!EditorSetOrSay()) return;
    StartEditor(settings_.logCutFile, std::string());
}

void TMyWindow::ToggleLogCutQuestion()
{
    // Any value other than 1 counts as off.
    const bool wasOn = settings_.logCutDisp == 1;
    settings_.logCutDisp = wasOn ? 0 : 1;
    // Switching the question off also switches deletion off; switching it on leaves logCutOk
    // alone. From logCutDisp 1 and logCutOk 1, two toggles give 0 and 0, then 1 and 0.
    if (wasOn) settings_.logCutOk = 0;
    platform::MessageBox(this, std::string("ﾛｸﾞｶｯﾄ時削除質問をしま") + (wasOn ? "せん" : "す"), kConfirmCaption,
                         Icon::Warning);
}

void TMyWindow::ToggleLogCutDelete()
{
    const bool wasOn = settings_.logCutOk == 1;
    settings_.logCutOk = wasOn ? 0 : 1;
    // wasOn is the value before the toggle, so true picks the negative ending and the message
    // tells the new state.
    platform::MessageBox(this, std::string("ﾛｸﾞｶｯﾄ時LOGから\r\nｱｰﾃｨｸﾙを削除しま") + (wasOn ? "せん" : "す"),
                         kConfirmCaption, Icon::Warning);
}

}  // namespace miruka
