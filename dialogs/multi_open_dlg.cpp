/*
 * Lets the user walk directories, list files by pattern and mark several of them, and returns a
 * path and the marked files through the caller's references. The current directory is shared
 * state: ListDirectories changes it, and the other steps read it back. Enter, double clicks, picks
 * from the drop-down lists and the OK button meet in Confirm, where the focus flags decide between
 * changing directory, listing again and accepting. ListFiles combines the pattern, `listingDir_`
 * and the sort buttons into the file list. Accepting fills the caller's strings, saves the
 * histories and closes.
 */
#include "dialogs/multi_open_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <strings.h>

#include <cstdio>

#include "platform/desktop.h"
#include "platform/gdi.h"
#include "platform/help_viewer.h"
#include "platform/modal.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "store/file_facts.h"
#include "store/text_utils.h"
#include "ui_multi_open_dlg.h"

namespace miruka {

namespace {

constexpr int kHelpTopic = 4003;
constexpr int kPatternBytes = 255;
constexpr int kHistoryValueBytes = 256;

std::string Cp932(const QString& text)
{
    std::string out;
    platform::FromScreen(text, out);
    return out;
}

// Text for the screen that keeps the file system's bytes with it.
QByteArray Bytes(const std::string& bytes) { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); }
std::string BytesOf(const QVariant& data) { return data.toByteArray().toStdString(); }

// The number has at least two digits: base "DirHistory", suffix "A" and 3 give "DirHistoryA03". A
// result longer than 63 characters is cut.
std::string NumberedName(const char* base, const std::string& suffix, int n)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%s%02d", base, suffix.c_str(), n);
    return name;
}

}  // namespace

// One list serves every instance and outlives each dialog, so Reselect in a later dialog can mark
// the rows that Confirm stored in an earlier one.
std::vector<int>& TMultiOpenDlg::SelectionPositions()
{
    static std::vector<int> positions;
    return positions;
}

TMultiOpenDlg::TMultiOpenDlg(QWidget* parent, std::string& path, int mode, std::vector<std::string>& selected,
                             const std::string& title, platform::RegKey* key)
    : QDialog(parent), path_(path), mode_(mode), selected_(selected), key_(key)
{
    setObjectName(QStringLiteral("TMultiOpenDlg"));
    // With the list emptied, Reselect does not bring back the remembered rows in this mode.
    if (mode_ == kModeOther) selected_.clear();
    BuildControls(title);

    // Set-up: the start path made absolute in the caller's buffer, split into the
    // listing directory and the pattern; a named file becomes the pre-selection.
    const std::string cwd = CurrentDirectory();
    // `path_` refers to the caller's string, so this change remains even if the dialog is
    // cancelled. With "/home/u" as current directory, "a.txt" becomes "/home/u/a.txt"; a path that
    // contains a slash is left alone.
    if (path_.find('/') == std::string::npos) path_ = WithSlash(cwd) + path_;
    startHasWildcard_ = HasWildcard(path_);
    OpenStart start = SplitStartPath(path_, cwd);
    if (!ListDirectories(start.directory)) {
        // The start becomes "*.*" here, and a pattern start marks today's files.
        start = SplitStartPath("*.*", CurrentDirectory());
        startHasWildcard_ = true;
        ListDirectories(start.directory);
    }
    preselection_ = start.preselection;
    // The pattern and `listingDir_` must be set before ReadRegistry, because checking the sort
    // buttons there can already start ListFiles, which reads both.
    pattern_->setEditText(platform::FileNameToScreen(start.pattern));

    ReadRegistry();
    // This must follow ReadRegistry, since it rebuilds the box from the entries loaded there
    // together with the current directory.
    PutCurrentDirectoryOnTop();
    history_->setCurrentIndex(0);
    files_->setFocus();
    fileListFocus_ = false;   // the dialog is not shown yet: nothing has the focus
}

