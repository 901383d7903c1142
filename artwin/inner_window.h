#pragma once
// TInnerWindow: the text pane of an article window ("ArticleLine"). It draws the display
// rows of its article window with the selection colours, the search hits and the page
// mark, and scrolls by rows: one line height per row, a page being one row less than
// the rows that fit. Dragging with the left button selects rows or a span of one row
// (TextSelection); releasing it shows the pop-up of actions, whose chosen command goes
// to the article window. The right button shows the article window's macro pop-up.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>

#include <functional>
#include <string>
#include <vector>

#include "artwin/text/display_rows.h"
#include "artwin/text/text_selection.h"

namespace miruka {

struct PaneMenuItem;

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

    // What the pane asks of its article window.
    struct Owner {
        std::function<bool()> drawing;          // the title window shows titles
        std::function<bool()> editorRunning;    // the paste items are enabled
        std::function<void(int)> command;       // an item chosen from a selection pop-up
        std::function<void(int, int)> rightButton;   // at the global position x, y
    };

    // `rows` belong to the article window and outlive the pane; nothing is drawn while
    // the title window shows no titles.
    TInnerWindow(QWidget* parent, DisplayRows& rows, Owner owner);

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

    // The selection, driven by the mouse or by the keyboard pointer mode (positions in
    // the pane's own coordinates).
    TextSelection& Selection() { return selection_; }
    void ButtonDown(const QPoint& at);
    void PointerMoved(const QPoint& at);
    void ButtonUp(const QPoint& at);
    // Every row flag back to 'N' and repaint (the commands end so).
    void ClearRowFlags();

    // A pop-up of the pane's items at the global position `at`, tracked until an item is
    // chosen (its id) or it is dismissed (0).
    static int TrackMenu(QWidget* parent, const std::vector<PaneMenuItem>& items, const QPoint& at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void DrawText(QPainter& p, int x, int row, const std::string& text, const QColor& fore, const QColor& back);
    int WidthOf(const std::string& cp932) const;
    int RowAt(int y) const;
    void ShowPopup(TextSelection::Popup popup, const QPoint& at);

    DisplayRows& rows_;
    Owner owner_;
    TextSelection selection_;
    int firstVisible_ = 0;
    Look look_;
    int linesPerPage_ = 0;
    std::vector<Drawn> painted_;
};

}  // namespace miruka
