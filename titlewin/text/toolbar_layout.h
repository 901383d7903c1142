#pragma once
// The title window's toolbar as data: which buttons show where, which are enabled, and
// the fixed ranges that decide the tip text under the mouse.
#include <map>
#include <string>
#include <vector>

#include "app/command_ids.h"

namespace miruka {

constexpr int kToolButtonWidth = 32;
constexpr int kToolSeparatorWidth = 6;
constexpr int kToolbarLeft = 6;
constexpr int kTipDelayMs = 200;

struct ToolButton {
    int id;               // the button and its bitmap: 801 ...
    int command;          // what it sends
    const char* tip;      // null: an order label, or no tip (864)
    bool separatorAfter;
    int x = 0;            // left edge when shown
};

// The shown buttons in order, left edges laid out from x = 6 with 32-pixel buttons and
// 6-pixel separators. Order buttons 806-810, 823 (numbers 6 to 11) are hidden when
// one of the two settings names them; 864 shows on a screen at least 701 pixels wide.
std::vector<ToolButton> TitleToolButtons(int hidden1, int hidden2, int screenWidth);

// The order-button labels (29-byte entries) of the shown order buttons: the table
// without the two hidden numbers, at most four.
std::vector<std::string> ShownOrderLabels(int hidden1, int hidden2);

// The tip text of the fixed range that holds x, or empty.
std::string ToolTipTextAt(int x, const std::vector<std::string>& orderLabels);

// The button of display order 0 to 6 and of column mode 0 to 3 (0 for mode 4).
int OrderButton(int order);
int ColumnButton(int mode);

// The enabled flags of the buttons. 801, 812 and 864 are always enabled.
class ToolbarFlags {
public:
    bool Enabled(int button) const;
    void Set(int button, bool on) { flags_[button] = on; }
    void ClearAll();
    // After a load: every flag but 813 and 814, then the current order's and column
    // mode's buttons cleared.
    void AfterLoad(int order, int columnMode);
    void ChooseOrder(int order);
    void ChooseColumn(int mode);

private:
    std::map<int, bool> flags_;
};

}  // namespace miruka
