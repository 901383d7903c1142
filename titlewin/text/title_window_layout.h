#pragma once
// Where the parts of the title window go in its client area: the toolbar across the
// top when it is shown, the status line at the bottom of the area as it is now, and
// the title list whole lines of what is left between them, so that neither shows cut,
// whatever height the window system gives the frame.
namespace miruka {

struct TitleWindowLayout {
    int toolbarHeight = 0;
    int listTop = 0;
    int listHeight = 0;
    int linesPerPage = 0;
    int statusTop = 0;
    int statusHeight = 0;
    int surplus = 0;   // pixels between the last whole line and the status line
};

// `lineHeight` is at least 1; the status line is a line and 10 pixels high.
TitleWindowLayout LayOutTitleWindow(int clientHeight, int lineHeight, int toolbarHeight);

}  // namespace miruka