void TMultiOpenDlg::BuildControls(const std::string& title)
{
    Ui::TMultiOpenDlg layout;
    layout.setupUi(this);
    setWindowTitle(title.empty() ? QStringLiteral("OpenFile") : platform::ToScreen(title));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::ToQColor(platform::SystemColor(platform::SysColor::ButtonFace)));
    setPalette(pal);
    setAutoFillBackground(true);

    pattern_ = layout.pattern;
    pattern_->setCompleter(nullptr);   // what is typed stays as typed, not completed from the history
    pattern_->lineEdit()->setMaxLength(kPatternBytes);
    pattern_->setMaxVisibleItems(kHistoryShown);

    files_ = layout.files;
    files_->setFont(platform::FixedSystemFont());
    const QFontMetrics listMetrics(files_->font());
    // A starting cell of 15 characters; ListFiles sets the width again from the longest name it
    // finds.
    files_->setGridSize(QSize(15 * listMetrics.averageCharWidth(), listMetrics.height() + 2));

    directory_ = layout.directory;
    dirList_ = layout.directories;
    history_ = layout.history;
    history_->setMaxVisibleItems(kHistoryShown);

    // The radio buttons answer by their ids.
    sortKey_ = new QButtonGroup(this);
    sortOrder_ = new QButtonGroup(this);
    for (QRadioButton* b : {layout.byName, layout.byExtension, layout.byTime})
        sortKey_->addButton(b, platform::ControlIdOf(b));
    for (QRadioButton* b : {layout.ascending, layout.descending}) sortOrder_->addButton(b, platform::ControlIdOf(b));

    QPushButton* ok = layout.ok;
    QPushButton* cancel = layout.cancel;
    QPushButton* all = layout.markAll;
    QPushButton* invert = layout.invert;
    QPushButton* none = layout.unmarkAll;
    QPushButton* help = layout.help;

    // With the flags cleared, Confirm skips the history, pattern and directory-list branches. Only
    // a typed absolute path can still turn OK into a change of directory.
    connect(ok, &QPushButton::clicked, this, [this] { ClearFocusFlags(); Confirm(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(platform::IdCancel); });
    connect(all, &QPushButton::clicked, this, [this] { files_->selectAll(); });
    connect(none, &QPushButton::clicked, this, [this] { files_->clearSelection(); });
    connect(invert, &QPushButton::clicked, this, [this] {
        // The marked rows have to be noted before selectAll, which would wipe out the difference
        // between marked and unmarked.
        const std::vector<int> rows = SelectedRows();
        files_->selectAll();
        for (int r : rows) files_->item(r)->setSelected(false);
    });
    connect(help, &QPushButton::clicked, this, [] { platform::HelpViewer::Instance().ShowTopic(kHelpTopic); });

    // A change of button reports twice, once for the button going off and once for the one going
    // on. Acting on the second alone gives one new listing per change.
    connect(sortKey_, &QButtonGroup::idToggled, this, [this](int, bool on) { if (on) SortButtonChanged(); });
    connect(sortOrder_, &QButtonGroup::idToggled, this, [this](int, bool on) { if (on) SortButtonChanged(); });

    connect(files_, &QListWidget::itemDoubleClicked, this, [this] {
        ClearFocusFlags();
        fileListFocus_ = true;
        Confirm();
    });
    connect(dirList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        ClearFocusFlags();
        dirListFocus_ = true;
        // A single click moves only `listingDir_`. The current directory and the directory list
        // stay as they are, and the next ListFiles looks in the clicked directory when the pattern
        // is relative.
        listingDir_ = DirectoryOfEntry(item);
    });
    connect(dirList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { EnterDirectoryEntry(item); });

    // `activated` comes from a choice by the user, even of the entry already shown, and not from
    // setCurrentIndex. The choice counts as an edit so that Confirm takes its pattern branch.
    connect(pattern_, qOverload<int>(&QComboBox::activated), this, [this](int) {
        ClearFocusFlags();
        patternFocus_ = true;
        patternEdited_ = true;
        Confirm();
    });
    // `textEdited` is not sent for text set by the program, so only real typing drops the marked
    // files.
    connect(pattern_->lineEdit(), &QLineEdit::textEdited, this, [this] {
        patternEdited_ = true;
        files_->clearSelection();
    });
    connect(history_, qOverload<int>(&QComboBox::activated), this, [this](int) {
        ClearFocusFlags();
        historyFocus_ = true;
        historyPicked_ = true;
        Confirm();
    });

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // When the focus goes to another window or to none, the flags keep their last state, so a
        // message box does not erase which control was in use.
        if (now == nullptr || now->window() != this) return;
        ClearFocusFlags();
        patternFocus_ = now == pattern_ || now == pattern_->lineEdit();
        fileListFocus_ = now == files_;
        dirListFocus_ = now == dirList_;
        historyFocus_ = now == history_;
    });
    // The pattern box keeps the focus for its edit part and hands it the keys directly,
    // so Enter is seen on the box itself.
    for (QWidget* w : {static_cast<QWidget*>(pattern_), static_cast<QWidget*>(pattern_->lineEdit()),
                       static_cast<QWidget*>(files_), static_cast<QWidget*>(dirList_),
                       static_cast<QWidget*>(history_)})
        w->installEventFilter(this);
}

