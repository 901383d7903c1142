#pragma once
// TVersionDlg: the version dialog 453 ("MIRUKA for windows'32"): the program's
// version text beside icons 500 and 510, and one button "OK" (control 1).
#include <QDialog>

namespace miruka {

class TVersionDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 453;
    static constexpr int kVersionTextId = 454;
    explicit TVersionDlg(QWidget* parent);
};

}  // namespace miruka
