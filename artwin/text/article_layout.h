#pragma once
// How an article window divides its client area: the toolbar (when shown), the title
// bar pane one line plus 12 pixels high, and the text pane holding whole rows only; the
// frame gives up the pixels of a partial row. Also where the page mark stands.
namespace miruka {

struct PaneRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct ArticleLayout {
    int linesPerPage = 0;
    int leftover = 0;        // client pixels below the last whole row
    PaneRect toolBar;        // height 0 without toolbar
    PaneRect titleBar;
    PaneRect text;
};

// The layout of a client area `width` x `height` with rows `lineHeight` high.
ArticleLayout LayOutArticleWindow(int width, int height, int lineHeight, bool toolBar);

// The row of the page mark: with paging by one row less than a page, the first row
// that the last page shows for the first time. -1 when the article has no second page.
int PageMarkRow(int rowCount, int linesPerPage);

// The vertical scroll range of the text pane: the last row position.
int ScrollRangeRows(int rowCount, int linesPerPage);

}  // namespace miruka
