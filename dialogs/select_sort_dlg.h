#pragma once
// TSelectSortDlg (dialog 630, "表示順ボタン設定"): which two of the six display-order
// buttons the toolbar leaves out. Buttons 631 to 636 stand for the order numbers 6 to
// 11; a chosen button is shown disabled. Both numbers are written only when OK is
// pressed with two buttons chosen (the smaller into the first).
#include <QDialog>

#include <cstdint>

class QPushButton;

namespace miruka {

class TSelectSortDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 630;
    static constexpr int kFirstButton = 631;
    static constexpr int kFirstNumber = 6;

    TSelectSortDlg(QWidget* parent, uint32_t& hidden1, uint32_t& hidden2);

    void Click(int buttonId);   // one of 631 to 636
    void Confirm();             // button 1
    bool Chosen(int buttonId) const;
    int ChosenCount() const { return count_; }

private:
    void Choose(int index, bool chosen);

    uint32_t& hidden1_;
    uint32_t& hidden2_;
    bool chosen_[6] = {};
    QPushButton* buttons_[6] = {};
    int count_ = 2;
};

}  // namespace miruka
