/*
 * Asks for one line of text in an editable drop-down box and remembers what was confirmed. The
 * constructor builds the controls, opens the registry key and fills the list through ReadHistory.
 * Confirm converts and checks the text, stores the history, then sets the caller's string and
 * closes. The names of the stored values are made from the caption, and the same caption must be
 * used for reading and writing.
 */
#include "dialogs/line_topper_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

#include "platform/modal.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "store/cp932_text.h"
#include "store/text_utils.h"
#include "dialogs/text/search_history.h"

namespace miruka {

// The dialog keeps a reference to `result`, so the caller's string must outlive it. Cancelling
// leaves that string as it was.
TLineTopperDlg::TLineTopperDlg(QWidget* parent, int resourceId, const std::string& caption, const std::string& prompt,
                               std::string& result)
    : QDialog(parent), caption_(caption), prompt_(prompt), result_(result)
{
    BuildControls(resourceId);
    setWindowTitle(platform::ToScreen(caption_));
    promptLabel_->setText(platform::ToScreen(prompt_));
    key_ = platform::Registry::Instance().CreateKey(kSearchHistoryKey);
    if (!key_) {
        platform::MessageBox(this, std::string(kSearchHistoryKey) + " ﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした", "");
        return;
    }
    ReadHistory();
}

// Defined here because the header only declares RegKey, and unique_ptr needs the full type to
// delete it.
TLineTopperDlg::~TLineTopperDlg() = default;

// Four horizontal units make one average character width and eight vertical units one font height,
// rounded down. With a width of 7 pixels, 80 units are 80 * 7 / 4 = 140 pixels.
int TLineTopperDlg::Dlu(int units, bool vertical) const
{
    const QFontMetrics m(font());
    return vertical ? units * m.height() / 8 : units * m.averageCharWidth() / 4;
}

QPushButton* TLineTopperDlg::AddButton(int id, const char* text, int x, int y, int w, int h)
{
    auto* b = new QPushButton(platform::ToScreen(text), this);
    platform::SetControlId(b, id);
    b->setGeometry(Dlu(x, false), Dlu(y, true), Dlu(w, false), Dlu(h, true));
    // Buttons in a dialog are auto-default unless told otherwise, and would take over Enter from
    // OK when focused.
    b->setAutoDefault(false);
    return b;
}

void TLineTopperDlg::BuildControls(int resourceId)
{
    setModal(true);
    const bool search = resourceId == kSearchDialog;
    box_ = new QComboBox(this);
    platform::SetControlId(box_, 701);
    box_->setEditable(true);
    box_->setCompleter(nullptr);
    box_->setInsertPolicy(QComboBox::NoInsert);
    // This limit counts characters, not cp932 bytes, so Confirm has to check the length again.
    box_->lineEdit()->setMaxLength(kLineTopperTextBytes);
    promptLabel_ = new QLabel(this);
    platform::SetControlId(promptLabel_, 702);
    promptLabel_->setAlignment(Qt::AlignCenter);
    if (search) {
        setFixedSize(Dlu(235, false), Dlu(65, true));
        box_->setGeometry(Dlu(6, false), Dlu(18, true), Dlu(220, false), Dlu(14, true));
        promptLabel_->setGeometry(Dlu(16, false), Dlu(4, true), Dlu(160, false), Dlu(10, true));
        return;   // the search dialog adds its own buttons
    }
    setFixedSize(Dlu(100, false), Dlu(70, true));
    box_->setGeometry(Dlu(10, false), Dlu(18, true), Dlu(80, false), Dlu(14, true));
    promptLabel_->setGeometry(Dlu(4, false), Dlu(4, true), Dlu(94, false), Dlu(10, true));
    QPushButton* ok = AddButton(1, "&OK", 5, 50, 40, 16);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(AddButton(2, "ｷｬﾝｾﾙ(&C)", 55, 50, 40, 16), &QPushButton::clicked, this, [this] { done(2); });
}

void TLineTopperDlg::ReadHistory()
{
    std::vector<std::optional<std::string>> stored;
    for (int n = 0; n < kHistoryEntries; ++n) {
        std::string entry;
        // A missing entry keeps its place as an empty optional, so position n in `stored` is still
        // entry n.
        if (key_->QueryString(HistoryEntryName(caption_, n), kHistoryEntryBytes + 1, entry)) stored.emplace_back(entry);
        else stored.emplace_back(std::nullopt);
    }
    list_ = HistoryAtSetUp(stored, result_);
    for (const std::string& text : list_) box_->addItem(platform::ToScreen(text));
    uint32_t selected = 0;
    if (!key_->QueryDword(HistorySelectionName(caption_), selected)) selected = 0;
    // A stored position past the end selects nothing and clears the edit part: with three entries,
    // 2 picks the last and 3 picks none.
    box_->setCurrentIndex(selected < list_.size() ? static_cast<int>(selected) : -1);
    if (selected >= list_.size()) box_->setEditText(QString());
}

void TLineTopperDlg::WriteHistory(int position)
{
    if (!key_) return;   // the key could not be opened: nothing is written
    for (size_t n = 0; n < list_.size(); ++n) key_->SetString(HistoryEntryName(caption_, static_cast<int>(n)), list_[n]);
    key_->SetDword(HistorySelectionName(caption_), static_cast<uint32_t>(position));
    key_->Flush();
}

void TLineTopperDlg::Confirm()
{
    char32_t bad = 0;
    std::string text;
    // A character without a cp932 form ends the attempt before the history or the result is
    // touched, and the dialog stays open.
    if (!platform::FromScreen(box_->currentText(), text, &bad)) {
        platform::MessageBox(this, UnmappableMessage(bad), "MIRUKA", platform::Icon::Warning);
        return;
    }
    // A double-byte character counts once in the edit field but twice here, so 60 of them pass the
    // field's limit and still make 120 bytes. After the cut, the string is shortened to its first
    // zero byte.
    if (text.size() > static_cast<size_t>(kLineTopperTextBytes)) {
        CutAtWidth(text.data(), kLineTopperTextBytes);
        text.resize(std::strlen(text.c_str()));
    }
    if (text.empty()) {
        platform::Beep();
        return;
    }
    // The argument is worked out first, so WriteHistory stores `list_` as ConfirmIntoHistory left
    // it, with the returned position as the selection.
    WriteHistory(ConfirmIntoHistory(list_, text));
    result_ = text;
    done(1);
}

std::vector<std::string> TLineTopperDlg::Items() const
{
    std::vector<std::string> items;
    for (int i = 0; i < box_->count(); ++i) {
        std::string text;
        platform::FromScreen(box_->itemText(i), text);
        items.push_back(text);
    }
    return items;
}

std::string TLineTopperDlg::EditText() const
{
    std::string text;
    platform::FromScreen(box_->currentText(), text);
    return text;
}

int TLineTopperDlg::SelectedIndex() const { return box_->currentIndex(); }

}  // namespace miruka
