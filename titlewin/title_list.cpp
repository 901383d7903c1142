/*
 * Draws and drives a one-column list whose scroll bar counts rows, not pixels, so the bar's value
 * is the index of the top row. Page size and scroll range are worked out from the row count, the
 * row height and the viewport height, and have to be set again when one of these changes. Mouse
 * and arrow keys go through UserSelect, which selects the row and then emits SelectionChanged,
 * while a direct SelectRow stays silent. Painting fetches text and colour from the row source for
 * the exposed rows.
 */
#include "titlewin/title_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "platform/modal.h"
#include "platform/text.h"

namespace miruka {

TTitleList::TTitleList(QWidget* parent) : QAbstractScrollArea(parent)
{
    platform::SetControlId(this, kTitleListId);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewport()->update(); });
}

void TTitleList::SetColors(const QColor& background, const QColor& selectedBack, const QColor& selectedText)
{
    background_ = background;
    selectedBack_ = selectedBack;
    selectedText_ = selectedText;
    viewport()->update();
}

void TTitleList::SetTitleFont(const QFont& font, int itemHeight)
{
    setFont(font);
    viewport()->setFont(font);
    // The row and page calculations divide by itemHeight_, so it must never be 0.
    itemHeight_ = std::max(itemHeight, 1);
    UpdateScrollRange();
    viewport()->update();
}

void TTitleList::SetItems(std::vector<int> storeIndexes)
{
    items_ = std::move(storeIndexes);
    // The old row number means nothing in the new items, so the selection goes and the list starts
    // at the top. No signal reports this.
    current_ = -1;
    verticalScrollBar()->setValue(0);
    UpdateScrollRange();
    viewport()->update();
}

int TTitleList::TopRow() const { return verticalScrollBar()->value(); }

// Counts whole rows only: a viewport of 100 pixels with rows of 16 gives 6. The minimum of 1
// covers a viewport lower than one row.
int TTitleList::RowsPerPage() const { return std::max(viewport()->height() / itemHeight_, 1); }

void TTitleList::SelectRow(int row)
{
    if (row < 0 || row >= Count()) {
        ClearSelection();
        return;
    }
    current_ = row;
    const int top = TopRow();
    const int page = RowsPerPage();
    // Scrolls only as far as needed. With 6 rows to a page and row 0 on top, selecting row 8 sets
    // the top to 8 - 6 + 1 = 3, which shows rows 3 to 8.
    if (row < top) verticalScrollBar()->setValue(row);
    else if (row >= top + page) verticalScrollBar()->setValue(row - page + 1);
    viewport()->update();
}

void TTitleList::ClearSelection()
{
    current_ = -1;
    viewport()->update();
}

std::string TTitleList::RowText(int row) const { return RowAt(row).text; }

TTitleList::Row TTitleList::RowAt(int row) const
{
    if (row < 0 || row >= Count() || !source_) return Row{};
    return source_(items_[row]);
}

void TTitleList::RepaintRows() { viewport()->update(); }

int TTitleList::RowAtY(int y) const
{
    // The space below the last row belongs to no row, so a y there gives -1.
    const int row = TopRow() + y / itemHeight_;
    return row >= 0 && row < Count() ? row : -1;
}

void TTitleList::UpdateScrollRange()
{
    // The last scroll position puts the last row at the bottom of the page: 20 rows at 6 to a page
    // scroll from 0 to 14. If all rows fit, the range is 0 to 0.
    const int full = std::max(viewport()->height() / itemHeight_, 1);
    verticalScrollBar()->setRange(0, std::max(Count() - full, 0));
    verticalScrollBar()->setPageStep(full);
}

void TTitleList::UserSelect(int row)
{
    // A click below the last row arrives here as -1 and keeps the selection, where SelectRow would
    // clear it.
    if (row < 0 || row >= Count()) return;
    SelectRow(row);
    emit SelectionChanged(row);
}

void TTitleList::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    p.setFont(font());
    p.fillRect(event->rect(), background_);
    if (!source_) return;
    const QFontMetrics metrics(font());
    const int first = TopRow() + event->rect().top() / itemHeight_;
    // With rows of 16 and row 3 on top, an exposed area from y 20 to 50 draws rows 3 + 1 = 4 to 3
    // + 3 = 6. An empty list makes last -1, and the loop does not run.
    const int last = std::min(Count() - 1, TopRow() + event->rect().bottom() / itemHeight_);
    for (int row = std::max(first, 0); row <= last; ++row) {
        const QRect r(0, (row - TopRow()) * itemHeight_, viewport()->width(), itemHeight_);
        const Row data = source_(items_[row]);
        if (row == current_) {
            p.fillRect(r, selectedBack_);
            p.setPen(selectedText_);
        } else {
            p.setPen(data.color);
        }
        // drawText takes the baseline at a point, so the ascent is added to keep the text inside
        // its row.
        p.drawText(QPoint(r.left(), r.top() + metrics.ascent()), platform::ToScreen(data.text));
    }
}

void TTitleList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void TTitleList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) UserSelect(RowAtY(event->position().toPoint().y()));
}

void TTitleList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = RowAtY(event->position().toPoint().y());
    if (event->button() != Qt::LeftButton || row < 0) return;
    // Selecting first means that SelectionChanged is out before RowActivated.
    UserSelect(row);
    emit RowActivated(row, (event->modifiers() & Qt::ControlModifier) != 0);
}

void TTitleList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        // With no selection current_ is -1, so Down picks row 0. On the last row the same row is
        // selected and signalled again; in an empty list the result is -1, which UserSelect
        // ignores.
        UserSelect(std::min(current_ + 1, Count() - 1));
    } else if (event->key() == Qt::Key_Up && event->modifiers() == Qt::NoModifier) {
        UserSelect(std::max(current_ - 1, 0));
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

}  // namespace miruka
