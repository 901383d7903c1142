/*
 * Keeps a choice of two out of six buttons and hands it back as two numbers. Choose() changes a
 * flag and the enabled state of its button together, Click() drives the choice and its count, and
 * Confirm() turns the flags into numbers. The caller's variables are held by reference and must
 * outlive the dialog.
 */
#include "dialogs/select_sort_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/modal.h"
#include "platform/text.h"

namespace miruka {

namespace {

const char* const kTexts[6] = {"ｵﾘｼﾞﾅﾙ順", "逆　　順", "ﾌｫｰﾗﾑ 順", "ﾍｯﾀﾞｰ 順", "Ｉ Ｄ 順", "時 刻 順"};

// Converts dialog units to pixels: 8 vertical units make one font height, 4 horizontal units one
// average character width. Multiplying before dividing loses less: 84 units at height 15 give 1260
// / 8 = 157.
int Dlu(const QWidget* w, int units, bool vertical)
{
    const QFontMetrics m(w->font());
    return vertical ? units * m.height() / 8 : units * m.averageCharWidth() / 4;
}

}  // namespace

TSelectSortDlg::TSelectSortDlg(QWidget* parent, uint32_t& hidden1, uint32_t& hidden2)
    : QDialog(parent), hidden1_(hidden1), hidden2_(hidden2)
{
    setWindowTitle(platform::ToScreen("表示順ボタン設定"));
    setFixedSize(Dlu(this, 129, false), Dlu(this, 84, true));
    auto* text = new QLabel(platform::ToScreen("非表示ボタンを２つ選択下さい"), this);
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(0, Dlu(this, 4, true), width(), Dlu(this, 10, true));
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(platform::ToScreen(kTexts[i]), this);
        platform::SetControlId(b, kFirstButton + i);
        b->setGeometry(Dlu(this, i < 3 ? 10 : 67, false), Dlu(this, 18 + (i % 3) * 16, true), Dlu(this, 52, false),
                       Dlu(this, 14, true));
        // Otherwise a focused button of the six would take Enter from OK.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { Click(kFirstButton + i); });
        buttons_[i] = b;
    }
    auto* ok = new QPushButton(platform::ToScreen(" Ｏ　Ｋ "), this);
    platform::SetControlId(ok, 1);
    ok->setGeometry(Dlu(this, 40, false), Dlu(this, 66, true), Dlu(this, 50, false), Dlu(this, 14, true));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });

    for (int i = 0; i < 6; ++i) {
        const uint32_t number = static_cast<uint32_t>(kFirstNumber + i);
        Choose(i, number == hidden1_ || number == hidden2_);
    }
    // Set to 2 even if fewer start numbers matched, so that the first click begins a new choice.
    count_ = 2;
}

void TSelectSortDlg::Choose(int index, bool chosen)
{
    chosen_[index] = chosen;
    buttons_[index]->setEnabled(!chosen);
}

void TSelectSortDlg::Click(int buttonId)
{
    const int index = buttonId - kFirstButton;
    if (index < 0 || index >= 6) return;
    // A click after two choices starts over: with 632 and 634 chosen, clicking 636 leaves just 636
    // and a count of 1.
    if (count_ >= 2) {
        for (int i = 0; i < 6; ++i) Choose(i, false);
        count_ = 0;
    }
    if (!chosen_[index]) {
        Choose(index, true);
        ++count_;
    }
}

bool TSelectSortDlg::Chosen(int buttonId) const
{
    const int index = buttonId - kFirstButton;
    return index >= 0 && index < 6 && chosen_[index];
}

void TSelectSortDlg::Confirm()
{
    int numbers[2];
    int n = 0;
    for (int i = 0; i < 6 && n < 2; ++i)
        if (chosen_[i]) numbers[n++] = kFirstNumber + i;
    // The flags are counted too, because equal start numbers, or ones outside 6 to 11, leave fewer
    // than two flags while count_ is 2.
    if (count_ < 2 || n < 2) {
        platform::MessageBox(this, "非表示ボタンを選択下さい", "MIRUKA", platform::Icon::Error);
        return;
    }
    hidden1_ = static_cast<uint32_t>(numbers[0]);
    hidden2_ = static_cast<uint32_t>(numbers[1]);
    done(1);
}

}  // namespace miruka
