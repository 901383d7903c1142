#pragma once
// TMyWindow: the title window. It owns the log store, the title list (control 501),
// the toolbar, the status line and up to 19 article windows, keeps the program's file
// tables and the settings, and is the command entry of every menu item, key of
// keyboard table 99 and toolbar button.
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "artwin/article_host.h"
#include "artwin/text/macro_file.h"
#include "platform/frame.h"
#include "platform/registry.h"
#include "store/resume_header.h"
#include "titlewin/settings.h"
#include "titlewin/title_article_host.h"
#include "titlewin/title_state.h"
#include "titlewin/title_status_line.h"
#include "titlewin/title_toolbar.h"
#include "titlewin/text/title_line.h"
#include "titlewin/text/toolbar_layout.h"

class QListWidget;

namespace miruka {

class ArticleBase;
class THandleDlg;
class TStatusPushBar;
class TTitleList;
class TTitleToolBar;
class ToolbarTips;
struct Article;

extern const char kAppName[];          // "MIRUKA for Windows'32 Ver2.3"

constexpr int kCommandLineBytes = 144;
constexpr int kToolBarHeight = 38;

// The order commands by display order 0 to 6, the column commands by column mode 0 to 4.
extern const int kOrderCommands[7];
extern const int kColumnCommands[5];

// The globals of the program.
struct ProgramGlobals {
    std::string programDirectory;   // P, ends with "/"
};
ProgramGlobals& Globals();

// Joins the arguments with one blank each (a path with blanks split by the caller's
// shell comes together again). The line is kept whole, however long.
std::string JoinCommandLine(int argc, char** argv);

class TMyWindow : public platform::Frame {
    Q_OBJECT
public:
    // `commandLine` is the joined argument line; `arguments` the arguments one by one,
    // used when the line names no file but every argument does (a shell-expanded pattern).
    explicit TMyWindow(std::string commandLine = std::string(), std::vector<std::string> arguments = {});
    ~TMyWindow() override;

    void Command(int id) override;

    const TitleState& State() const { return state_; }
    Settings& Config() { return settings_; }
    const Settings& Config() const { return settings_; }
    TTitleList* TitleList() const { return titleList_; }
    TStatusPushBar* StatusLine() const { return statusLine_.Bar(); }
    TitleToolbar& Toolbar() { return toolbar_; }
    platform::RegKey* OpenDialogKey() const { return openDialogKey_.get(); }

    // No log loaded exactly when the menu has at most 4 top-level items.
    bool NoLogMenu() { return MenuBar().TopLevelCount() <= 4; }
    int LineHeight() const;

    // Loads the files as a new load or an append. The selected-file table receives
    // them and each is read into the store; the status line shows the count.
    virtual void LoadFiles(const std::vector<std::string>& files, bool append);
    // The load of the new-load and append commands: the dropped files, or the open dialog.
    void Load(bool append, const std::string& fileName);

    // What the article windows ask of their title window.
    ArticleHost& Host() { return articleHost_; }
    // The article at a store position, or null beyond the store.
    const Article* ArticleAt(int position) const;
    int CurrentPosition() const { return state_.currentPosition; }
    // The article's log as it is opened, and as cp932 text for a caption.
    std::string LogFileName(int position) const;
    std::string LogFileNameText(int position) const;
    std::string TitleLineAt(int position) const;
    // Selects the title in the title list; the current position follows.
    void SelectPosition(int position);
    // Toggles the article's mark as the mark command does, without moving.
    void ToggleMarkAt(int position);
    // True while the response editor started from an article window runs.
    virtual bool ResponseEditorRunning() const;
    int OpenArticleWindows() const { return state_.articleWindows.OpenCount(); }

    // The next load takes these files as dropped files (at most 500 are kept).
    void QueueDroppedFiles(const std::vector<std::string>& files);
    // Logs with deleted articles are rewritten before the store is given up.
    void SetDeletionPending(bool pending) { state_.deletionPending = pending; }
    // The page of the jumps; the layout sets it from the title list's height.
    void SetLinesPerPage(int lines) { state_.linesPerPage = lines; }

    // Article windows.
    bool OpenArticleWindow(int position, bool replaceable);
    void OpenSelectedArticle(bool newWindow);    // Enter, Ctrl+Enter
    void CloseAllArticleWindows();
    // Ends the loaded logs before an outside program may change them.
    void CloseLoadedLogs();
    // Starts the editor (ResEditor) on `fileName` with the line parameter (may be
    // empty), without a shell; a failed start beeps and shows the command line with
    // the caption "Failed to open Editor" (program_commands.cpp).
    virtual void StartEditor(const std::string& fileName, const std::string& parameters);

