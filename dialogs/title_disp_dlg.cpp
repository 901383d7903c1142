/*
 * Switches four display items off one at a time and back on all together. A click on an item or on
 * reset writes straight into the caller's variables, which are held by pointer and must outlive
 * the dialog; ShowSwitches() then sets the buttons' enabled state from them. OK only closes the
 * dialog.
 */
#include "dialogs/title_disp_dlg.h"

#include <QPushButton>

#include "platform/modal.h"
#include "platform/text.h"
#include "ui_title_disp_dlg.h"

namespace miruka {

namespace {

int Dlu(const QWidget* w, int units, bool vertical)
{
    const QFontMetrics m(w->font());
    return vertical ? units * m.height() / 8 : units * m.averageCharWidth() / 4;
}

}  // namespace

TTitleDispDlg::TTitleDispDlg(QWidget* parent, uint32_t& dispForum, uint32_t& dispId, uint32_t& dispYymm,
                             uint32_t& dispTime)
    : QDialog(parent), switches_{&dispForum, &dispId, &dispYymm, &dispTime}
{
    Ui::TTitleDispDlg layout;
    layout.setupUi(this);
    setWindowTitle(platform::ToScreen("表示項目ﾕｰｻﾞｰ設定"));
    setFixedSize(Dlu(this, 100, false), Dlu(this, 70, true));
    // This order must match switches_ and the button ids from kFirstButton on, since one index
    // serves all three. The pointers outlive the local layout object because the widgets belong to
    // the dialog.
    buttons_[0] = layout.forum;
    buttons_[1] = layout.id;
    buttons_[2] = layout.yearMonth;
    buttons_[3] = layout.time;
    for (QPushButton* b : {layout.forum, layout.id, layout.yearMonth, layout.time, layout.reset}) {
        const int id = platform::ControlIdOf(b);
        connect(b, &QPushButton::clicked, this, [this, id] { Click(id); });
    }
    connect(layout.ok, &QPushButton::clicked, this, [this] { done(1); });
    ShowSwitches();
}

void TTitleDispDlg::ShowSwitches()
{
    for (int i = 0; i < 4; ++i) buttons_[i]->setEnabled(*switches_[i] != 0);
}

void TTitleDispDlg::Click(int buttonId)
{
    if (buttonId == kResetButton) {
        for (uint32_t* s : switches_) *s = 1;
    } else if (buttonId >= kFirstButton && buttonId < kFirstButton + 4) {
        *switches_[buttonId - kFirstButton] = 0;
    }
    ShowSwitches();
}

}  // namespace miruka
