#pragma once
// What an article window needs from the title window that owns it: the store and its
// shown titles, the log file and title line of an article, the title list's current
// position, marks and read flags (each change repainted where the title window shows
// it), the settings, and the article window table's bookkeeping. The title window
// implements it; an article window knows its title window only through it.
#include <string>

#include "titlewin/settings.h"

namespace miruka {

namespace platform { class RegKey; }

class ArticleBase;
class THandleDlg;
struct Article;
struct MacroLabels;

class ArticleHost {
public:
    virtual ~ArticleHost() = default;

    // The log store; null while no log is loaded.
    virtual const ArticleBase* Store() const = 0;
    // The article at a store position, or null beyond the store.
    virtual const Article* ArticleAt(int position) const = 0;
    // The shown titles are the store positions 0 to ShownCount() - 1.
    virtual int ShownCount() const = 0;
    // The title list's current position.
    virtual int CurrentPosition() const = 0;

    // The article's log as it is opened, and as cp932 text for a caption.
    virtual std::string LogFileName(int position) const = 0;
    virtual std::string LogFileNameText(int position) const = 0;
    // The article's title line as the title list shows it now.
    virtual std::string TitleLineAt(int position) const = 0;

    // Selects the title in the title list; the current position follows.
    virtual void SelectPosition(int position) = 0;
    // Sets the article's read flag and repaints the title list.
    virtual void MarkRead(int position) = 0;
    // Toggles the article's mark as the title window's mark command does (the menu's
    // "remove all marks" state, the mark count of the status line, the title bars of
    // the article windows), without moving the current position.
    virtual void ToggleMarkAt(int position) = 0;
    // Writes `number` as the comment destination number of the article at `position`
    // (the way back from a comment source to the article the user came from).
    virtual void SetCommentDestination(int position, const char* number) = 0;

    virtual const Settings& Config() const = 0;
    // True while the response editor started from an article window runs.
    virtual bool ResponseEditorRunning() const = 0;
    // The response file a macro run wrote becomes the plain response file (ResProfile).
    virtual void SetResponseProfile(const std::string& path) = 0;
    // The macro file cannot be read: macro mode is off until the setting changes.
    virtual void TurnMacroModeOff() = 0;
    // The labels of the macro items in the menus, and the category they were read for.
    virtual MacroLabels& MacroMenuLabels() = 0;
    // The open "MultiOpenDlg" key for the file dialog, or null.
    virtual platform::RegKey* OpenDialogKey() const = 0;

    // The article window table: the open windows, and a window's slot freed when it
    // closes.
    virtual int OpenArticleWindows() const = 0;
    virtual void ArticleWindowClosed(int slot) = 0;
    // Remembers where an article window of its kind stands (settings OnlyOneChild for
    // the replaceable window, Child for the others), for the next window of that kind.
    virtual void RememberArticleWindowPlace(bool replaceable, const WindowPlace& place) = 0;

    // Brings the title window to the top, restoring it when it is minimised.
    virtual void BringToFront() = 0;

    // What the selection actions of the text pane ask for: the file that selected text
    // was last written to (setting WriteFile), the handle registration window (opened
    // unless one is open; null when it cannot be), and a command of the title window
    // run from its event loop (the search).
    virtual void SetWriteFile(const std::string& path) = 0;
    virtual THandleDlg* OpenHandleRegistration() = 0;
    virtual void PostTitleCommand(int id) = 0;

protected:
    ArticleHost() = default;
    ArticleHost(const ArticleHost&) = default;
    ArticleHost& operator=(const ArticleHost&) = default;
};

}  // namespace miruka
