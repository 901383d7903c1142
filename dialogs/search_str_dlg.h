#pragma once
// TSearchStrDlg (dialog 700): the search text of the title window's searches, with the
// choice of the logs searched: 703 "現用ﾌｧｲﾙ(&A)" the loaded logs, 704 "ﾌｧｲﾙ選択(&F)"
// files still to be chosen. For a narrowing (a prompt beginning with "再") 703 is
// greyed and 704 reads "&O K". 785 opens help topic 19000.
#include <string>

#include "dialogs/line_topper_dlg.h"

namespace miruka {

class TSearchStrDlg : public TLineTopperDlg {
    Q_OBJECT
public:
    static constexpr int kResourceId = kSearchDialog;

    // `searchCurrentFiles` is the title window's flag, set by the confirming button.
    TSearchStrDlg(QWidget* parent, const std::string& caption, const std::string& prompt, std::string& result,
                  bool& searchCurrentFiles);

    // The buttons 703 and 704 as the user presses them.
    void ConfirmWithCurrentFiles();
    void ConfirmWithChosenFiles();

private:
    bool& searchCurrentFiles_;
};

}  // namespace miruka