bool TMultiOpenDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ClearFocusFlags();
            patternFocus_ = watched == pattern_ || watched == pattern_->lineEdit();
            fileListFocus_ = watched == files_;
            dirListFocus_ = watched == dirList_;
            historyFocus_ = watched == history_;
            // Enter on the history box counts as a pick even when the entry has not changed;
            // without this Confirm would ignore it.
            if (historyFocus_) historyPicked_ = true;
            Confirm();
            // Returning true stops the key here. Passed on, it could reach keyPressEvent and run
            // Confirm a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter that no control took for itself: on a push button it presses that button,
// elsewhere it is button 1.
void TMultiOpenDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else {
            ClearFocusFlags();
            Confirm();
        }
        // Enter is not handed to QDialog, which would click the default button as well. Other
        // keys, such as Escape, still get its usual handling.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMultiOpenDlg::ClearFocusFlags()
{
    patternFocus_ = historyFocus_ = dirListFocus_ = fileListFocus_ = false;
}

std::string TMultiOpenDlg::PatternText() const { return Cp932(pattern_->currentText()); }

// Ids 611 and 612 are extension and time. Anything else, including -1 for no checked button, sorts
// by name.
int TMultiOpenDlg::SortKey() const
{
    const int checked = sortKey_->checkedId();
    return checked == 611 ? kSortByExtension : checked == 612 ? kSortByTime : kSortByName;
}

// Changing the directory comes first, and on failure the lists and `listingDir_` are untouched, so
// a caller can try another directory. On success the path is read back from the system, and that
// path is what is shown and kept.
bool TMultiOpenDlg::ListDirectories(const std::string& directory)
{
    if (!ChangeDirectory(directory.empty() ? CurrentDirectory() : directory)) return false;
    const std::string cwd = CurrentDirectory();
    dirList_->clear();
    std::vector<std::string> names = Subdirectories(cwd);
    // The root has no parent to go to, so it gets no ".." entry.
    if (cwd != "/") names.insert(names.begin(), "..");
    // Each entry keeps its name's bytes, so a name that is not UTF-8 can be entered.
    for (const std::string& name : names) {
        auto* entry = new QListWidgetItem(QStringLiteral("[") + platform::FileNameToScreen(name) + QStringLiteral("]"));
        entry->setData(Qt::UserRole, Bytes(name));
        dirList_->addItem(entry);
    }
    directory_->setText(platform::FileNameToScreen(cwd));
    listingDir_ = WithSlash(cwd);
    return true;
}

std::string TMultiOpenDlg::DirectoryOfEntry(const QListWidgetItem* item) const
{
    const std::string name = BytesOf(item->data(Qt::UserRole));
    const std::string cwd = WithSlash(CurrentDirectory());
    // The closing slash goes first so that DirectoryOf removes a real name: from "/home/u/" it is
    // given "/home/u", not a path with an empty last part.
    if (name == "..") return DirectoryOf(cwd.substr(0, cwd.size() - 1));
    return cwd + name + "/";
}

void TMultiOpenDlg::EnterDirectoryEntry(QListWidgetItem* item)
{
    const std::string previous = CurrentDirectory();
    // An entry that cannot be opened brings back the directory from before. The file list is
    // rebuilt in both cases.
    if (!ListDirectories(DirectoryOfEntry(item))) ListDirectories(previous);
    ListFiles();
    dirList_->setCurrentRow(0);
}

