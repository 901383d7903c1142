#include "artwin/inner_window.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "artwin/text/article_layout.h"
#include "platform/text.h"

namespace miruka {

namespace {

const char kRowIndent[] = "   ";
const QColor kHitBack(255, 0, 255);

}  // namespace

TInnerWindow::TInnerWindow(QWidget* parent, const DisplayRows& rows, std::function<bool()> drawing)
    : QAbstractScrollArea(parent), rows_(rows), drawing_(std::move(drawing))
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
    bar->setRange(0, ScrollRangeRows(rows_.Count(), linesPerPage_));
    bar->setPageStep(PageRows());
    viewport()->update();
}

int TInnerWindow::RowPosition() const { return verticalScrollBar()->value(); }

void TInnerWindow::ScrollToRow(int row)
{
    verticalScrollBar()->setValue(row);
    viewport()->update();
}

void TInnerWindow::scrollContentsBy(int, int) { viewport()->update(); }

// Keys are the article window's: the keyboard table and the keyboard pointer mode.
void TInnerWindow::keyPressEvent(QKeyEvent* event) { event->ignore(); }
void TInnerWindow::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

int TInnerWindow::WidthOf(const std::string& cp932) const
{
    return QFontMetrics(look_.font).horizontalAdvance(platform::ToScreen(cp932));
}

void TInnerWindow::DrawText(QPainter& p, int x, int row, const std::string& text, const QColor& fore, const QColor& back)
{
    const int h = look_.lineHeight;
    const int y = (row - RowPosition()) * h;
    const QString shown = platform::ToScreen(text);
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
    if (drawing_ && !drawing_()) return;
    p.setFont(look_.font);
    const int h = look_.lineHeight;
    const int first = RowPosition() + std::max(0, event->rect().top()) / h;
    const int last = std::min({rows_.Count() - 1, kMaxDisplayRows, RowPosition() + event->rect().bottom() / h});

    for (int r = std::max(0, first); r <= last; ++r) {
        const std::string text = kRowIndent + rows_.rows[static_cast<size_t>(r)];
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
        if (hit.length <= 0 || hit.row < first || hit.row > last) continue;
        const std::string text = kRowIndent + rows_.rows[static_cast<size_t>(hit.row)];
        const size_t from = std::min(text.size(), static_cast<size_t>(std::max(0, hit.column) + 3));
        const std::string marked = text.substr(from, static_cast<size_t>(hit.length));
        DrawText(p, WidthOf(text.substr(0, from)), hit.row, marked, Qt::white, kHitBack);
    }

    // The page mark on the first row the last page shows for the first time.
    const int mark = PageMarkRow(rows_.Count(), linesPerPage_);
    if (mark >= 0 && !look_.pageMark.empty()) DrawText(p, 0, mark, look_.pageMark, look_.pageMarkColor, QColor());
}

}  // namespace miruka
