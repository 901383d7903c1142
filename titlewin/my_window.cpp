#include "titlewin/my_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "artwin/child_window.h"
#include "dialogs/version_dialog.h"
#include "platform/desktop.h"
#include "platform/help_viewer.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "platform/resources.h"
#include "store/article_base.h"
#include "store/cp932_text.h"
#include "store/file_facts.h"
#include "store/marks.h"
#include "store/store_messages.h"
#include "titlewin/context_help.h"
#include "titlewin/key_list_page.h"
#include "titlewin/status_push_bar.h"
#include "titlewin/text/open_messages.h"
#include "titlewin/text/recent_files.h"
#include "titlewin/text/title_window_layout.h"
#include "titlewin/title_list.h"
#include "artwin/response_editor.h"
#include "titlewin/toolbar.h"

namespace miruka {

using platform::Buttons;
using platform::Icon;

const char kAppName[] = "MIRUKA for Windows'32 Ver2.3";

namespace {

const char kCaption[] = "MIRUKA";
const char kOpenDialogKey[] = "Software\\TORI\\MIRUKA\\MultiOpenDlg";
const int kContentsTopic = 1000;
const int kShiftF1Topic = 33000;

}  // namespace

ProgramGlobals& Globals()
{
    static ProgramGlobals globals;
    return globals;
}

std::string JoinCommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

TMyWindow::TMyWindow(std::string commandLine, std::vector<std::string> arguments)
    : Frame(kAppName, "MK4WIN"), commandLine_(std::move(commandLine)), arguments_(std::move(arguments))
{
    // Creating the window: state cleared (TitleState's initial values), the column
    // switches at 1 before the settings are read (SetDefaults), then the settings.
    ReadSettings(settings_, SettingsEnvironment::Current());
    UseMenu("MAINMENU");
    WindowPlace place = settings_.main;
    FitToScreens(place, platform::ScreenAreas());
    move(place.x, place.y);
    resize(place.width, place.height);

    CreateToolBar();
    titleList_ = CreateTitleList();

    statusLine_.Create(Client(), [this](int x) { StatusLineClicked(x); });
    setFocusProxy(titleList_);

    UseKeyTable(99);
    QString icon = QString::fromStdString(platform::ResourcePath("icons/500.png"));
    setWindowIcon(QIcon(icon));

    // The store's own messages (a log that cannot be read) become message boxes of this
    // window, shown with the arrow cursor and without the mouse capture of a load.
    SetMessageSink([this](const std::string& text, const std::string& caption) {
        QWidget* grabber = QWidget::mouseGrabber();
        if (grabber) grabber->releaseMouse();
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        platform::MessageBox(this, text, FileNameText(caption));
        QApplication::restoreOverrideCursor();
        if (grabber) grabber->grabMouse();
    });

    // The key list help page is made from the keyboard table and the menus.
    platform::HelpViewer::Instance().SetPageMaker(kKeyListTopic, KeyListPage);

    SetUp();
    RepaintStatusLine();
}

TMyWindow::~TMyWindow()
{
    // The article windows are top-level windows of their own that reach the store
    // through this window: they go first.
    state_.articleWindows.DeleteAll();
    SetMessageSink(nullptr);
}

void TMyWindow::Activated()
{
    titleList_->setFocus();
    RepaintStatusLine();
}

void TMyWindow::SetUp()
{
    MenuBar().SetPopupHandler([this] { SettingsMenuState(); });
    AcceptDroppedFiles(true);
    openDialogKey_ = platform::Registry::Instance().CreateKey(kOpenDialogKey);
    if (!openDialogKey_) {
        platform::MessageBox(this, "Software\\TORI\\MIRUKA\\MultiOpenDlgﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした", "");
        return;
    }
    if (settings_.toolBar == 0)
        toolbar_.Bar()->hide();
    ApplyTitleListLook();
    AddRecentFilesToMenu();
    setUpDone_ = true;
}

int TMyWindow::LineHeight() const
{
    // Without a stored title font the list draws in the fixed-pitch system font, whose
    // line may be taller than the frame's own font: the rows take the list font's height
    // so that a line never reaches into the next row.
    const int fixed = platform::LineHeight(platform::FixedSystemFont());
    const int h = settings_.titleFontStored ? std::abs(settings_.titleFont.lfHeight) : fixed;
    return h > 0 ? h : fixed;
}

void TMyWindow::SizeChanged(int, int)
{
    // The sizes of now: a resize event queued before the frame was shortened is stale.
    Layout(ClientWidth(), ClientHeight());
}

void TMyWindow::Layout(int width, int height)
{
    const TitleWindowLayout l = LayOutTitleWindow(height, LineHeight(), settings_.toolBar == 1 ? kToolBarHeight : 0);
    titleList_->setGeometry(0, l.listTop, width, l.listHeight);
    state_.linesPerPage = l.linesPerPage;
    statusLine_.Bar()->setGeometry(0, l.statusTop, width, l.statusHeight);
    RepaintStatusLine();
    toolbar_.Bar()->setGeometry(0, 0, width, l.toolbarHeight);

    // Shorten the frame so that no partial title line is left; the next size message
    // lays the window out again. Only a window that is on screen in its ordinary state
    // is shortened and remembered for `Main`: the sizes before it is shown are passing.
    const bool placed = isVisible() && !isMaximized() && !isFullScreen() && !isMinimized();
    if (placed && l.surplus > 0)
        resize(this->width(), this->height() - l.surplus);
    else if (placed)
        settings_.main = WindowPlace{x(), y(), this->width(), this->height()};

    if (firstSize_) {
        firstSize_ = false;
        if (!commandLine_.empty())
            QTimer::singleShot(0, this, [this] { UseCommandLine(); });
    }
}

void TMyWindow::Moved(int x, int y)
{
    settings_.main.x = x;
    settings_.main.y = y;
}

void TMyWindow::UseCommandLine()
{
    const std::string line = commandLine_;
    settings_.inputFile = line;
    commandLine_.clear();
    if (FileExists(line)) {
        Load(false, line);
        return;
    }
    if (DirectoryExists(line)) {
        // A directory: the open dialog lists it.
        settings_.inputFile = AbsolutePath(line);
        if (settings_.inputFile.back() != '/') settings_.inputFile += '/';
        settings_.inputFile += "*.*";
        Load(false, std::string());
        return;
    }
    if (HasWildcard(line)) {
        Load(false, std::string());
        return;
    }
    // The arguments one by one, as a shell passes an expanded pattern or a file
    // manager several files: the files there are load together, each one that is not
    // is named. When none is there, the line was one name that does not exist.
    std::vector<std::string> found, missing;
    for (const std::string& a : arguments_) {
        if (FileExists(a)) {
            if (static_cast<int>(found.size()) < kMaxFiles) found.push_back(AbsolutePath(a));
        } else {
            missing.push_back(a);
        }
    }
    if (found.empty()) missing = {line};
    for (const std::string& name : missing)
        platform::MessageBox(this, CouldNotOpenText(name), kCaption, Icon::Error);
    if (found.empty()) {
        settings_.inputFile = Globals().programDirectory + "*.*";
        Load(false, std::string());
        return;
    }
    state_.selectedFiles = found;
    settings_.inputFile = found.front();
    state_.dropLoad = true;
    Load(false, std::string());
}

void TMyWindow::FilesDropped(const std::vector<std::string>& files, bool ctrlHeld)
{
    state_.selectedCountBeforeDrop = static_cast<int>(state_.selectedFiles.size());
    std::vector<std::string> absolute;
    for (const std::string& f : files) {
        if (static_cast<int>(absolute.size()) == kMaxFiles)
            break;      // the table holds 500 names; the rest of a larger drop is left out
        absolute.push_back(AbsolutePath(f));
    }
    QueueDroppedFiles(absolute);
    if (state_.dropLoad)
        Command(ctrlHeld ? CM_APPEND_LOAD : CM_NEW_LOAD);
    state_.dropSeen = true;
}

void TMyWindow::QueueDroppedFiles(const std::vector<std::string>& files)
{
    state_.selectedFiles.assign(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(files.size(), kMaxFiles)));
    if (!state_.selectedFiles.empty())
        state_.dropLoad = true;
}

