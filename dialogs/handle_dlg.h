#pragma once
// THandleDlg (dialog 780, "ハンドルの設定"): the modeless handle registration window.
// It edits the title window's handle table in place: 781 the IDs and 782 the handles
// (edit part above, list below, at the table's positions), 786 the 16 colour
// swatches, 787 the sample of the current colour, 1 register, 783 delete, 2 close,
// 785 help. At most one exists; Find() returns it (the article window writes into its
// edit parts).
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/text/handle_table.h"
#include "platform/gdi.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace miruka {

using platform::Colorref;

class THandleDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 780;
    static constexpr int kIdBox = 781;
    static constexpr int kHandleBox = 782;
    static constexpr int kColorCount = 16;
    static const Colorref kColors[kColorCount];

    // `table` and `titleColor` (the sample of the default colour) are the title window's
    // settings. `applyTable` is called after a deletion put the entry's ID over its
    // handle (the articles show the ID again); `closed` when the window has closed.
    THandleDlg(QWidget* parent, HandleTable& table, const Colorref& titleColor, std::function<void()> applyTable,
               std::function<void()> closed);
    ~THandleDlg() override;

    static THandleDlg* Find();

    // What the user does.
    void SetIdText(const std::string& cp932);
    void SetHandleText(const std::string& cp932);
    // The article window set the ID from a selection; a newly opened window has no mark.
    void MarkIdFromSelection() { idFromSelection_ = true; }
    bool IdFromSelection() const { return idFromSelection_; }
    void PickEntry(int position);   // a click on a row of 781 or 782
    void PickColor(int index);      // a click on a swatch of 786
    void Register();                // button 1
    void Delete();                  // button 783

    // What it shows (tests).
    const HandleBoxes& Boxes() const { return boxes_; }
    std::string IdText() const;       // the edit parts, cp932
    std::string HandleText() const;
    std::vector<std::string> ListTexts(int id) const;
    int32_t CurrentColor() const { return currentColor_; }
    bool DeleteEnabled() const;
    int SelectedColor() const;
    Colorref SampleColor() const;

    // Every way of closing (button 2, Esc, the system menu) ends here; the window then
    // tells its title window and deletes itself.
    void done(int result) override;

private:
    void BuildControls();
    void ShowBoxes();
    void ResetColor();
    std::string Typed(QLineEdit* edit, bool& ok);

    HandleTable& table_;
    const Colorref& titleColor_;
    std::function<void()> applyTable_;
    std::function<void()> closed_;
    HandleBoxes boxes_;
    int32_t currentColor_ = kNoHandleColor;
    bool idFromSelection_ = false;
    QLineEdit* idEdit_ = nullptr;
    QLineEdit* handleEdit_ = nullptr;
    QListWidget* idList_ = nullptr;
    QListWidget* handleList_ = nullptr;
    QListWidget* colorList_ = nullptr;
    QWidget* sample_ = nullptr;
    QPushButton* delete_ = nullptr;
};

}  // namespace miruka
