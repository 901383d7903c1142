// Search and narrowing: a new search over the loaded logs or chosen files, a narrowing
// of the shown result with a further text, and the way back to the logs loaded before
// the search.
#include <algorithm>
#include <iterator>
#include <memory>

#include "dialogs/search_str_dlg.h"
#include "platform/desktop.h"
#include "platform/modal.h"
#include "store/article_base.h"
#include "store/file_facts.h"
#include "store/narrow_by_search.h"
#include "store/text_utils.h"
#include "titlewin/my_window.h"
#include "dialogs/text/search_history.h"
#include "titlewin/toolbar.h"

namespace miruka {

namespace {

const char kCaption[] = "MIRUKA";
const char kSearchCaption[] = "ｱｰﾃｨｸﾙ検索";
const int kNarrowButton = 813;   // toolbar buttons of 127 and 128
const int kBackButton = 814;

}  // namespace

// Answers the search commands; false for the others. Narrowing needs a shown search
// result, the way back a search result and the logs loaded before it.
bool TMyWindow::SearchCommand(int id)
{
    struct Entry {
        int id;
        void (*run)(TMyWindow&);
    };
    static const Entry kCommands[] = {
        {CM_NEW_SEARCH, [](TMyWindow& w) { w.NewSearch(); }},
        {CM_NARROW_SEARCH, [](TMyWindow& w) {
             if (w.state_.searchResult && w.TitlesShown()) w.NarrowSearch();
         }},
        {CM_BACK_BEFORE_SEARCH, [](TMyWindow& w) {
             if (w.state_.searchResult && w.state_.beforeSearchAvailable) w.BackBeforeSearch();
         }},
    };
    const Entry* entry = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const Entry& e) { return e.id == id; });
    if (entry == std::end(kCommands)) return false;
    entry->run(*this);
    return true;
}

// The search text as a pattern, or empty (cancelled, nothing typed, or a "[" class
// left open).
std::string TMyWindow::AskSearchText(const std::string& prompt)
{
    std::string text;
    TSearchStrDlg dialog(this, kSearchCaption, prompt, text, state_.searchCurrentFiles);
    if (platform::RunDialog(dialog, TSearchStrDlg::kResourceId) != platform::IdOk || text.empty()) return std::string();
    if (KanaPattern(text) == 0) {
        platform::Beep();
        platform::MessageBox(this, "[ ]が閉じていません！", kCaption, platform::Icon::Error);
        return std::string();
    }
    return text;
}

void TMyWindow::NewSearch()
{
    const std::string pattern = AskSearchText("検索文字列入力");
    if (pattern.empty()) return;
    state_.lastSearchText = pattern;

    std::vector<std::string> files;
    if (state_.searchCurrentFiles) {
        for (const std::string& f : state_.loadedFiles) {
            if (f.empty() || static_cast<int>(files.size()) >= kMaxFiles) break;
            files.push_back(f);
        }
        state_.selectedFiles = files;
    } else {
        if (settings_.inputFile.find('*') == std::string::npos) WildcardOf(settings_.inputFile);
        if (!RunOpenDialog("検索ファイルを指定して下さい。", false)) return;
        files = state_.selectedFiles;
        if (files.empty() || files.front().empty()) return;
    }

    CloseAllArticleWindows();
    RewritePendingLogs();
    if (!state_.searchResult) WriteResumeFile();
    const bool leavingSearchResult = state_.searchResult;
    state_.commentTreeBuilt = false;
    state_.loadedFileCount = 0;
    state_.markCounter = 0;
    if (files.empty()) return;   // the loaded logs were asked for and none is loaded
    for (std::string& f : files) f = AbsolutePath(f);

    state_.beforeSearchFiles = std::move(state_.loadedFiles);
    state_.loadedFiles.clear();
    state_.store = std::make_unique<ArticleBase>();
    state_.currentPosition = 0;
    // Deletions of a search result are never written; they end with it.
    if (leavingSearchResult) state_.deletionPending = false;
    platform::WaitCursor wait(this);
    ParseFiles(files, 0, wait, pattern);
    state_.searchResult = BuildTitleList(true);
    if (!state_.searchResult) {
        state_.loadedFiles.clear();
        state_.loadedFileCount = 0;
        if (state_.beforeSearchFiles.empty()) {
            state_.totalCount = 0;
            RepaintStatusLine();
            return;   // nothing was loaded before: the window stays empty
        }
        ReloadBeforeSearchLogs(wait);
    }
    SetUpAfterSearch();
}

void TMyWindow::NarrowSearch()
{
    const std::string pattern = AskSearchText("再検索文字列入力");
    if (pattern.empty() || SameTextIgnoringCase(pattern, state_.lastSearchText)) return;
    platform::WaitCursor wait(this);
    NarrowShownArticles(*state_.store, state_.totalCount, pattern.c_str(), state_.loadedFiles);
    // The filters of a load are not applied again: the ID selection would bring back
    // the articles the narrowing has just filtered out.
    Resort(settings_.displayOrder, state_.currentPosition);
    FillTitleList(state_.totalCount, state_.currentPosition, false);
    SetUpAfterSearch();
}

void TMyWindow::BackBeforeSearch()
{
    CloseAllArticleWindows();
    state_.markCounter = 0;
    state_.commentTreeBuilt = false;
    if (state_.beforeSearchFiles.empty()) return;
    platform::WaitCursor wait(this);
    state_.loadedFiles.clear();
    state_.loadedFileCount = 0;
    state_.deletionPending = false;   // the search result's deletions end with it
    ReloadBeforeSearchLogs(wait);
    SetUpAfterSearch();
}

// The logs of the before-search table are loaded again as they are.
void TMyWindow::ReloadBeforeSearchLogs(platform::WaitCursor& wait)
{
    const std::vector<std::string> previous = std::move(state_.beforeSearchFiles);
    state_.beforeSearchFiles.clear();
    state_.store = std::make_unique<ArticleBase>();
    state_.loadedFileCount = 0;
    state_.currentPosition = 0;
    ReadResumeFile(previous);
    if (state_.resumeState != 2) ParseFiles(previous, 0, wait);
    BuildTitleList(false);
    state_.searchResult = false;
}

void TMyWindow::SetUpAfterSearch()
{
    if (!state_.loadedFiles.empty())
        SetUpTitleMenu(state_.loadedFiles[static_cast<size_t>(state_.loadedFileCount)]);
    AddRecentFilesToMenu();
    toolbar_.Flags().AfterLoad(settings_.displayOrder, settings_.columnMode);
    toolbar_.Flags().Set(kNarrowButton, state_.searchResult);
    toolbar_.Flags().Set(kBackButton, state_.searchResult && state_.beforeSearchAvailable);
    toolbar_.ApplyFlags();
    RepaintStatusLine();
}

}  // namespace miruka
