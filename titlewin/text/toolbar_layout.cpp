/*
 * Keeps the toolbar as one ordered table from which the shown buttons, their positions and their
 * enabled flags are derived. TitleToolButtons walks the table and lays out what is not hidden,
 * while ToolTipTextAt works from fixed pixel ranges and takes the order labels from
 * ShownOrderLabels. ToolbarFlags disables the button of the order or column in force, so a load or
 * a choice has to pass through it.
 */
#include "titlewin/text/toolbar_layout.h"

#include "app/command_ids.h"

namespace miruka {

namespace {

// The index is the display order, so 811 stands last as order 6. It is absent from
// kOrderButtonNumbers, which means the settings cannot hide it.
const int kOrderButtons[7] = {806, 807, 808, 809, 810, 823, 811};
const int kColumnButtons[4] = {815, 816, 817, 818};
const int kOrderButtonNumbers[6] = {806, 807, 808, 809, 810, 823};   // numbers 6 to 11
const char* const kOrderButtonLabels[6] = {"ｵﾘｼﾞﾅﾙ表示", "逆 順 表 示", "ﾌｫｰﾗﾑ順表示",
                                           "ﾍｯﾀﾞｰ順表示", "ＩＤ順表示", "時刻順表示"};

// The sequence here is the sequence on screen from left to right.
const ToolButton kAllButtons[] = {
    {801, CM_NEW_LOAD, "新規読み込み", false},
    {802, CM_APPEND_LOAD, "追加読み込み", false},
    {804, CM_EXTRACT, "ｱｰﾃｨｸﾙ抽出", true},
    {822, CM_ISH_RESTORE, "ＩＳＨ復元 ", true},
    {812, CM_NEW_SEARCH, "新 規 検 索", false},
    {813, CM_NARROW_SEARCH, "絞り込み検索", false},
    {814, CM_BACK_BEFORE_SEARCH, "検索前に戻る", true},
    {815, CM_COLUMN_FORUM, "ﾌｫｰﾗﾑ表示", false},
    {816, CM_COLUMN_ID, "ＩＤ表示 ", false},
    {817, CM_COLUMN_DATE, "年月日表示", false},
    {818, CM_COLUMN_FORUM_ID, "ﾌｫｰﾗﾑ+ID表示", true},
    {806, CM_ORDER_FILE, nullptr, false},
    {807, CM_ORDER_REVERSE, nullptr, false},
    {808, CM_ORDER_FORUM, nullptr, false},
    {809, CM_ORDER_HEADER, nullptr, false},
    {810, CM_ORDER_ID, nullptr, false},
    {823, CM_ORDER_TIME, nullptr, false},
    {811, CM_ORDER_TREE, "ｺﾒﾝﾄﾂﾘｰ表示", true},
    {819, CM_FIRST_TITLE, "ﾀｲﾄﾙの先頭に", false},
    {820, CM_LAST_TITLE, "ﾀｲﾄﾙの最終に", true},
    {864, CM_HELP_CONTENTS, nullptr, false},
};

int OrderButtonNumber(int button)
{
    for (int k = 0; k < 6; ++k)
        if (kOrderButtonNumbers[k] == button) return 6 + k;
    return 0;
}

bool AlwaysEnabled(int button) { return button == 801 || button == 812 || button == 864; }

}  // namespace

std::vector<ToolButton> TitleToolButtons(int hidden1, int hidden2, int screenWidth)
{
    std::vector<ToolButton> shown;
    int x = kToolbarLeft;
    for (ToolButton b : kAllButtons) {
        const int number = OrderButtonNumber(b.id);
        // The test for 0 keeps a hidden setting of 0 from matching every button that has no order
        // number.
        if (number != 0 && (number == hidden1 || number == hidden2)) continue;
        if (b.id == 864 && screenWidth < 701) continue;
        b.x = x;
        // x advances for shown buttons only, so a hidden one leaves no gap. The third button
        // starts at 70 and has a separator, which puts the fourth at 70 + 32 + 6 = 108.
        x += kToolButtonWidth + (b.separatorAfter ? kToolSeparatorWidth : 0);
        shown.push_back(b);
    }
    return shown;
}

std::vector<std::string> ShownOrderLabels(int hidden1, int hidden2)
{
    std::vector<std::string> labels;
    for (int k = 0; k < 6 && labels.size() < 4; ++k)
        if (6 + k != hidden1 && 6 + k != hidden2) labels.push_back(kOrderButtonLabels[k]);
    return labels;
}

std::string ToolTipTextAt(int x, const std::vector<std::string>& orderLabels)
{
    struct Range { int left; const char* text; int orderLabel; };
    // These left edges equal those of TitleToolButtons when two order buttons are hidden, leaving
    // four label places from 382 to 478.
    static const Range kRanges[] = {
        {6, "新規読み込み", -1}, {38, "追加読み込み", -1}, {70, "ｱｰﾃｨｸﾙ抽出", -1},
        {108, "ＩＳＨ復元 ", -1}, {146, "新 規 検 索", -1}, {178, "絞り込み検索", -1},
        {210, "検索前に戻る", -1}, {248, "ﾌｫｰﾗﾑ表示", -1}, {280, "ＩＤ表示 ", -1},
        {312, "年月日表示", -1}, {344, "ﾌｫｰﾗﾑ+ID表示", -1}, {382, nullptr, 0},
        {414, nullptr, 1}, {446, nullptr, 2}, {478, nullptr, 3},
        {510, "ｺﾒﾝﾄﾂﾘｰ表示", -1}, {548, "ﾀｲﾄﾙの先頭に", -1}, {580, "ﾀｲﾄﾙの最終に", -1},
    };
    for (const Range& r : kRanges) {
        // A range covers 32 pixels, such as 70 to 101; the separator at 102 to 107 gives no text.
        if (x < r.left || x > r.left + kToolButtonWidth - 1) continue;
        if (r.text != nullptr) return r.text;
        return r.orderLabel < static_cast<int>(orderLabels.size()) ? orderLabels[r.orderLabel] : std::string();
    }
    return std::string();
}

int OrderButton(int order) { return order >= 0 && order < 7 ? kOrderButtons[order] : 0; }
int ColumnButton(int mode) { return mode >= 0 && mode < 4 ? kColumnButtons[mode] : 0; }

bool ToolbarFlags::Enabled(int button) const
{
    // This comes before the map, so ClearAll cannot disable these buttons; any other button
    // without a flag counts as disabled.
    if (AlwaysEnabled(button)) return true;
    const auto it = flags_.find(button);
    return it != flags_.end() && it->second;
}

void ToolbarFlags::ClearAll() { flags_.clear(); }

void ToolbarFlags::AfterLoad(int order, int columnMode)
{
    for (const ToolButton& b : kAllButtons) flags_[b.id] = true;
    flags_[813] = false;
    flags_[814] = false;
    flags_[OrderButton(order)] = false;
    // Mode 4 has no button, so all four column buttons stay enabled.
    if (ColumnButton(columnMode) != 0) flags_[ColumnButton(columnMode)] = false;
}

void ToolbarFlags::ChooseOrder(int order)
{
    for (int b : kOrderButtons) flags_[b] = true;
    flags_[OrderButton(order)] = false;
}

void ToolbarFlags::ChooseColumn(int mode)
{
    for (int b : kColumnButtons) flags_[b] = true;
    if (ColumnButton(mode) != 0) flags_[ColumnButton(mode)] = false;
}

}  // namespace miruka
