// The response commands of the article window: the macro items (a response file written
// from the macro file, then the response editor on it), the plain response file outside
// macro mode, the whole article to the editor, and the editor to the front.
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
#include "artwin/response_editor.h"
#include "artwin/text/macro_file.h"
#include "platform/modal.h"
#include "store/article_base.h"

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
    editor.SetEndedCallback([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* child = qobject_cast<TChildWindow*>(w)) child->EditorStateChanged();
    });
    if (!editor.Start(this, host_.Config(), file, responseLine_, take && macroCategory_ < 40)) return;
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

// The editor's window belongs to another program; without a window system that lets
// one program raise another's window, the command does nothing.
void TChildWindow::EditorToFront() { HideTip(); }

}  // namespace miruka
