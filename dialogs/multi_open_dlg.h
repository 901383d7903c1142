#pragma once
// TMultiOpenDlg (dialog 600): every file choice of the program. It lists the non-empty
// files of one directory that match a pattern, several selectable at once, beside the
// subdirectories; it keeps pattern and directory histories and the sort choice per
// mode in the "MultiOpenDlg" key. Its layout is resources/dialogs/multi_open_dlg.ui,
// each control carrying its resource id as "controlId".
#include <QDialog>

#include <string>
#include <vector>

#include "dialogs/text/open_listing.h"

class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace miruka {

namespace platform { class RegKey; }

class TMultiOpenDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 600;
    enum Mode { kModeOpen = 0, kModeOther = 1 };

    // `path`: in the start path (a file, a pattern or a directory with a pattern), out
    // the confirmed path. `selected`: the selected-file table, replaced on confirmation
    // (mode 1 empties it at once). `key`: the open "MultiOpenDlg" key, or null.
    TMultiOpenDlg(QWidget* parent, std::string& path, int mode, std::vector<std::string>& selected,
                  const std::string& title, platform::RegKey* key);

    // The list positions selected at the last confirmation (program-wide).
    static std::vector<int>& SelectionPositions();

    // Button 1, a double click on a file, a pick from a history or Enter.
    void Confirm();

    // What the dialog shows (tests): the items with their marks, names in the bytes of
    // the file system.
    std::vector<std::string> Items() const;
    std::vector<int> SelectedRows() const;
    std::vector<std::string> PatternHistory() const;
    std::vector<std::string> DirectoryHistory() const;
    const std::string& ListingDirectory() const { return listingDir_; }

    // Picks directory-history entry `index` (as the user does from the drop-down).
    void PickDirectory(int index);
    // The user typed `text` in the pattern box and pressed Enter.
    void TypePatternAndEnter(const std::string& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls(const std::string& title);
    bool ListDirectories(const std::string& directory);
    void ListFiles();
    void Reselect(bool afterConfirmStep);
    void SortButtonChanged();
    void EnterDirectoryEntry(QListWidgetItem* item);
    std::string DirectoryOfEntry(const QListWidgetItem* item) const;
    std::string PatternText() const;
    std::string ItemBytes(int row) const;   // the item's mark and file name as listed
    void ReadRegistry();
    // The pattern history is saved with the confirmed text on top when `withText`.
    void SaveRegistry(bool withText);
    // An absolute path typed into the pattern box: a directory is entered and listed
    // with the last pattern; in an existing directory a pattern is listed there and a
    // file name is left in the box, relative to it, for the confirmation (false).
    bool FollowTypedPath(const std::string& typed);
    void PutCurrentDirectoryOnTop();
    void ClearFocusFlags();
    int SortKey() const;
    std::string Suffix() const { return mode_ == kModeOpen ? "OPEN" : "OTHER"; }

    std::string& path_;
    int mode_;
    std::vector<std::string>& selected_;
    platform::RegKey* key_;

    std::string listingDir_;
    std::string listedDir_;             // the directory the file list shows
    std::string preselection_;
    bool startHasWildcard_ = false;
    bool setUp_ = true;
    bool patternFocus_ = false;
    bool patternEdited_ = false;
    bool historyFocus_ = false;
    bool historyPicked_ = false;
    bool dirListFocus_ = false;
    bool fileListFocus_ = false;
    int sortNotifications_ = 0;
    std::vector<OpenFileRecord> records_;

    QComboBox* pattern_ = nullptr;      // 601
    QListWidget* dirList_ = nullptr;    // 602
    QListWidget* files_ = nullptr;      // 603
    QLabel* directory_ = nullptr;       // 604
    QButtonGroup* sortKey_ = nullptr;   // 610-612
    QButtonGroup* sortOrder_ = nullptr; // 614, 615
    QComboBox* history_ = nullptr;      // 620
};

}  // namespace miruka
