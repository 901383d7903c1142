/*
 * Builds the status line from a state snapshot and maps a click on it to a command. A click goes
 * through StatusSegmentAt to a segment number, which StatusSegmentCommand translates; 0 stands for
 * no hit and no command.
 */
#include "titlewin/text/status_text.h"

#include "app/command_ids.h"

namespace miruka {

const char* DisplayOrderLabel(int order)
{
    static const char* const kLabels[7] = {"ｵﾘｼﾞﾅﾙ表示 ", "逆 順 表 示", "ﾌｫｰﾗﾑ順表示", "ﾍｯﾀﾞｰ順表示",
                                           "ＩＤ順表示 ", "時刻順 表示", "ｺﾒﾝﾄﾂﾘｰ表示"};
    return order >= 0 && order < 7 ? kLabels[order] : "";
}

std::string StatusTextBeforeMarks(const StatusState& s)
{
    std::string text = "　";
    text += DisplayOrderLabel(s.displayOrder);
    text += "│";
    // The blanks in the shorter alternatives keep the parts behind them in place when a setting
    // changes.
    text += s.noticesShown ? "お知らせ ON " : "お知らせ OFF";
    text += "│";
    text += s.idSelection ? "ＩＤ選択中" : "　　　　　";
    text += "│";
    text += s.editorAlign ? "ｴﾃﾞｨﾀ自動整列" : "ｴﾃﾞｨﾀ非整列　";
    text += "｜ｱｰﾃｨｸﾙ：" + std::to_string(s.shownCount) + "  ﾏｰｸ：";
    return text;
}

std::string StatusLineText(const StatusState& s)
{
    return StatusTextBeforeMarks(s) + std::to_string(s.markCounter);
}

int StatusSegmentAt(int x, const int widths[4])
{
    int right = 0;
    for (int k = 0; k < 4; ++k) {
        right += widths[k];
        // The last two units of a label count for the next segment: with a first width of 100, x =
        // 97 gives 1 and x = 98 gives 2.
        if (x < right - 2) return k + 1;
    }
    return 0;
}

int StatusSegmentCommand(int segment)
{
    switch (segment) {
    case 1: return CM_NEXT_ORDER;
    case 2: return CM_SELECT_NOTICES;
    case 3: return CM_SELECT_ID;
    case 4: return CM_TOGGLE_EDITOR_ARRANGE;
    default: return 0;
    }
}

}  // namespace miruka
