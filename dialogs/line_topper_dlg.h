#pragma once
// TLineTopperDlg (dialogs 700 and 750): one line of text asked for under a caption, with
// the last ten texts entered under that caption offered in the drop-down list. The
// history lives in the "TSearchStrDlg" key (dialogs/text/search_history.h). Controls
// carry their resource ids: 701 the edit-and-list box, 702 the prompt, 1 OK, 2 cancel.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace miruka {

namespace platform { class RegKey; }

class TLineTopperDlg : public QDialog {
    Q_OBJECT
public:
    // `result` holds the start text and receives the confirmed text (at most 99 bytes).
    // Run it with platform::RunDialog(dialog, resourceId): 1 confirmed, 2 cancelled.
    TLineTopperDlg(QWidget* parent, int resourceId, const std::string& caption, const std::string& prompt,
                   std::string& result);
    ~TLineTopperDlg() override;

    static constexpr int kSearchDialog = 700;
    static constexpr int kQuoteMarkDialog = 750;

    // Button 1 (and 703, 704 of the search dialog): the text into the history and the
    // result; an empty text beeps and keeps the dialog open.
    void Confirm();

    // What the dialog shows (tests): the list, the edit part, the selected position.
    std::vector<std::string> Items() const;
    std::string EditText() const;
    int SelectedIndex() const;

protected:
    // A push button with its id at x, y (dialog units), 55 x 16 or w x h.
    QPushButton* AddButton(int id, const char* text, int x, int y, int w, int h);
    QComboBox* Box() const { return box_; }
    const std::string& Prompt() const { return prompt_; }

private:
    void BuildControls(int resourceId);
    void ReadHistory();
    void WriteHistory(int position);
    int Dlu(int units, bool vertical) const;

    std::string caption_;
    std::string prompt_;
    std::string& result_;
    std::unique_ptr<platform::RegKey> key_;
    std::vector<std::string> list_;
    QComboBox* box_ = nullptr;
    QLabel* promptLabel_ = nullptr;
};

}  // namespace miruka
