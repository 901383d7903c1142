/*
 * Builds and runs the window that pairs IDs with handles and colours. A click on a list row fills
 * the edit parts and the current colour from the table; Register and Delete then change the table
 * and boxes_ together, and the lists are refilled from boxes_. A row number serves directly as a
 * table position, so lists, boxes_ and table must stay in the same order. Texts are cp932 in the
 * table and converted on the way to and from the controls. Closing ends in done(), which reports
 * to the owner and schedules the deletion.
 */
#include "dialogs/handle_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <cstring>

#include "platform/gdi.h"
#include "platform/help_viewer.h"
#include "platform/modal.h"
#include "platform/text.h"
#include "store/cp932_text.h"
#include "store/text_utils.h"

namespace miruka {

namespace {

const int kHelpTopic = 15000;
// The byte limit Typed puts on an edit part, counted in cp932 and not in characters.
const int kTypedBytes = 99;
const char kErrorCaption[] = "登録エラー";

// Converts dialog units to pixels: a horizontal unit is a quarter of the average character width,
// a vertical one an eighth of the font height. Multiplying first keeps the fraction until the end:
// 238 units at a width of 6 give 1428 / 4 = 357.
int Dlu(const QWidget* w, int units, bool vertical)
{
    const QFontMetrics m(w->font());
    return vertical ? units * m.height() / 8 : units * m.averageCharWidth() / 4;
}

// A swatch inset by 3 pixels: a black frame when selected, a white one otherwise, and
// a black focus frame on the focused item.
class SwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect.adjusted(3, 3, -3, -3);
        p->fillRect(option.rect, Qt::white);
        p->fillRect(r, index.data(Qt::UserRole).value<QColor>());
        p->setPen((option.state & QStyle::State_Selected) ? Qt::black : Qt::white);
        // Qt draws a one-pixel outline one pixel beyond the rectangle's width and height, so the
        // size is reduced by one to stay inside the swatch.
        p->drawRect(r.adjusted(0, 0, -1, -1));
        if (option.state & QStyle::State_HasFocus) {
            p->setPen(QPen(Qt::black, 1, Qt::DotLine));
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(30, 30); }
};

// Holds a function instead of a colour, so each repaint asks for the current one. Whoever changes
// the colour has to call update() on the widget.
class ColorSample : public QWidget {
public:
    ColorSample(QWidget* parent, std::function<QColor()> color) : QWidget(parent), color_(std::move(color)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(color_());
        p.setBrush(color_());
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    std::function<QColor()> color_;
};

// The open window, as Find() returns it. The constructor sets it; done() and the destructor clear
// it.
THandleDlg* g_open = nullptr;

}  // namespace

const Colorref THandleDlg::kColors[kColorCount] = {
    platform::Rgb(0, 0, 0),       platform::Rgb(128, 128, 128), platform::Rgb(191, 0, 0),   platform::Rgb(255, 0, 0),
    platform::Rgb(0, 191, 0),     platform::Rgb(0, 255, 0),     platform::Rgb(191, 191, 0), platform::Rgb(255, 255, 0),
    platform::Rgb(0, 0, 191),     platform::Rgb(0, 0, 255),     platform::Rgb(191, 0, 191), platform::Rgb(255, 0, 255),
    platform::Rgb(0, 191, 191),   platform::Rgb(0, 255, 255),   platform::Rgb(192, 192, 192), platform::Rgb(255, 255, 255),
};

// The table and the title colour are kept as references and must outlive the window. BuildControls
// has to run first, because ShowBoxes fills the lists it creates. Deleting stays disabled until an
// entry is picked.
THandleDlg::THandleDlg(QWidget* parent, HandleTable& table, const Colorref& titleColor,
                       std::function<void()> applyTable, std::function<void()> closed)
    : QDialog(parent), table_(table), titleColor_(titleColor), applyTable_(std::move(applyTable)), closed_(std::move(closed))
{
    setObjectName(QStringLiteral("THandleDlg"));
    setWindowTitle(platform::ToScreen("ハンドルの設定"));
    setModal(false);
    BuildControls();
    boxes_ = BoxesOf(table_);
    ShowBoxes();
    delete_->setEnabled(false);
    g_open = this;
}

THandleDlg::~THandleDlg()
{
    // done() only schedules the deletion, so another window may have opened before this runs. The
    // test keeps the old window from clearing the new one's pointer.
    if (g_open == this) g_open = nullptr;
}

THandleDlg* THandleDlg::Find() { return g_open; }

void THandleDlg::BuildControls()
{
    setFixedSize(Dlu(this, 238, false), Dlu(this, 141, true));
    auto place = [this](QWidget* w, int x, int y, int cx, int cy) {
        w->setGeometry(Dlu(this, x, false), Dlu(this, y, true), Dlu(this, cx, false), Dlu(this, cy, true));
    };
    auto label = [&](const char* text, int x, int y, int cx) {
        auto* l = new QLabel(platform::ToScreen(text), this);
        place(l, x, y, cx, 10);
        return l;
    };
    // The control ID goes on a holder widget that contains both the edit part and the list. The
    // two reference parameters set the member pointers.
    auto box = [&](int id, int x, QLineEdit*& edit, QListWidget*& list) {
        auto* holder = new QWidget(this);
        platform::SetControlId(holder, id);
        place(holder, x, 18, 70, 120);
        edit = new QLineEdit(holder);
        list = new QListWidget(holder);
        const int editHeight = Dlu(this, 12, true);
        edit->setGeometry(0, 0, holder->width(), editHeight);
        list->setGeometry(0, editHeight + 1, holder->width(), holder->height() - editHeight - 1);
        // The pointer is captured by value, so the list must already be created at this point.
        // Clicks in either list lead to the same PickEntry.
        connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) { PickEntry(list->row(item)); });
    };
    label("ＩＤ(&I):", 2, 6, 70);
    box(kIdBox, 2, idEdit_, idList_);
    label("ハンドル(&H):", 76, 6, 70);
    box(kHandleBox, 76, handleEdit_, handleList_);
    label("色(&C):", 151, 6, 30);

    sample_ = new ColorSample(this, [this] { return QColor(platform::ToQColor(SampleColor())); });
    platform::SetControlId(sample_, 787);
    place(sample_, 151, 18, 30, 12);

    colorList_ = new QListWidget(this);
    platform::SetControlId(colorList_, 786);
    colorList_->setItemDelegate(new SwatchDelegate(colorList_));
    place(colorList_, 151, 35, 36, 103);
    // The items are added in kColors order and carry only their colour, because PickColor uses the
    // row as an index into kColors.
    for (Colorref c : kColors) {
        auto* item = new QListWidgetItem(colorList_);
        item->setData(Qt::UserRole, platform::ToQColor(c));
    }
    connect(colorList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { PickColor(colorList_->row(item)); });

    auto button = [&](int id, const char* text, int y) {
        auto* b = new QPushButton(platform::ToScreen(text), this);
        platform::SetControlId(b, id);
        place(b, 192, y, 42, 14);
        return b;
    };
    QPushButton* reg = button(1, "記録(&R)", 18);
    delete_ = button(783, "削除(&D)", 36);
    QPushButton* close = button(2, "終了(&E)", 54);
    QPushButton* help = button(785, "HELP", 72);
    // As the default button, it is also triggered by Enter.
    reg->setDefault(true);
    connect(reg, &QPushButton::clicked, this, [this] { Register(); });
    connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    connect(help, &QPushButton::clicked, this, [] { platform::HelpViewer::Instance().ShowTopic(kHelpTopic); });
}

