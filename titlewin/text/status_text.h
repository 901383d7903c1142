#pragma once
// The texts of the status line and the labels of the display orders.
#include <string>

namespace miruka {

// The status line's label of display order 0 to 6.
const char* DisplayOrderLabel(int order);

struct StatusState {
    int displayOrder = 0;
    bool noticesShown = true;
    bool idSelection = false;
    bool editorAlign = true;    // EditorFormALine
    int shownCount = 0;
    int markCounter = 0;
};

// "　%s│%s│%s│%s｜ｱｰﾃｨｸﾙ：%d  ﾏｰｸ：%d"
std::string StatusLineText(const StatusState& s);

// The part of the status line before the mark count: what is measured to repaint only
// the mark count.
std::string StatusTextBeforeMarks(const StatusState& s);

// The four click segments of the status line, measured in the status font.
constexpr const char* kStatusSegmentLabels[4] = {"　ｺﾒﾝﾄﾂﾘｰ表示│", "お知らせ OFF｜", "ＩＤ選択中｜", "ｴﾃﾞｨﾀ自動整列｜"};

// The segment (1 to 4) a click at x falls in, from the widths of the four labels; 0
// right of them.
int StatusSegmentAt(int x, const int widths[4]);

// The command a click on segment 1 to 3 sends (next order, notices, ID selection);
// segment 4 is the editor arrangement unless the editor runs.
int StatusSegmentCommand(int segment);

}  // namespace miruka
