// Loading log files: a new load or an append of the selected files, the title list
// built after it, a load without articles bringing the previous logs back, the
// recent-file list and its commands.
#include <QCoreApplication>

#include <algorithm>
#include <cstring>

#include "dialogs/multi_open_dlg.h"
#include "platform/help_viewer.h"
#include "platform/modal.h"
#include "store/article_base.h"
#include "store/cp932_text.h"
#include "store/file_facts.h"
#include "store/program_command.h"
#include "titlewin/my_window.h"
#include "titlewin/text/open_messages.h"
#include "titlewin/text/recent_files.h"
#include "titlewin/text/title_list_rules.h"
#include "titlewin/title_list.h"

namespace miruka {

namespace {

using platform::Icon;

const char kCaption[] = "MIRUKA";
const char kDuplicateMarker[] = "99999999";
const int kLoadTopic = 4001;

}  // namespace

bool TMyWindow::RunOpenDialog(const std::string& title, bool append)
{
    (void)append;
    TMultiOpenDlg dialog(this, settings_.inputFile, TMultiOpenDlg::kModeOpen, state_.selectedFiles, title,
                         OpenDialogKey());
    return platform::RunDialog(dialog, TMultiOpenDlg::kResourceId) == platform::IdOk;
}

// Parses the files from file index `firstIndex` on, skipping duplicates. Every file
// that is read takes the next index, so the loaded-file table has no gaps and the
// loaded-file count is the index of the last file read. Files beyond the 500 of the
// table are not read. Returns the number of files read.
int TMyWindow::ParseFiles(const std::vector<std::string>& files, int firstIndex, platform::WaitCursor& wait,
                          const std::string& searchText)
{
    int index = firstIndex;
    int read = 0;
    bool limitShown = false;
    for (const std::string& file : files) {
        if (file == kDuplicateMarker) continue;
        if (index >= kMaxFiles) {
            wait.Restore();
            platform::MessageBox(this, "ﾌｧｲﾙ数が上限を越えましたので\r\n残りのﾌｧｲﾙは読み込みません!", kCaption,
                                 Icon::Warning);
            wait.Resume();
            break;
        }
        const int before = state_.store->Count();
        const bool overflowBefore = state_.store->Overflow();
        // A search over many files keeps the window painted between them.
        if (!searchText.empty() && read > 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The size before the read: bytes a capture appends later are kept by a rewrite.
        const int64_t size = FileSize(file);
        const int ok = state_.store->LoadLog(file, index, before, searchText);
        if (ok == 0 && state_.store->Count() == before) continue;   // unreadable: takes no index
        if (static_cast<int>(state_.loadedFiles.size()) <= index) state_.loadedFiles.resize(static_cast<size_t>(index) + 1);
        state_.loadedFiles[static_cast<size_t>(index)] = file;
        state_.loadedSizes[file] = size;
        state_.loadedFileCount = index;
        ++index;
        ++read;
        if (state_.store->Overflow() && !overflowBefore && !limitShown) {
            limitShown = true;
            wait.Restore();
            platform::MessageBox(this, "ｱｰﾃｨｸﾙ数が上限を越えました!", kCaption, Icon::Warning);
            wait.Resume();
        }
    }
    return read;
}

void TMyWindow::LoadFiles(const std::vector<std::string>& files, bool append)
{
    state_.commentTreeBuilt = false;
    state_.selectedFiles.assign(files.begin(), files.begin() + std::min<size_t>(files.size(), kMaxFiles));
    if (state_.selectedFiles.empty()) return;
    // Names stay valid when the open dialog changes the current directory.
    for (std::string& name : state_.selectedFiles)
        if (!name.empty()) name = AbsolutePath(name);

    CloseAllArticleWindows();
    state_.markCounter = 0;
    append = append && state_.store && !state_.loadedFiles.empty();

    std::vector<std::string> toRead = state_.selectedFiles;
    if (append) {
        for (std::string& name : toRead) {
            const bool loaded = std::any_of(state_.loadedFiles.begin(), state_.loadedFiles.end(),
                                            [&](const std::string& f) { return SameFile(f, name); });
            if (!loaded) continue;
            platform::MessageBox(this, FileNameText(name) + "\r\n\r\nﾌｧｲﾙ選択が重複していますので\r\n追加読み込みしません!", kCaption,
                                 Icon::Warning);
            name = kDuplicateMarker;
        }
    } else {
        if (!state_.loadedFiles.empty()) {
            if (state_.deletionPending) RewritePendingLogs();
            WriteResumeFile();
        }
        state_.store.reset();
        state_.loadedFileCount = 0;
        state_.currentPosition = 0;
        state_.beforeSearchFiles = std::move(state_.loadedFiles);
        state_.loadedFiles.clear();
        state_.store = std::make_unique<ArticleBase>();
    }
    state_.beforeSearchAvailable = true;
    state_.searchResult = false;

    platform::WaitCursor wait(this);
    const int firstIndex = append ? static_cast<int>(state_.loadedFiles.size()) : 0;
    if (!append) ReadResumeFile(toRead);
    if (state_.resumeState != 2) ParseFiles(toRead, firstIndex, wait);

    if (!BuildTitleList(false)) {
        // Nothing to show: the logs loaded before come back.
        state_.loadedFiles.clear();
        if (state_.beforeSearchFiles.empty()) {
            state_.shownCount = 0;
            state_.totalCount = state_.store ? state_.store->Count() : 0;
            return;
        }
        const std::vector<std::string> previous = std::move(state_.beforeSearchFiles);
        state_.beforeSearchFiles.clear();
        state_.store = std::make_unique<ArticleBase>();
        state_.loadedFileCount = 0;
        if (!append) ReadResumeFile(previous);
        if (state_.resumeState != 2) ParseFiles(previous, 0, wait);
        BuildTitleList(false);
        state_.searchResult = false;
    }
    if (!state_.loadedFiles.empty()) SetUpTitleMenu(state_.loadedFiles[static_cast<size_t>(state_.loadedFileCount)]);
    wait.Restore();

    PutRecentOnTop(settings_.recentFiles, FilesWithArticles());
    AddRecentFilesToMenu();
    toolbar_.Flags().AfterLoad(settings_.displayOrder, settings_.columnMode);
    toolbar_.ApplyFlags();
    RepaintStatusLine();
}

// Files in which no article was recognised open in the editor, so that the user sees
// what they hold; without an editor the user is told which files they were.
void TMyWindow::TellNoArticles(const std::vector<std::string>& files)
{
    if (!ProgramNotSet(settings_.resEditor)) {
        StartEditor(files.front(), std::string());
        return;
    }
    std::string names;
    const size_t shown = std::min<size_t>(files.size(), 10);
    for (size_t i = 0; i < shown; ++i) names += FileNameText(files[i]) + "\r\n";
    if (files.size() > shown) names += "...\r\n";
    platform::MessageBox(this, names + "\r\nｱｰﾃｨｸﾙが見つかりませんでした\r\n(ｴﾃﾞｨﾀを設定すると、このﾌｧｲﾙをｴﾃﾞｨﾀで開きます)", kCaption,
                         Icon::Warning);
}

// The loaded files that gave at least one article: only they enter the recent files.
std::vector<std::string> TMyWindow::FilesWithArticles() const
{
    std::vector<bool> has(state_.loadedFiles.size(), false);
    const int total = state_.store ? state_.store->Count() : 0;
    for (int i = 0; i < total; ++i) {
        const Article* a = state_.store->At(i);
        if (a && a->fileIndex >= 0 && a->fileIndex < static_cast<int>(has.size())) has[static_cast<size_t>(a->fileIndex)] = true;
    }
    std::vector<std::string> files;
    for (size_t i = 0; i < has.size(); ++i)
        if (has[i]) files.push_back(state_.loadedFiles[i]);
    return files;
}

bool TMyWindow::BuildTitleList(bool searchMode)
{
    const int total = state_.store ? state_.store->Count() : 0;
    state_.totalCount = total;
    if (total == 0) {
        if (searchMode)
            platform::MessageBox(this, "ｱｰﾃｨｸﾙがない", kCaption, Icon::Warning);
        else if (!state_.loadedFiles.empty())
            TellNoArticles(state_.loadedFiles);
        state_.shownCount = 0;
        titleList_->Clear();
        return false;
    }
    TitleFilters filters;
    filters.noticesShown = settings_.noticeDisplay == 1;
    filters.idSelection = state_.idSelection;
    filters.selectedId = state_.selectedId;
    ApplyTitleFilters(*state_.store, total, filters);
    if (state_.resumeState < 2) {
        if (state_.resumeState == 1 && state_.resumeStore) {
            MergeResumeFile();
            state_.resumeStore.reset();
        }
        Resort(settings_.displayOrder, state_.currentPosition);
    }
    ApplyHandleTable(*state_.store, total, HandleNamesOf(settings_.handleTable));
    FillTitleList(total, state_.currentPosition, false);
    if (state_.resumeState == 1) update();
    state_.resumeState = 0;
    return state_.shownCount > 0;
}

void TMyWindow::LoadNamedFile(const std::string& fileName)
{
    const bool onlyLoaded = !state_.loadedFiles.empty() && SameFile(state_.loadedFiles.front(), fileName);
    if (onlyLoaded && !state_.searchResult && state_.selectedFiles.size() < 2) return;
    Load(false, fileName);
}

bool TMyWindow::CheckRecentFile(const std::string& name)
{
    int i = FindRecent(settings_.recentFiles, name);
    if (i < 0) i = 0;
    if (FileExists(name)) return true;
    platform::MessageBox(this, CouldNotOpenText(name), kCaption, Icon::Warning);
    RemoveRecent(settings_.recentFiles, i);
    if (TitlesShown() && !state_.loadedFiles.empty()) SetUpTitleMenu(state_.loadedFiles.front());
    else UseMenu("MAINMENU");
    AddRecentFilesToMenu();
    return false;
}

void TMyWindow::RecentFileCommand(int n)
{
    if (n < 0 || n >= kRecentFiles) return;
    const std::string name = settings_.recentFiles[static_cast<size_t>(n)];
    if (name.empty() || !CheckRecentFile(name)) return;
    if (TakeContextHelp()) {
        platform::HelpViewer::Instance().ShowTopic(kLoadTopic);
        return;
    }
    LoadNamedFile(name);
}

}  // namespace miruka