bool TMyWindow::ContextHelpCheck(int id)
{
    if (!ContextHelpMode())
        return false;
    int topic = HelpTopicOf(id);
    if (topic == 0)
        return false;
    TakeContextHelp();
    platform::HelpViewer::Instance().ShowTopic(topic);
    return true;
}

void TMyWindow::Command(int id)
{
    if (ContextHelpCheck(id))
        return;
    toolbar_.HideTipBefore(id);
    if (id >= CM_RECENT_FILE_FIRST && id < CM_RECENT_FILE_FIRST + kRecentMenuItems) {
        RecentFileCommand(id - CM_RECENT_FILE_FIRST);
        return;
    }
    if (TitleCommand(id))
        return;
    if (FileCommand(id))
        return;
    if (IshCommand(id))
        return;
    if (ProgramCommand(id))
        return;
    if (SearchCommand(id))
        return;
    if (ReportCommand(id) || LogCutCommand(id))
        return;
    if (SettingCommand(id))
        return;
    struct Entry {
        int id;
        void (*run)(TMyWindow&);
    };
    static const Entry kCommands[] = {
        {CM_NEW_LOAD, [](TMyWindow& w) { w.Load(false, std::string()); }},
        // An append needs shown titles; a drop on the empty window may start one.
        {CM_APPEND_LOAD, [](TMyWindow& w) { if (w.TitlesShown() || w.state_.dropLoad) w.Load(true, std::string()); }},
        {CM_OPEN_REPLACEABLE, [](TMyWindow& w) { w.OpenSelectedArticle(false); }},
        {CM_OPEN_NEW_WINDOW, [](TMyWindow& w) { w.OpenSelectedArticle(true); }},
        {CM_HELP_CONTENTS, [](TMyWindow&) { platform::HelpViewer::Instance().ShowTopic(kContentsTopic); }},
        {CM_HELP_SHIFT_F1, [](TMyWindow&) { platform::HelpViewer::Instance().ShowTopic(kShiftF1Topic); }},
        {CM_HELP_KEYWORD, [](TMyWindow&) { platform::HelpViewer::Instance().KeywordSearch(""); }},
        {CM_HELP_ON_HELP, [](TMyWindow&) { platform::HelpViewer::Instance().HelpOnHelp(); }},
        {CM_VERSION, [](TMyWindow& w) { w.ShowVersion(); }},
        {CM_EXIT, [](TMyWindow& w) { w.close(); }},
    };
    for (const Entry& e : kCommands) {
        if (e.id == id) {
            e.run(*this);
            return;
        }
    }
    // The commands of the other parts of the title window.
}

