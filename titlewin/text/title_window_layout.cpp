/*
 * Divides the client height from both ends and rounds the list down to whole lines.
 */
#include "titlewin/text/title_window_layout.h"

#include <algorithm>

namespace miruka {

TitleWindowLayout LayOutTitleWindow(int clientHeight, int lineHeight, int toolbarHeight)
{
    TitleWindowLayout l;
    const int h = std::max(1, lineHeight);
    l.toolbarHeight = toolbarHeight;
    l.listTop = toolbarHeight;
    l.statusHeight = h + 10;
    l.statusTop = std::max(toolbarHeight, clientHeight - l.statusHeight);
    // With client height 400, lines of 16 and a toolbar of 30, the status line starts at 374; 344
    // pixels remain, giving 21 lines, 336 pixels and a surplus of 8.
    l.listHeight = std::max(0, l.statusTop - toolbarHeight) / h * h;
    l.linesPerPage = l.listHeight / h;
    l.surplus = l.statusTop - toolbarHeight - l.listHeight;
    return l;
}

}  // namespace miruka
