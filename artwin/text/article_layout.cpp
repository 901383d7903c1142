/*
 * Splits a window's height into toolbar, title bar and whole text rows, and derives paging rows
 * from the result.
 */
#include "artwin/text/article_layout.h"

#include "artwin/text/article_toolbar.h"

namespace miruka {

ArticleLayout LayOutArticleWindow(int width, int height, int lineHeight, bool toolBar)
{
    ArticleLayout l;
    const int h = lineHeight > 0 ? lineHeight : 1;
    const int t = toolBar ? kArticleToolBarHeight : 0;
    // With height 480, toolbar 38 and rows of 16, e is 414: 25 rows and 14 pixels left over.
    const int e = height - t - h - 12;
    l.linesPerPage = e > 0 ? e / h : 0;
    l.leftover = e > 0 ? e - h * l.linesPerPage : 0;
    l.toolBar = PaneRect{0, 0, width, t};
    l.titleBar = PaneRect{0, t, width, h + 12};
    l.text = PaneRect{0, t + h + 12, width, l.linesPerPage * h};
    return l;
}

int PageMarkRow(int rowCount, int linesPerPage)
{
    if (linesPerPage <= 0) return -1;
    const int v = rowCount / linesPerPage;
    // 50 rows at 20 per page give v = 2 and row 39.
    return v > 0 ? (linesPerPage - 1) * v + 1 : -1;
}

int ScrollRangeRows(int rowCount, int linesPerPage)
{
    const int range = rowCount - linesPerPage + 1;
    return range > 0 ? range : 0;
}

}  // namespace miruka