    void RepaintStatusLine() { statusLine_.Repaint(); }

    // ---- loading, the title list and its commands (load_commands.cpp,
    // title_view.cpp, title_commands.cpp) ----
    // The title line of an article as the list shows it now.
    std::string TitleLineOf(const Article& a) const;
    TitleLineSettings LineSettings() const;
    // Fills the title list with the shown articles among the first `count`.
    void FillTitleList(int count, int position, bool quiet);
    // The menu, checks and caption for loaded logs.
    void SetUpTitleMenu(const std::string& fileName);
    // "&n: name" items for the recent files at the end of the first pop-up.
    void AddRecentFilesToMenu();
    void RefreshArticleWindows();
    void RepaintMarkCount() { statusLine_.RepaintMarkCount(); }
    void StatusLineClicked(int x);
    // Loads `fileName` as the only file unless it is already the only loaded log.
    void LoadNamedFile(const std::string& fileName);
    // The recent-file commands: entry n of the list.
    void RecentFileCommand(int n);
    // After a load or a search: filters, sort, handle colours and the fill; false when
    // no title is shown (with no article at all: the editor on the first file, or in
    // search mode the message).
    bool BuildTitleList(bool searchMode);
    // A load in which no article was recognised: the editor on the first file, or a
    // message naming the files when no editor is set.
    void TellNoArticles(const std::vector<std::string>& files);
    std::vector<std::string> FilesWithArticles() const;
    bool TitlesShown() const;

    // ---- article file operations (file_commands.cpp) ----
    // What the output chooser writes.
    enum ReportKind : int { kReportExtract = 0, kReportTitleList = 1, kReportRamRanking = 2 };
    // Output chooser: the file dialog started from `pathSetting`, the refused names, the
    // free space and the loaded logs checked; then the extract writer (report kind 0),
    // or the title list (1) or RAM ranking (2) report. The chosen file goes back into
    // `pathSetting`. False when nothing was written.
    bool ChooseOutputAndWrite(std::string& pathSetting, bool withoutIsh, bool move, int reportKind);
    // The extract writer into `output`, with its messages; true on success.
    bool ExtractTo(const std::string& output, bool withoutIsh, bool move);
    // Marks the marked articles deleted (after a question); `count` is not 0 after a
    // log cut of `count` articles into the group `name`.
    void DeleteMarked(const std::string& name, int count);
    // ---- the settings menu (setting_commands.cpp) ----
    // The handle registration window, opened unless one is open (also for the article
    // window's ID and handle actions); null when it cannot be opened.
    THandleDlg* OpenHandleRegistration();
    THandleDlg* HandleRegistration() const;

    // The first size message uses the command line; tests wait for it with this.
    bool CommandLineUsed() const { return commandLine_.empty(); }

protected:
    void SizeChanged(int width, int height) override;
    void Moved(int x, int y) override;
    void FilesDropped(const std::vector<std::string>& files, bool ctrlHeld) override;
    void Closing() override;
    void Activated() override;
    void TimerFired(int id) override;

    // Rewrites the logs without their deleted articles when a deletion is pending and no
    // search result is shown (file_commands.cpp). Called before a new load, a search,
    // the editor start and the registered-software start, and at exit.
    virtual void RewritePendingLogs();
    // The title list report or the RAM ranking appended to `path`, with its message
    // when it cannot be written (report_commands.cpp).
    virtual bool WriteReport(int reportKind, const std::string& path);
    // The resume file of the only loaded log, written when it is closed; nothing while
    // a deletion is pending, a search result is shown or several logs are loaded
    // (resume_commands.cpp).
    virtual void WriteResumeFile();
    // Runs the open dialog (resource 600) on InputFile and the selected-file table;
    // false on cancel.
    virtual bool RunOpenDialog(const std::string& title, bool append);
    // Creates an article window; null when it cannot be created.
    virtual QWidget* CreateArticleWindow(const std::string& caption, bool replaceable, int slot,
                                         const std::string& titleLine);

