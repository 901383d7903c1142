#pragma once
// The pop-up menus of an article window's text pane: the one for selected rows, the one
// for a selected span (shown when the left button is released after a drag), and the
// macro pop-up of the right button. Their items, texts and enable rules; the pane shows
// them through the platform.
#include <string>
#include <vector>

namespace miruka {

struct MacroLabels;

struct PaneMenuItem {
    int id = 0;              // 0: a separator
    std::string text;        // cp932
    bool enabled = true;
};

// The items that paste into the response editor are greyed while none runs.
std::vector<PaneMenuItem> RowsPopup(bool editorRunning);
std::vector<PaneMenuItem> SpanPopup(bool editorRunning);

// "%s  \t%d" for every macro item with a label (up to the first empty one), then
// re-edit, the editor and the web browser; items 1 to 4 enabled by the article kind.
std::vector<PaneMenuItem> MacroPopup(const MacroLabels& labels, int kind);

}  // namespace miruka