void TMultiOpenDlg::ListFiles()
{
    platform::WaitCursor wait(this);
    const std::string typed = platform::FileNameFromScreen(pattern_->currentText());
    const std::string wanted = !typed.empty() && typed[0] == '/' ? typed : WithSlash(listingDir_) + typed;
    const std::string dir = DirectoryOf(wanted);
    const std::string name = wanted.substr(dir.size());
    size_t longest = 0;
    bool anyMatch = false;
    // Confirm builds the returned paths from this directory, so it must be the one the rows came
    // from, not the current directory.
    listedDir_ = dir;
    records_ = ListMatchingFiles(dir, name, &longest, &anyMatch);
    files_->clear();
    // No file matched: the list stays empty and the pattern does not join the history.
    if (!anyMatch) return;
    SortFileRecords(records_, SortKey());
    const bool ascending = sortOrder_->checkedId() != 615;
    // A name is shown as the file system spells it and keeps its bytes with the item,
    // so the selected file comes back exactly as it is on disk.
    for (const std::string& item : ListItems(records_, ascending, startHasWildcard_, TodayNumber())) {
        // The mark is whatever stands before the file name: an item of 7 bytes with a 5-byte name
        // has a 2-byte mark. The stored data keeps the mark too, so readers must pass it through
        // ItemFileName to get the name.
        const std::string name = ItemFileName(item, startHasWildcard_);
        const std::string mark = item.substr(0, item.size() - name.size());
        auto* entry = new QListWidgetItem(platform::FileNameToScreen(mark + name));
        entry->setData(Qt::UserRole, QByteArray(item.data(), static_cast<qsizetype>(item.size())));
        files_->addItem(entry);
    }

    // Clearing and refilling the box changes its edit text, so the typed pattern is saved here and
    // put back afterwards.
    const QString text = pattern_->currentText();
    std::vector<std::string> history = PatternHistory();
    AddPatternToHistory(history, PatternText());
    pattern_->clear();
    for (const std::string& h : history) pattern_->addItem(platform::ToScreen(h));
    pattern_->setEditText(text);

    const QFontMetrics m(files_->font());
    // Each cell holds the longest name plus two characters: 12 characters at 8 pixels give (12 +
    // 2) * 8 = 112 pixels.
    files_->setGridSize(QSize(int(longest + 2) * m.averageCharWidth(), m.height() + 2));
}

void TMultiOpenDlg::Reselect(bool afterConfirmStep)
{
    if (!preselection_.empty()) {
        bool found = false;
        for (int r = 0; r < files_->count(); ++r) {
            const std::string name = ItemFileName(ItemBytes(r), startHasWildcard_);
            // The comparison ignores the case of letters, and the first match wins. If no row
            // matches, all rows are marked instead.
            if (strcasecmp(name.c_str(), preselection_.c_str()) == 0) {
                files_->item(r)->setSelected(true);
                found = true;
                break;
            }
        }
        if (!found) files_->selectAll();
    } else if (!selected_.empty()) {
        const std::vector<int>& positions = SelectionPositions();
        // The positions come from an earlier listing that may have been longer, so each one is
        // checked against the present row count.
        for (size_t k = 0; k < positions.size() && k < selected_.size(); ++k)
            if (positions[k] >= 0 && positions[k] < files_->count()) files_->item(positions[k])->setSelected(true);
    }
    if (afterConfirmStep || !fileListFocus_) files_->clearSelection();
}

void TMultiOpenDlg::SortButtonChanged()
{
    // While `setUp_` is set, one button change is swallowed and the flag is cleared. ReadRegistry
    // checks the key button before the order button, so if both report a change, the listing waits
    // for the second, when both settings are in place.
    if (setUp_) {
        setUp_ = false;
        return;
    }
    ListFiles();
    Reselect(false);
}

void TMultiOpenDlg::ReadRegistry()
{
    uint32_t key = 1, order = 1;
    if (key_) {
        key_->QueryDword("SortName" + Suffix(), key);
        key_->QueryDword("SortUpdown" + Suffix(), order);
    }
    // Values outside the buttons start as name, ascending.
    if (key < 1 || key > 3) key = 1;
    if (order < 1 || order > 2) order = 1;
    // Stored key 1 to 3 maps to ids 610 to 612, and stored order 1 or 2 to 614 or 615. A stored
    // key of 3 checks 612, which is by time. SaveRegistry does the reverse.
    sortKey_->button(609 + static_cast<int>(key))->setChecked(true);
    sortOrder_->button(613 + static_cast<int>(order))->setChecked(true);

    if (!key_) return;
    // The first item added to an empty box would take the place of the start pattern.
    const QString text = pattern_->currentText();
    std::string value;
    // Reading stops at the first missing number, so the entries must be stored from 0 without
    // gaps.
    for (int n = 0; n < kHistorySlots && key_->QueryString(NumberedName("WildcardFileName", Suffix(), n), kHistoryValueBytes, value); ++n)
        pattern_->addItem(platform::ToScreen(value));
    for (int n = 0; n < kHistorySlots && key_->QueryString(NumberedName("DirHistory", Suffix(), n), kHistoryValueBytes, value); ++n)
        history_->addItem(platform::FileNameToScreen(value), Bytes(value));
    pattern_->setEditText(text);
}