// Adds the rows strictly in the order of boxes_, since PickEntry and Delete take a row number as
// the table position.
void THandleDlg::ShowBoxes()
{
    idList_->clear();
    handleList_->clear();
    for (const std::string& id : boxes_.ids) idList_->addItem(platform::ToScreen(id));
    for (const std::string& h : boxes_.handles) handleList_->addItem(platform::ToScreen(h));
}

void THandleDlg::ResetColor()
{
    // With this value SampleColor falls back to the title colour, so the sample must be repainted.
    currentColor_ = kNoHandleColor;
    sample_->update();
    colorList_->clearSelection();
    // In Qt the current row is separate from the selection, and clearing the selection alone would
    // leave it set.
    colorList_->setCurrentRow(-1);
}

void THandleDlg::SetIdText(const std::string& cp932) { idEdit_->setText(platform::ToScreen(cp932)); }
void THandleDlg::SetHandleText(const std::string& cp932) { handleEdit_->setText(platform::ToScreen(cp932)); }

std::string THandleDlg::IdText() const
{
    std::string text;
    platform::FromScreen(idEdit_->text(), text);
    return text;
}

std::string THandleDlg::HandleText() const
{
    std::string text;
    platform::FromScreen(handleEdit_->text(), text);
    return text;
}

// Selects the same row in both lists, whichever was clicked. Setting the current row in code does
// not emit itemClicked, so this does not call itself again. A position outside the table is
// ignored.
void THandleDlg::PickEntry(int position)
{
    if (position < 0 || position >= table_.handleCount) return;
    idList_->setCurrentRow(position);
    handleList_->setCurrentRow(position);
    idEdit_->setText(idList_->item(position)->text());
    handleEdit_->setText(handleList_->item(position)->text());
    delete_->setEnabled(true);
    currentColor_ = table_.handles[static_cast<size_t>(position)].color;
    sample_->update();
    // The entry's colour is shown by the sample alone. The current row of the swatches remains,
    // which is why SelectedColor looks at the selection first.
    colorList_->clearSelection();
}

