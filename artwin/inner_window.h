#pragma once
// TInnerWindow: the text pane of an article window ("ArticleLine"). It draws the display
// rows of its article window with the selection colours, the search hits and the page
// mark, and scrolls by rows: one line height per row, a page being one row less than
// the rows that fit.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>

#include <functional>
#include <string>
#include <vector>

#include "artwin/text/display_rows.h"

namespace miruka {

class TInnerWindow : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Look {
        QFont font;
        int lineHeight = 16;
        QColor background, text;          // ArtBkColor, ArtColor
        QColor selectedBack, selectedText; // ActBarColor, ActTextColor
        QColor pageMarkColor;
        std::string pageMark;             // cp932, at most 3 bytes
    };

    // `rows` belong to the article window and outlive the pane; `drawing` says whether
    // the title window shows titles (nothing is drawn while it shows none).
    TInnerWindow(QWidget* parent, const DisplayRows& rows, std::function<bool()> drawing);

    void SetLook(const Look& look);
    const Look& CurrentLook() const { return look_; }

    // The rows that fit; sets the scroll range (the rows changed or the pane was sized).
    void SetLinesPerPage(int lines);
    int LinesPerPage() const { return linesPerPage_; }
    void RowsChanged();

    int RowPosition() const;
    void ScrollToRow(int row);
    int PageRows() const { return linesPerPage_ > 1 ? linesPerPage_ - 1 : 1; }

    // One piece of text as the last paint drew it (x in pixels, row index, cp932).
    struct Drawn {
        int x = 0;
        int row = 0;
        std::string text;
        QColor fore, back;       // back invalid: drawn transparent
    };
    const std::vector<Drawn>& LastPaint() const { return painted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void DrawText(QPainter& p, int x, int row, const std::string& text, const QColor& fore, const QColor& back);
    int WidthOf(const std::string& cp932) const;

    const DisplayRows& rows_;
    std::function<bool()> drawing_;
    Look look_;
    int linesPerPage_ = 0;
    std::vector<Drawn> painted_;
};

}  // namespace miruka