void TMyWindow::ShowVersion()
{
    TVersionDlg dialog(this);
    platform::RunDialog(dialog, TVersionDlg::kResourceId);
}

void TMyWindow::Load(bool append, const std::string& fileName)
{
    std::vector<std::string> files;
    if (state_.dropLoad) {
        state_.dropLoad = false;
        files = state_.selectedFiles;
    } else if (!fileName.empty()) {
        settings_.inputFile = fileName;
        files = {fileName};
    } else {
        if (settings_.inputFile.find('*') == std::string::npos)
            WildcardOf(settings_.inputFile);
        std::string title = std::string(append ? "【追 加】 " : "【新 規】 ") + "ﾌｧｲﾙ選択（複数選択可）   ";
        if (state_.dropSeen && state_.selectedCountBeforeDrop < static_cast<int>(state_.selectedFiles.size()))
            state_.selectedFiles.resize(static_cast<size_t>(state_.selectedCountBeforeDrop));
        if (!RunOpenDialog(title, append))
            return;
        state_.dropSeen = false;
        if (!HasWildcard(settings_.inputFile)) {
            if (!FileExists(settings_.inputFile)) {
                platform::MessageBox(this, CouldNotOpenText(settings_.inputFile), kCaption, Icon::Error);
                return;
            }
            files = {settings_.inputFile};
        } else {
            files = state_.selectedFiles;
        }
        if (files.empty() || files.front().empty())
            return;
    }
    LoadFiles(files, append);
    if (!fileName.empty())
        state_.selectedFiles.clear();
}


// ---- what an article window asks of its title window -------------------------

const Article* TMyWindow::ArticleAt(int position) const
{
    if (!state_.store || position < 0 || position >= state_.store->Count()) return nullptr;
    return state_.store->At(position);
}

