#pragma once
// TTitleDispDlg (dialog 637, "表示項目ﾕｰｻﾞｰ設定"): which columns the user column mode
// leaves out. A click on 638 (forum), 639 (ID), 640 (year and month) or 641 (time)
// hides that column at once and disables its button; 642 shows all four again.
// Its layout is resources/dialogs/title_disp_dlg.ui.
#include <QDialog>

#include <cstdint>

class QPushButton;

namespace miruka {

class TTitleDispDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 637;
    static constexpr int kFirstButton = 638;
    static constexpr int kResetButton = 642;

    TTitleDispDlg(QWidget* parent, uint32_t& dispForum, uint32_t& dispId, uint32_t& dispYymm, uint32_t& dispTime);

    void Click(int buttonId);   // 638 to 642

private:
    void ShowSwitches();

    uint32_t* switches_[4];
    QPushButton* buttons_[4] = {};
};

}  // namespace miruka
