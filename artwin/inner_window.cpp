/*
 * Paints the article's rows and turns drags into a selection and then a command. The rows belong
 * to the article window, which calls RowsChanged after replacing them. The scroll bar counts rows,
 * not pixels, so painting and hit testing convert with look_.lineHeight. A drag runs through
 * ButtonDown, PointerMoved and ButtonUp, called by the mouse events here or by the article
 * window's keyboard pointer mode. ButtonUp shows the pop-up and hands the chosen id to the owner.
 */
#include "artwin/inner_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "artwin/text/article_layout.h"
#include "artwin/text/selection_popups.h"
#include "artwin/text/selection_text.h"
#include "platform/modal.h"
#include "platform/text.h"

namespace miruka {

namespace {

// Three bytes wide; the search hits in paintEvent add the same 3 to their column, so the two must
// change together.
const char kRowIndent[] = "   ";
const QColor kHitBack(255, 0, 255);

}  // namespace

TInnerWindow::TInnerWindow(QWidget* parent, DisplayRows& rows, Owner owner)
    : QAbstractScrollArea(parent), rows_(rows), owner_(std::move(owner))
{
    setObjectName(QStringLiteral("ArticleLine"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(1);
}

void TInnerWindow::SetLook(const Look& look)
{
    look_ = look;
    // The height is a divisor in paintEvent and RowAt, so it may not be zero.
    if (look_.lineHeight < 1) look_.lineHeight = 1;
    viewport()->update();
}

void TInnerWindow::SetLinesPerPage(int lines)
{
    linesPerPage_ = lines;
    RowsChanged();
}

void TInnerWindow::RowsChanged()
{
    QScrollBar* bar = verticalScrollBar();
    // setRange also pulls the current position into the new range, so a shorter article cannot
    // stay scrolled past its end.
    bar->setRange(0, ScrollRangeRows(rows_.Count(), linesPerPage_));
    bar->setPageStep(PageRows());
    viewport()->update();
}

int TInnerWindow::RowPosition() const { return verticalScrollBar()->value(); }

void TInnerWindow::ScrollToRow(int row)
{
    // The scroll bar clamps the value, so callers may pass a row before the first or past the last
    // position.
    verticalScrollBar()->setValue(row);
    viewport()->update();
}

void TInnerWindow::scrollContentsBy(int, int) { viewport()->update(); }

// Keys are the article window's: the keyboard table and the keyboard pointer mode.
void TInnerWindow::keyPressEvent(QKeyEvent* event) { event->ignore(); }
// An ignored key event travels up the parent widgets, which is how keys reach the article window
// while this pane has the focus.
void TInnerWindow::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

int TInnerWindow::WidthOf(const std::string& cp932) const
{
    // Measures the converted text in the same font as DrawText, so that hit testing agrees with
    // what is painted.
    return QFontMetrics(look_.font).horizontalAdvance(platform::ToScreen(cp932));
}

void TInnerWindow::DrawText(QPainter& p, int x, int row, const std::string& text, const QColor& fore, const QColor& back)
{
    const int h = look_.lineHeight;
    const int y = (row - RowPosition()) * h;
    const QString shown = platform::ToScreen(text);
    // An invalid colour means no fill, and the text goes over what is already there.
    if (back.isValid()) p.fillRect(QRect(x, y, QFontMetrics(look_.font).horizontalAdvance(shown), h), back);
    p.setPen(fore);
    p.drawText(QRect(x, y, viewport()->width() * 4, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    painted_.push_back(Drawn{x, row, text, fore, back});
}

void TInnerWindow::paintEvent(QPaintEvent* event)
{
    painted_.clear();
    QPainter p(viewport());
    p.fillRect(event->rect(), look_.background);
    // The background is filled before this test, so a pane with nothing to show is blank rather
    // than stale.
    if (owner_.drawing && !owner_.drawing()) return;
    p.setFont(look_.font);
    const int h = look_.lineHeight;
    // Only rows touched by the exposed rectangle are drawn. With row height 16, top row 10 and a
    // rectangle from y 40 to 79, first is 10 + 2 = 12 and last is 10 + 4 = 14. With no rows, last
    // is -1 and the loop does not run.
    const int first = RowPosition() + std::max(0, event->rect().top()) / h;
    const int last = std::min({rows_.Count() - 1, kMaxDisplayRows, RowPosition() + event->rect().bottom() / h});

    for (int r = std::max(0, first); r <= last; ++r) {
        const std::string text = kRowIndent + rows_.rows[static_cast<size_t>(r)];
        // A row beyond the end of the flags counts as not selected.
        const bool selected = static_cast<size_t>(r) < rows_.flags.size() && rows_.flags[static_cast<size_t>(r)] == 'Y';
        if (selected) {
            DrawText(p, 0, r, text, look_.selectedText, look_.selectedBack);
        } else {
            p.fillRect(QRect(0, (r - RowPosition()) * h, viewport()->width(), h), look_.background);
            DrawText(p, 0, r, text, look_.text, QColor());
        }
    }

    // The search hits, white on magenta from their byte of the row.
    for (const HitRow& hit : rows_.hits) {
        // The range test also keeps the index below valid, since last never exceeds the final row.
        if (hit.length <= 0 || hit.row < first || hit.row > last) continue;
        const std::string text = kRowIndent + rows_.rows[static_cast<size_t>(hit.row)];
        // Offsets are bytes of the indented text: column 5 starts at byte 8. The clamp keeps
        // substr from throwing when the column lies past the end of the row.
        const size_t from = std::min(text.size(), static_cast<size_t>(std::max(0, hit.column) + 3));
        const std::string marked = text.substr(from, static_cast<size_t>(hit.length));
        DrawText(p, WidthOf(text.substr(0, from)), hit.row, marked, Qt::white, kHitBack);
    }

    // The span being selected, over its row.
    if (selection_.SpanSelected() && selection_.SpanRow() >= first && selection_.SpanRow() <= last) {
        const std::string measured = MeasuredRowText(rows_.rows[static_cast<size_t>(selection_.SpanRow())]);
        const std::string before = CharacterRange(measured, 0, selection_.SpanStart());
        DrawText(p, WidthOf(before), selection_.SpanRow(), selection_.Span(), look_.selectedText, look_.selectedBack);
    }

    // The page mark on the first row the last page shows for the first time.
    const int mark = PageMarkRow(rows_.Count(), linesPerPage_);
    // Drawn last and at x 0, so it appears in the row's indent; the article window passes at most
    // three bytes for it.
    if (mark >= 0 && !look_.pageMark.empty()) DrawText(p, 0, mark, look_.pageMark, look_.pageMarkColor, QColor());
}

// ---- selection ------------------------------------------------------------------

int TInnerWindow::RowAt(int y) const { return y / look_.lineHeight + firstVisible_; }

void TInnerWindow::ButtonDown(const QPoint& at)
{
    // RowAt adds firstVisible_, so it has to be current before the press is converted. With top
    // row 10 and height 16, y 40 gives row 12.
    firstVisible_ = RowPosition();
    selection_.Press(RowAt(at.y()), at.x(), rows_, [this](const std::string& t) { return WidthOf(t); });
    viewport()->update();
}

void TInnerWindow::PointerMoved(const QPoint& at)
{
    // Moves without a preceding press are dropped here.
    if (!selection_.ButtonDown()) return;
    QPoint p = at;
    const int h = look_.lineHeight;
    if (p.y() >= viewport()->height()) {
        // Dragging below the pane scrolls it down two rows at a time.
        ScrollToRow(RowPosition() + 2);
        // Read back instead of adding 2, because the scroll bar may have stopped at the end of its
        // range.
        firstVisible_ = RowPosition();
        p.setY(viewport()->height() - 1);
    } else if (p.y() <= 0) {
        // And above it up, never past the row the drag began on.
        if (firstVisible_ - 2 >= selection_.AnchorRow()) {
            // With the drag begun on row 7 and row 10 on top, 8 >= 7 allows a scroll to row 8; the
            // next test, 6 >= 7, fails and the pane stays.
            ScrollToRow(RowPosition() - 2);
            firstVisible_ = RowPosition();
        }
        p.setY(0);
    }
    const int row = RowAt(p.y());
    switch (selection_.Move(row, p.x(), rows_, [this](const std::string& t) { return WidthOf(t); })) {
    case TextSelection::Repaint::None: break;
    case TextSelection::Repaint::AnchorRow:
        viewport()->update(QRect(0, (selection_.AnchorRow() - RowPosition()) * h, viewport()->width(), h));
        break;
    case TextSelection::Repaint::Pane: viewport()->update(); break;
    }
}

void TInnerWindow::ButtonUp(const QPoint& at)
{
    const TextSelection::Popup popup = selection_.Release();
    // Stays 0 when no pop-up opens, and 0 is not sent as a command.
    int chosen = 0;
    if (popup != TextSelection::Popup::None) {
        repaint();
        const bool editor = owner_.editorRunning && owner_.editorRunning();
        chosen = TrackMenu(this, popup == TextSelection::Popup::Rows ? RowsPopup(editor) : SpanPopup(editor),
                           viewport()->mapToGlobal(at));
        selection_.PopupClosed();
    }
    selection_.EndDrag();
    viewport()->update();
    // The command comes after the pop-up has closed; the flags and the span wait for it.
    if (chosen != 0 && owner_.command) owner_.command(chosen);
}

int TInnerWindow::TrackMenu(QWidget* parent, const std::vector<PaneMenuItem>& items, const QPoint& at)
{
    std::vector<platform::PopupEntry> entries;
    for (const PaneMenuItem& item : items) entries.push_back(platform::PopupEntry{item.id, item.text, item.enabled});
    return platform::TrackPopup(parent, entries, at.x(), at.y());
}

void TInnerWindow::ClearRowFlags()
{
    // Overwrites the flags in place, so there is still one for each row that had one.
    std::fill(rows_.flags.begin(), rows_.flags.end(), 'N');
    viewport()->update();
}

void TInnerWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        ButtonDown(event->position().toPoint());
        return;
    }
    if (event->button() == Qt::RightButton && owner_.rightButton) {
        // Screen coordinates, because the owner opens its pop-up from them.
        const QPoint global = event->globalPosition().toPoint();
        owner_.rightButton(global.x(), global.y());
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void TInnerWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A move event carries no single button, so the set of held buttons is tested.
    if (event->buttons() & Qt::LeftButton) PointerMoved(event->position().toPoint());
}

void TInnerWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button must not end a drag made with the left one.
    if (event->button() == Qt::LeftButton) ButtonUp(event->position().toPoint());
}

}  // namespace miruka
