#include "dialogs/title_disp_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/modal.h"
#include "platform/text.h"

namespace miruka {

namespace {

const char* const kTexts[4] = {"ﾌｫｰﾗﾑ", "Ｉ Ｄ", "年 月", "時 刻"};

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
    setWindowTitle(platform::ToScreen("表示項目ﾕｰｻﾞｰ設定"));
    setFixedSize(Dlu(this, 100, false), Dlu(this, 70, true));
    auto* text = new QLabel(platform::ToScreen("非表示項目を選択下さい"), this);
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(0, Dlu(this, 4, true), width(), Dlu(this, 10, true));
    auto button = [this](int id, const char* label, int x, int y) {
        auto* b = new QPushButton(platform::ToScreen(label), this);
        platform::SetControlId(b, id);
        b->setGeometry(Dlu(this, x, false), Dlu(this, y, true), Dlu(this, 40, false), Dlu(this, 14, true));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, id] { Click(id); });
        return b;
    };
    for (int i = 0; i < 4; ++i) buttons_[i] = button(kFirstButton + i, kTexts[i], i % 2 == 0 ? 6 : 54, 18 + (i / 2) * 16);
    button(kResetButton, "再設定", 6, 52);
    auto* ok = new QPushButton(platform::ToScreen(" Ｏ　Ｋ "), this);
    platform::SetControlId(ok, 1);
    ok->setGeometry(Dlu(this, 54, false), Dlu(this, 52, true), Dlu(this, 40, false), Dlu(this, 14, true));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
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