    // Before `files` are parsed: when they are one log, its time and size are kept and
    // its resume file read; resumeState becomes 0 (parse), 1 (parse, then merge) or 2
    // (the store was filled, no parsing).
    void ReadResumeFile(const std::vector<std::string>& files);
    // After the parse of resume state 1: the old read flags and marks come back.
    void MergeResumeFile();
    // The time and size of the only loaded log when it was opened (zero when unknown).
    ResumeView LoadedLogStamp() const;

    // Opens the command's help topic when the context-help mode is on.
    bool ContextHelpCheck(int id);

private:
    void SetUp();
    void Layout(int width, int height);
    void UseCommandLine();
    void ShowVersion();

    TTitleList* CreateTitleList();
    void CreateToolBar();
    void ApplyTitleListLook();
    void LogsClosed();
    // Parses the files into the store from file index `firstIndex` on, keeping only the
    // articles holding `searchText` when it is not empty.
    int ParseFiles(const std::vector<std::string>& files, int firstIndex, platform::WaitCursor& wait,
                   const std::string& searchText = std::string());
    bool CheckRecentFile(const std::string& name);
    bool TitleCommand(int id);
    bool SettingCommand(int id);
    void SettingsMenuState();
    void ToggleEditorArrange();
    void ToggleEditorUp();
    void ToggleBakFile();
    void ChooseResProfile();
    void ChooseMacroFile();
    void EditMacroFile();
    void EditExcludedIds();
    void EditQuoteMark();
    void ChooseTitleFont();
    void ChooseArticleFont();
    void ChooseSettingColor(int id);
    void ToggleToolBar();
    void ChooseUserColumns();
    void ChooseHiddenButtons();
    void EditPageMark();
    void HandleRegistrationClosed();
    // The handle table onto the loaded articles again, and the titles repainted.
    void ReapplyHandles();
    void RepaintTitles();
    void ApplySettingsToArticleWindows();
    bool FileCommand(int id);
    bool IshCommand(int id);
    bool ProgramCommand(int id);
    // False, with the message that asks for the setting, while ResEditor is not set.
    bool EditorSetOrSay();
    void EditorStart();
    void SoftStart();
    std::string ChooseProgramFile(const std::string& setting, const std::string& title);
    void SetEditor();
    void ChooseProgramSetting(std::string& setting, const std::string& title);
    void SetEditPara();
    void EditDirectorySetting(std::string& setting, const std::string& caption, const std::string& prompt);
    void IshRestore();
    void Extract(bool withoutIsh);
    void MoveMarked();
    void DeleteMarkedArticles();
    bool SearchCommand(int id);
    std::string AskSearchText(const std::string& prompt);
    void NewSearch();
    void NarrowSearch();
    void BackBeforeSearch();
    void ReloadBeforeSearchLogs(platform::WaitCursor& wait);
    void SetUpAfterSearch();
    // The reports (report_commands.cpp), the log cut and its settings (log_cut_commands.cpp).
    bool ReportCommand(int id);
    bool LogCutCommand(int id);
    void LogCut();
    void ChooseLogCutFile();
    void EditLogCutFile();
    void ToggleLogCutQuestion();
    void ToggleLogCutDelete();
    void MarkCurrentWhenNoMark(bool quiet);
    void UndoDeletions();
    void DeleteDuplicates();
    void MarkMarkedRead();
    void DeleteFiles();
    void Resort(int order, int position);
    void Refill();
    void ChooseDisplayOrder(int order);
    void CommentTreeAtLast();
    void ChooseColumnMode(int mode);
    void MarkAndMove();
    void MarkAll();
    void MarkThread();
    void UnmarkAll();
    void SwitchIdSelection();
    void SwitchNotices();
    void JumpTo(int position);
    void JumpBy(int (*query)(const ArticleBase& store, int position, int shownCount));
    void BackToPrevious();
    void PageUp();
    void PageDown();

    TitleState state_;
    Settings settings_;
    std::string commandLine_;
    std::vector<std::string> arguments_;
    bool firstSize_ = true;
    TTitleList* titleList_ = nullptr;
    TitleStatusLine statusLine_{state_, settings_};
    std::unique_ptr<platform::RegKey> openDialogKey_;
    bool setUpDone_ = false;
    TitleToolbar toolbar_;
    QPointer<THandleDlg> handleDlg_;
    MacroLabels macroLabels_;   // the article windows' macro menu labels
    TitleArticleHost articleHost_{*this};

    friend class TitleArticleHost;
};

}  // namespace miruka