void THandleDlg::PickColor(int index)
{
    if (index < 0 || index >= kColorCount) return;
    colorList_->setCurrentRow(index);
    currentColor_ = static_cast<int32_t>(kColors[index]);
    sample_->update();
}

// Reports a character that has no cp932 form and sets ok to false. A text is returned even then,
// so the caller must test ok before using it.
std::string THandleDlg::Typed(QLineEdit* edit, bool& ok)
{
    std::string text;
    char32_t bad = 0;
    ok = platform::FromScreen(edit->text(), text, &bad);
    if (!ok) platform::MessageBox(this, UnmappableMessage(bad), "MIRUKA", platform::Icon::Warning);
    return CutWhole(text, kTypedBytes);
}

// Every failure returns before the edit parts are cleared, so the user can correct what was typed.
// A bad character in the ID stops the work before the handle is read.
void THandleDlg::Register()
{
    bool ok = true;
    const std::string id = Typed(idEdit_, ok);
    if (!ok) return;
    const std::string handle = Typed(handleEdit_, ok);
    if (!ok) return;
    switch (RegisterHandle(table_, boxes_, id, handle, currentColor_)) {
    case RegisterResult::TableFull:
        platform::Beep();
        platform::MessageBox(this, "最大登録数２００個を超えています。", kErrorCaption, platform::Icon::Warning);
        return;
    case RegisterResult::NotAlphanumeric:
        platform::MessageBox(this, "ＩＤを再登録下さい\r\n先頭が半角英数字でありません", "MIRUKA", platform::Icon::Warning);
        update();
        return;
    case RegisterResult::NoId:
        platform::Beep();
        platform::MessageBox(this, "ＩＤを登録して下さい。", kErrorCaption, platform::Icon::Warning);
        return;
    case RegisterResult::NoHandle:
        platform::Beep();
        platform::MessageBox(this, "ハンドルを登録して下さい。", kErrorCaption, platform::Icon::Warning);
        return;
    case RegisterResult::Registered:
    case RegisterResult::Replaced:
        break;
    }
    // A new entry and a replaced one are treated alike: the lists are refilled, and the colour and
    // edit parts start afresh. Refilling drops the selected row, so deleting is disabled again.
    ShowBoxes();
    ResetColor();
    idEdit_->clear();
    handleEdit_->clear();
    delete_->setEnabled(false);
}

void THandleDlg::Delete()
{
    const int p = idList_->currentRow();
    // The method is public and can be called without the button, so it checks the button's state
    // itself as well as the row.
    if (!delete_->isEnabled() || p < 0 || p >= table_.handleCount) return;
    HandleEntry& e = table_.handles[static_cast<size_t>(p)];
    // The ID must replace the handle, and the table be applied, while the entry still exists;
    // after DeleteHandle it could no longer supply the ID. The copy is as long as the id field, so
    // the handle field must be at least that large.
    std::memcpy(e.handle, e.id, sizeof e.id);
    if (applyTable_) applyTable_();
    DeleteHandle(table_, boxes_, p);
    // Once more without the entry: its articles lose its colour as well as its handle.
    if (applyTable_) applyTable_();
    ShowBoxes();
    delete_->setEnabled(false);
    ResetColor();
}

std::vector<std::string> THandleDlg::ListTexts(int id) const
{
    // Any number other than kIdBox selects the handle list.
    const QListWidget* list = id == kIdBox ? idList_ : handleList_;
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i) {
        std::string t;
        platform::FromScreen(list->item(i)->text(), t);
        texts.push_back(t);
    }
    return texts;
}

bool THandleDlg::DeleteEnabled() const { return delete_->isEnabled(); }
// Gives -1 when no swatch is selected, even if a current row is left: after swatch 3 and then an
// entry are picked, the row is still 3 but the result is -1.
int THandleDlg::SelectedColor() const { return colorList_->selectedItems().isEmpty() ? -1 : colorList_->currentRow(); }
Colorref THandleDlg::SampleColor() const
{
    return currentColor_ == kNoHandleColor ? titleColor_ : static_cast<Colorref>(currentColor_);
}

void THandleDlg::done(int result)
{
    QDialog::done(result);
    // Cleared before the callback, so Find() no longer returns this window while the owner reacts
    // to the closing.
    if (g_open == this) g_open = nullptr;
    if (closed_) {
        // The callback is moved out and the member emptied before the call, so it runs at most
        // once even if done() is entered again.
        auto closed = std::move(closed_);
        closed_ = nullptr;
        closed();
    }
    // The deletion waits for the event loop because this object's own method, and possibly its
    // button's click handler, is still running.
    deleteLater();
}

}  // namespace miruka
