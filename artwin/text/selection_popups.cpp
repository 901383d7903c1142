/*
 * Builds the text pane's pop-up menus as plain lists, in display order from top to bottom. The
 * rows and span menus are fixed apart from the editor items, which follow `editorRunning`. They
 * share some texts but use separate ids for copying, filing and browsing, so the id says which
 * kind of selection is meant. The macro menu starts with the user's labels and ends with fixed
 * items.
 */
#include "artwin/text/selection_popups.h"

#include <cstdio>

#include "app/command_ids.h"
#include "artwin/text/article_toolbar.h"
#include "artwin/text/macro_file.h"

namespace miruka {

namespace {

const char kToEditor[] = "ﾚｽｴﾃﾞｨﾀｰ　へ   ";
const char kToClipboard[] = "ｸﾘｯﾌﾟﾎﾞｰﾄﾞへ   ";
const char kToFile[] = "ﾌｧｲﾙへ書きこみ ";
const char kWebBrowser[] = "Webﾌﾞﾗｳｻﾞ起動 ";
const char kCancel[] = "CANCEL         ";

// Left at its defaults: the id 0 is what marks a separator.
const PaneMenuItem kSeparator{};

}  // namespace

std::vector<PaneMenuItem> RowsPopup(bool editorRunning)
{
    return {
        {CM_SEL_QUOTE_TO_EDITOR, "引用ﾏｰｸ付きﾚｽｴﾃﾞｨﾀｰへ", editorRunning},
        {CM_SEL_QUOTE_TO_CLIPBOARD, "引用ﾏｰｸ付きｸﾘｯﾌﾟﾎﾞｰﾄﾞへ", true},
        {CM_SEL_QUOTE_TO_EDITOR_PACKED, "引用ﾏｰｸ付きﾚｽｴﾃﾞｨﾀｰへ　(前詰)", editorRunning},
        {CM_SEL_QUOTE_TO_CLIPBOARD_PACKED, "引用ﾏｰｸ付きｸﾘｯﾌﾟﾎﾞｰﾄﾞへ(前詰)", true},
        {CM_SEL_ROWS_TO_EDITOR, kToEditor, editorRunning},
        {CM_SEL_ROWS_TO_CLIPBOARD, kToClipboard, true},
        {CM_SEL_ROWS_TO_FILE, kToFile, true},
        kSeparator,
        {CM_SEL_ROWS_WEB, kWebBrowser, true},
        kSeparator,
        {CM_SEL_CANCEL, kCancel, true},
    };
}

std::vector<PaneMenuItem> SpanPopup(bool editorRunning)
{
    return {
        {CM_SEL_SPAN_TO_EDITOR, kToEditor, editorRunning},
        {CM_SEL_SPAN_TO_CLIPBOARD, kToClipboard, true},
        {CM_SEL_SPAN_TO_FILE, kToFile, true},
        kSeparator,
        {CM_SEL_SPAN_SEARCH, "検索へ移行     ", true},
        kSeparator,
        {CM_SEL_SPAN_AS_ID, "ID設定         ", true},
        {CM_SEL_SPAN_AS_HANDLE, "ﾊﾝﾄﾞﾙ設定      ", true},
        kSeparator,
        {CM_SEL_SPAN_WEB, kWebBrowser, true},
        kSeparator,
        {CM_SEL_CANCEL, kCancel, true},
    };
}

std::vector<PaneMenuItem> MacroPopup(const MacroLabels& labels, int kind)
{
    std::vector<PaneMenuItem> items;
    const MacroItems allowed = MacroItemsForKind(kind);
    // k counts from 1 like the number shown, the labels from 0. The bound is tested before the
    // label is read, so a full set does not read past the last one.
    for (int k = 1; k <= kMacroLabelCount && !labels.labels[static_cast<size_t>(k - 1)].empty(); ++k) {
        char text[64];
        std::snprintf(text, sizeof text, "%s  \t%d", labels.labels[static_cast<size_t>(k - 1)].c_str(), k);
        // Macro ids have to follow the re-edit id without a gap: the third label gets the base id
        // + 3. An item the kind does not allow stays listed, but disabled.
        const int id = CM_ART_REEDIT_RESPONSE + k;
        items.push_back({id, text, allowed.Allows(id)});
    }
    items.push_back({CM_ART_REEDIT_RESPONSE, "ﾚｽﾌｧｲﾙ再編集", true});
    items.push_back(kSeparator);
    items.push_back({CM_EDITOR_START, "ｴﾃﾞｨﾀ起動", true});
    items.push_back(kSeparator);
    items.push_back({CM_ART_OPEN_FIRST_URL, kWebBrowser, true});
    return items;
}

}  // namespace miruka