void TMultiOpenDlg::PutCurrentDirectoryOnTop()
{
    // The entries are copied out before the box is cleared, because the box itself is the only
    // place the directory history is held.
    std::vector<std::string> history = DirectoryHistory();
    AddDirectoryToHistory(history, CurrentDirectory());
    history_->clear();
    for (const std::string& h : history) history_->addItem(platform::FileNameToScreen(h), Bytes(h));
}

void TMultiOpenDlg::SaveRegistry(bool withText)
{
    if (!key_) return;
    const int checked = sortKey_->checkedId();
    if (checked >= 610 && checked <= 612) key_->SetDword("SortName" + Suffix(), static_cast<uint32_t>(checked - 609));
    key_->SetDword("SortUpdown" + Suffix(), sortOrder_->checkedId() == 614 ? 1 : 2);

    const std::vector<std::string> patterns =
        StorableHistory(withText ? PatternsToSave(PatternHistory(), PatternText()) : PatternHistory());
    for (size_t n = 0; n < patterns.size(); ++n)
        key_->SetString(NumberedName("WildcardFileName", Suffix(), static_cast<int>(n)), patterns[n]);

    // The directory list can be shorter than last time, since Confirm may remove an entry. Old
    // values left behind would be read back as part of the history, so they are deleted before the
    // new ones are written.
    for (int n = 0; n < kHistorySlots && key_->Get(NumberedName("DirHistory", Suffix(), n)); ++n)
        key_->DeleteValue(NumberedName("DirHistory", Suffix(), n));
    const std::vector<std::string> dirs = StorableHistory(DirectoryHistory());
    for (size_t n = 0; n < dirs.size(); ++n)
        key_->SetString(NumberedName("DirHistory", Suffix(), static_cast<int>(n)), dirs[n]);
    key_->Flush();
}

// The branches are tried in a fixed order: a picked history directory, a typed absolute path, an
// edited wildcard pattern, an entry of the directory list, and last the accept step. The earlier
// ones refresh the lists and return with the dialog open; only the last one fills the caller's
// strings.
void TMultiOpenDlg::Confirm()
{
    if (historyPicked_ && historyFocus_) {
        historyPicked_ = false;
        // Both values are read before the attempt, because the removal below needs the position of
        // the entry that failed.
        const int index = history_->currentIndex();
        const std::string dir = BytesOf(history_->currentData());
        if (!ListDirectories(dir)) {
            platform::Beep();
            if (platform::MessageBox(this, "このヒストリーを削除しますか？", "選択されたディレクトリは現在、存在しません",
                                     platform::Icon::Question, platform::Buttons::YesNo) == platform::IdYes &&
                index >= 0)
                history_->removeItem(index);
            // Whatever the answer was, the lists go back to the current directory.
            ListDirectories(CurrentDirectory());
        }
        ListFiles();
        Reselect(true);
        history_->hidePopup();
        return;
    }
    const std::string typed = platform::FileNameFromScreen(pattern_->currentText());
    // An entry chosen in the directory list goes before a typed absolute path. When
    // FollowTypedPath returns false, the steps below go on.
    if (!typed.empty() && typed[0] == '/' && !(dirListFocus_ && dirList_->currentItem() != nullptr) &&
        FollowTypedPath(typed))
        return;
    if (patternFocus_ && patternEdited_ && HasWildcard(PatternText())) {
        // Clearing the flag lets a second Enter on the same pattern pass this branch and accept
        // the dialog; the first one only lists the matches.
        patternEdited_ = false;
        ListFiles();
        Reselect(true);
        pattern_->hidePopup();
        return;
    }
    if (dirListFocus_ && dirList_->currentItem() != nullptr) {
        EnterDirectoryEntry(dirList_->currentItem());
        return;
    }

    // The box is read again because FollowTypedPath may have changed it. For "/tmp/a.txt" it moves
    // to "/tmp", leaves "a.txt" in the box and returns false, and the path is then put together
    // from the new current directory.
    const std::string text = platform::FileNameFromScreen(pattern_->currentText());
    if (text.empty()) {
        platform::Beep();
        return;
    }
    // An absolute path whose directory is not there is returned as it was typed.
    const std::string confirmed = text[0] == '/' ? text : WithSlash(CurrentDirectory()) + text;
    // The length is checked before `path_` and `selected_` are written, so after a refusal the
    // user can correct the text with nothing lost.
    if (static_cast<int>(confirmed.size()) > kMaxConfirmedPath) {
        platform::MessageBox(this, "パスが長いので短いﾌｧｲﾙ名か\r\n浅いﾃﾞｨﾚｸﾄﾘでお願いします", "MIRUKA",
                             platform::Icon::Error);
        return;
    }
    path_ = confirmed;

    std::vector<int> rows = SelectedRows();
    if (rows.size() > static_cast<size_t>(kMaxListedFiles)) rows.resize(kMaxListedFiles);
    // The positions are kept after the cut to the row limit, so they match the entries of
    // `selected_` one to one.
    SelectionPositions() = rows;
    selected_.clear();
    // The files come from the directory the list was made of, which a single click in
    // the directory list may have moved away from the current directory.
    const std::string listed = listedDir_.empty() ? WithSlash(CurrentDirectory()) : WithSlash(listedDir_);
    for (int r : rows) selected_.push_back(listed + ItemFileName(ItemBytes(r), startHasWildcard_));
    records_.clear();
    // This has to come before SaveRegistry, which writes the directory history as it stands in the
    // box.
    PutCurrentDirectoryOnTop();
    // A text that can name nothing (no pattern, no chosen file, no such file to open,
    // no directory to write it in) stays out of the pattern history.
    const bool namesSomething = HasWildcard(text) || !rows.empty() || FileExists(confirmed) ||
                                (mode_ == kModeOther && DirectoryExists(DirectoryOf(confirmed)));
    SaveRegistry(namesSomething);
    done(platform::IdOk);
}

