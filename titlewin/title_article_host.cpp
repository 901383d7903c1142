/*
 * Forwards each request of an article window to the title window it refers to, keeping no state of
 * its own. Reads and writes therefore reach the same store, settings and window table that the
 * title window uses, and a setting changed here shows in the next Config call. The reference is
 * stored for the object's whole life, so the title window must outlive it.
 */
#include "titlewin/title_article_host.h"

#include <cstdio>

#include "store/article_base.h"
#include "titlewin/my_window.h"
#include "titlewin/title_list.h"

namespace miruka {

// The title window keeps ownership, and the pointer is null while it has no store.
const ArticleBase* TitleArticleHost::Store() const { return window_.state_.store.get(); }
const Article* TitleArticleHost::ArticleAt(int position) const { return window_.ArticleAt(position); }
int TitleArticleHost::ShownCount() const { return window_.state_.shownCount; }
int TitleArticleHost::CurrentPosition() const { return window_.state_.currentPosition; }
std::string TitleArticleHost::LogFileName(int position) const { return window_.LogFileName(position); }
std::string TitleArticleHost::LogFileNameText(int position) const { return window_.LogFileNameText(position); }
std::string TitleArticleHost::TitleLineAt(int position) const { return window_.TitleLineAt(position); }
void TitleArticleHost::SelectPosition(int position) { window_.SelectPosition(position); }

void TitleArticleHost::MarkRead(int position)
{
    // A position without an article is ignored here, before the unchecked dereference below.
    if (window_.ArticleAt(position) == nullptr) return;
    window_.state_.store->At(position)->readFlag = 1;
    // The read flag is part of the title line, so the rows are painted again.
    window_.titleList_->RepaintRows();
}

void TitleArticleHost::ToggleMarkAt(int position) { window_.ToggleMarkAt(position); }

void TitleArticleHost::SetCommentDestination(int position, const char* number)
{
    if (window_.ArticleAt(position) == nullptr) return;
    Article* a = window_.state_.store->At(position);
    // The number is cut to fit the field and always terminated; the "%s" format keeps a percent
    // sign in it plain text.
    std::snprintf(a->destNumber, sizeof a->destNumber, "%s", number);
}

const Settings& TitleArticleHost::Config() const { return window_.settings_; }
bool TitleArticleHost::ResponseEditorRunning() const { return window_.ResponseEditorRunning(); }
void TitleArticleHost::SetResponseProfile(const std::string& path) { window_.settings_.resProfile = path; }
void TitleArticleHost::TurnMacroModeOff() { window_.settings_.macroMode = false; }
MacroLabels& TitleArticleHost::MacroMenuLabels() { return window_.macroLabels_; }
platform::RegKey* TitleArticleHost::OpenDialogKey() const { return window_.OpenDialogKey(); }
int TitleArticleHost::OpenArticleWindows() const { return window_.state_.articleWindows.OpenCount(); }
void TitleArticleHost::ArticleWindowClosed(int slot) { window_.state_.articleWindows.Release(slot); }

// A replaceable window's place is stored in onlyOneChild and any other's in child, so the two
// kinds do not overwrite each other.
void TitleArticleHost::RememberArticleWindowPlace(bool replaceable, const WindowPlace& place)
{
    (replaceable ? window_.settings_.onlyOneChild : window_.settings_.child) = place;
}

void TitleArticleHost::BringToFront()
{
    // A minimized window is restored first, since raising alone would not open it.
    if (window_.isMinimized()) window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

void TitleArticleHost::SetWriteFile(const std::string& path) { window_.settings_.writeFile = path; }
THandleDlg* TitleArticleHost::OpenHandleRegistration() { return window_.OpenHandleRegistration(); }
void TitleArticleHost::PostTitleCommand(int id) { window_.PostCommand(id); }

}  // namespace miruka
