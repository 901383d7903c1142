// The response commands of the article window: the macro items (a response file written
// from the macro file, then the response editor on it) and their menu labels, the plain
// response file outside macro mode, a response file chosen again, the whole article to
// the editor, and the editor to the front.
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "app/command_ids.h"
#include "artwin/article_host.h"
#include "artwin/article_tool_bar.h"
#include "artwin/child_window.h"
#include "artwin/editor_arrangement.h"
#include "artwin/response_editor.h"
#include "artwin/text/macro_file.h"
#include "dialogs/multi_open_dlg.h"
#include "platform/input_method.h"
#include "platform/modal.h"
#include "store/article_base.h"
#include "store/file_facts.h"

namespace miruka {

namespace {

// The title dialog and the messages of a macro run, shown over the article window.
class WindowPrompts : public ResponsePrompts {
public:
    explicit WindowPrompts(QWidget* parent) : parent_(parent) {}
    bool EditTitle(std::string& title) override
    {
        return platform::InputText(parent_, "レス文書のタイトル", "タイトルを編集下さい", title, 60);
    }
    bool AcceptTitleOverflow(int excess) override
    {
        char text[200];
        std::snprintf(text, sizeof text, "ﾀｲﾄﾙ桁がﾊﾝﾄﾞﾙ挿入桁より\r\n%dｶﾗﾑはみ出ていますが\r\nかまいませんか", excess);
        return platform::MessageBox(parent_, text, "MIRUKA", platform::Icon::Question, platform::Buttons::YesNo) ==
               platform::IdYes;
    }
    void ShowError(const char* message) override
    {
        platform::MessageBox(parent_, message, "MIRUKA", platform::Icon::Error);
    }
    void InputMethod(bool on) override { platform::SwitchInputMethod(parent_, on); }

private:
    QWidget* parent_;
};

bool OneOf(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (kind == k) return true;
    return false;
}

}  // namespace

// The menu items 353-362 show the labels of the macro file's items for the category of
// the shown article: "label　\tn" for every label there is.
void TChildWindow::MacroMenuLabels()
{
    if (!host_.Config().macroMode) return;
    const Article* a = Shown();
    if (a == nullptr) return;
    MacroLabels& labels = host_.MacroMenuLabels();
    RefreshMacroLabels(host_.Config().resDefFile, MacroCategoryOfKind(a->kind, macroCategory_), labels);
    if (host_.Config().toolBar == 1) return;
    for (int item = 1; item <= kMacroLabelCount; ++item) {
        const std::string& label = labels.labels[static_cast<size_t>(item - 1)];
        if (label.empty()) continue;
        MenuBar().Relabel(CM_ART_MACRO_FIRST + item - 1, label + "　\t" + std::to_string(item));
    }
}

void TChildWindow::EditorStateChanged()
{
    if (unreadable_ || host_.Config().toolBar != 1) return;
    ButtonStates();
    toolBar_->update();
}

void TChildWindow::MacroItem(int id)
{
    HideTip();
    const Article* a = Shown();
    if (a == nullptr) return;
    const int item = id - CM_ART_MACRO_FIRST + 1;
    const bool macroMode = host_.Config().macroMode;
    const int kind = a->kind;
    ResponseEditor& editor = ResponseEditor::Instance();
    if (item == 1 && OneOf(kind, {1, 11, 31, 51})) return;
    if (!macroMode) {
        if (item != 1 && item != 3) return;
        if (!editor.Check(this, host_.Config())) return;
        StartResponseEditor(host_.Config().resProfile, true);
        return;
    }
    if (!editor.Check(this, host_.Config())) return;
    if (item == 2 && OneOf(kind, {1, 11, 31, 51})) return;
    if (item == 4 && OneOf(kind, {2, 12, 32, 52})) return;
    if (!RunMacro(macroCategory_ + item)) return;
    StartResponseEditor(host_.Config().resProfile, true);
}

bool TChildWindow::RunMacro(int number)
{
    const Article* a = Shown();
    const ArticleBase* store = host_.Store();
    if (a == nullptr || store == nullptr) return false;
    const Settings& config = host_.Config();
    MacroArticle in;
    in.article = a;
    if (const ForumEntry* f = store->Forum(a->forumIndex)) in.forum = *f;
    in.rows = rows_.rows;
    in.recipients.CollectFromLog(host_.LogFileName(position_), *a);
    in.lineTopper = config.lineTopper;
    in.ownIds.assign(config.ownIds.begin(), config.ownIds.end());
    in.clock = MacroClock::Now();
    ResponseEditor::Instance().SetNewFile(false);
    WindowPrompts prompts(this);
    const MacroRunResult result = RunMacroItem(config.resDefFile, number, in, prompts);
    if (result.macroFileUnreadable) host_.TurnMacroModeOff();
    if (!result.written) return false;
    ResponseEditor::Instance().SetNewFile(result.newFile);
    host_.SetResponseProfile(result.path);
    responseLine_ = result.lineNumber;
    return true;
}

void TChildWindow::StartResponseEditor(const std::string& file, bool take)
{
    ResponseEditor& editor = ResponseEditor::Instance();
    EditorArrangement& arrangement = EditorArrangement::Instance();
    editor.SetEndedCallback([] {
        EditorArrangement::Instance().Restore();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* child = qobject_cast<TChildWindow*>(w)) child->EditorStateChanged();
    });
    arrangement.BeforeStart(*this, host_.Config());
    if (!editor.Start(this, host_.Config(), file, responseLine_, take && macroCategory_ < 40)) {
        arrangement.Restore();
        return;
    }
    arrangement.Started(*this, editor.Pid());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* child = qobject_cast<TChildWindow*>(w)) child->EditorStateChanged();
}

// The whole article to the editor: its display rows in a private temporary file.
void TChildWindow::EditorStart()
{
    HideTip();
    ResponseEditor& editor = ResponseEditor::Instance();
    if (!editor.Check(this, host_.Config())) return;
    std::vector<std::string> rows(rows_.rows.begin(),
                                  rows_.rows.begin() + std::min<size_t>(rows_.rows.size(), 1000));
    const std::string path = editor.WriteTemporaryArticle(this, rows);
    if (path.empty()) return;
    responseLine_ = 0;
    StartResponseEditor(path, true);
}

// A response file chosen again in the file dialog, edited without taking its size and
// time (it is the user's: the watcher never removes it).
void TChildWindow::ReeditResponse()
{
    HideTip();
    std::string path = host_.Config().resProfile;
    if (path.find('*') == std::string::npos) WildcardOf(path);
    std::vector<std::string> selected;
    TMultiOpenDlg dialog(this, path, TMultiOpenDlg::kModeOther, selected, "ﾚｽﾌｧｲﾙ再編集", host_.OpenDialogKey());
    if (platform::RunDialog(dialog, TMultiOpenDlg::kResourceId) != platform::IdOk) return;
    const std::string chosen = !HasWildcard(path) ? path : selected.empty() ? std::string() : selected.front();
    if (chosen.empty()) return;
    host_.SetResponseProfile(chosen);
    responseLine_ = 0;
    if (!ResponseEditor::Instance().Check(this, host_.Config())) return;
    StartResponseEditor(chosen, false);
}

// The editor's window belongs to another program: raised where the display lets one
// program find another's window.
void TChildWindow::EditorToFront()
{
    HideTip();
    EditorArrangement::Instance().RaiseEditor();
}

}  // namespace miruka