// Returns true when the typed path was fully dealt with by a new listing. False tells Confirm to
// go on, either because the directory could not be opened or because the path names a single file
// to accept.
bool TMultiOpenDlg::FollowTypedPath(const std::string& typed)
{
    const bool directory = DirectoryExists(typed);
    const std::string dir = directory ? WithSlash(typed) : DirectoryOf(typed);
    if (!ListDirectories(dir)) return false;
    if (directory) {
        const std::vector<std::string> history = PatternHistory();
        // A typed directory gives no pattern, so the first one in the history is used, or "*.*"
        // when there is none.
        pattern_->setEditText(platform::ToScreen(history.empty() ? std::string("*.*") : history.front()));
    } else {
        const std::string name = typed.substr(dir.size());
        pattern_->setEditText(platform::FileNameToScreen(name));
        if (!HasWildcard(name)) return false;
    }
    patternEdited_ = false;
    ListFiles();
    Reselect(true);
    pattern_->hidePopup();
    return true;
}

// `row` must be a valid position, because QListWidget returns null for others and the result is
// used unchecked.
std::string TMultiOpenDlg::ItemBytes(int row) const
{
    return files_->item(row)->data(Qt::UserRole).toByteArray().toStdString();
}

std::vector<std::string> TMultiOpenDlg::Items() const
{
    std::vector<std::string> items;
    for (int r = 0; r < files_->count(); ++r) items.push_back(ItemBytes(r));
    return items;
}

// The rows are returned in list order, whatever order they were marked in.
std::vector<int> TMultiOpenDlg::SelectedRows() const
{
    std::vector<int> rows;
    for (int r = 0; r < files_->count(); ++r)
        if (files_->item(r)->isSelected()) rows.push_back(r);
    return rows;
}

std::vector<std::string> TMultiOpenDlg::PatternHistory() const
{
    std::vector<std::string> h;
    for (int i = 0; i < pattern_->count(); ++i) h.push_back(Cp932(pattern_->itemText(i)));
    return h;
}

// The names come from the bytes stored with each entry, not from the shown text, so a name that is
// not valid text still leads to its directory.
std::vector<std::string> TMultiOpenDlg::DirectoryHistory() const
{
    std::vector<std::string> h;
    for (int i = 0; i < history_->count(); ++i) h.push_back(BytesOf(history_->itemData(i)));
    return h;
}

void TMultiOpenDlg::PickDirectory(int index)
{
    history_->setCurrentIndex(index);
    // setCurrentIndex does not send `activated`, so it is sent by hand to run the same handler as
    // a pick with the mouse.
    emit history_->activated(index);
}

void TMultiOpenDlg::TypePatternAndEnter(const std::string& text)
{
    pattern_->lineEdit()->setText(platform::ToScreen(text));
    // setText does not send `textEdited`, so this line and the next repeat what its handler does.
    patternEdited_ = true;
    files_->clearSelection();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once through eventFilter, so Confirm has finished when this returns,
    // and the event can live on the stack.
    QApplication::sendEvent(pattern_->lineEdit(), &press);
}

}  // namespace miruka