std::string TMyWindow::LogFileName(int position) const
{
    const Article* a = ArticleAt(position);
    if (a == nullptr || a->fileIndex < 0 || a->fileIndex >= static_cast<int>(state_.loadedFiles.size()))
        return std::string();
    return state_.loadedFiles[static_cast<size_t>(a->fileIndex)];
}

std::string TMyWindow::LogFileNameText(int position) const { return FileNameText(LogFileName(position)); }

std::string TMyWindow::TitleLineAt(int position) const
{
    const Article* a = ArticleAt(position);
    return a != nullptr ? TitleLineOf(*a) : std::string();
}

void TMyWindow::SelectPosition(int position)
{
    state_.currentPosition = position;
    titleList_->SelectRow(position);
}

void TMyWindow::ToggleMarkAt(int position)
{
    if (ArticleAt(position) == nullptr) return;
    ToggleMark(*state_.store, position, state_.markCounter);
    MenuBar().Enable(CM_UNMARK_ALL, state_.markCounter != 0);
    RepaintMarkCount();
    RefreshArticleWindows();
}

// ---- article windows --------------------------------------------------------

QWidget* TMyWindow::CreateArticleWindow(const std::string& caption, bool replaceable, int slot,
                                        const std::string& titleLine)
{
    return new TChildWindow(caption, articleHost_, replaceable, slot, titleLine);
}

bool TMyWindow::OpenArticleWindow(int position, bool replaceable)
{
    if (state_.shownCount == 0 || !state_.store)
        return false;
    if (state_.articleWindows.Full()) {
        platform::MessageBox(this, "ｱｰﾃｨｸﾙ画面を１つ削除下さい", kCaption, Icon::Warning);
        return false;
    }
    const int slot = state_.articleWindows.FreeSlot();
    if (slot < 0)
        return false;
    const Article* a = state_.store->At(position);
    if (!a)
        return false;
    char caption[512];
    std::snprintf(caption, sizeof caption, "%s%s   【 %d/%d 】", replaceable ? "★ " : "", LogFileNameText(position).c_str(),
                  position + 1, state_.shownCount);
    std::string titleLine = TitleLineOf(*a);
    QWidget* window = CreateArticleWindow(caption, replaceable, slot, titleLine);
    if (!window) {
        platform::MessageBox(this, "Failed to create child window", kCaption, Icon::Error);
        return false;
    }
    state_.articleWindows.Put(slot, window, replaceable, position, a->serial, titleLine);
    window->show();
    window->setFocus();
    return true;
}

void TMyWindow::OpenSelectedArticle(bool newWindow)
{
    if (newWindow) {
        OpenArticleWindow(state_.currentPosition, false);
        return;
    }
    const int old = state_.articleWindows.ReplaceableSlot();
    if (OpenArticleWindow(state_.currentPosition, true) && old >= 0) {
        if (QWidget* w = state_.articleWindows.Release(old))
            w->close();
    }
}

void TMyWindow::CloseAllArticleWindows() { state_.articleWindows.CloseAll(); }

void TMyWindow::CloseLoadedLogs()
{
    titleList_->Clear();
    if (state_.deletionPending)
        RewritePendingLogs();
    WriteResumeFile();
    SaveSettings(settings_);
    CloseAllArticleWindows();
    state_.store.reset();
    state_.loadedFiles.clear();
    if (state_.shownCount > 0) {
        UseMenu("MAINMENU");
        state_.totalCount = state_.shownCount = 0;
        SetCaption(kAppName);
    }
    LogsClosed();
    RepaintStatusLine();
}

// ---- closing ----------------------------------------------------------------

void TMyWindow::Closing()
{
    if (state_.responseEditor > 0)
        platform::CloseProgram(state_.responseEditor);
    platform::HelpViewer::Instance().Quit();
    if (state_.deletionPending)
        RewritePendingLogs();
    WriteResumeFile();
    SaveSettings(settings_);
    CloseAllArticleWindows();
    AcceptDroppedFiles(false);
    openDialogKey_.reset();
}

}  // namespace miruka

namespace miruka {

bool TMyWindow::ResponseEditorRunning() const { return ResponseEditor::Instance().Running(); }

}  // namespace miruka
