#pragma once
// The article window and the response editor's window one above the other while the
// editor runs (EditorFormALine; EditorUpPosition puts the editor above), and the
// article windows back in their places once it has ended. The editor's window is
// looked for by its process (at most 30 seconds after the start); a display that does
// not let one program find and place another's window leaves the editor where it
// opened. GUI thread only.
#include <QPointer>

#include <sys/types.h>

#include "artwin/text/editor_arrangement.h"
#include "platform/program_windows.h"

namespace miruka {

class TChildWindow;
struct Settings;

class EditorArrangement {
public:
    static EditorArrangement& Instance();

    // Before the editor starts on behalf of `window`: with the editor to go below, the
    // window goes to the upper half of the screen first.
    void BeforeStart(TChildWindow& window, const Settings& settings);
    // The editor's process runs: its window is looked for and placed beside `window`.
    void Started(TChildWindow& window, pid_t pid);
    // The editor did not start, or has ended: the article window that was moved goes
    // back to where it stood (every replaceable window, when the replaceable window
    // started the editor: Enter may have replaced it meanwhile).
    void Restore();

    // The editor's window, 0 while none is known.
    platform::ProgramWindow EditorWindow() const { return editorWindow_; }
    void RaiseEditor() const;
    // The place of a replaceable window opened while the editor stands arranged.
    bool ReplaceablePlace(ScreenRect& place) const;
    // The article window's frame before the arrangement, while one is in force.
    bool SavedArticlePlace(ScreenRect& place) const;

private:
    EditorArrangement() = default;
    void LookForEditor(QPointer<TChildWindow> window, pid_t pid, int generation, int triesLeft);
    void Arrange(TChildWindow& window);

    enum class Launcher { kNone, kOrdinary, kReplaceable };
    bool arrange_ = false;           // EditorFormALine at the start
    bool editorUp_ = false;          // EditorUpPosition at the start
    Launcher launcher_ = Launcher::kNone;
    QPointer<TChildWindow> ordinary_;
    ScreenRect savedArticle_;
    ScreenRect savedEditor_;
    platform::ProgramWindow editorWindow_ = 0;
    int generation_ = 0;
};

}  // namespace miruka
