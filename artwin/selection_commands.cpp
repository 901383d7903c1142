// The actions on a selection in the text pane, chosen from its pop-ups: the selected
// rows copied or quoted to the clipboard and into the response editor, rows or a span
// appended to a file, a URL opened in the web browser, a span handed to the search or
// to the handle registration.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "app/command_ids.h"
#include "artwin/article_host.h"
#include "artwin/child_window.h"
#include "artwin/inner_window.h"
#include "artwin/response_editor.h"
#include "artwin/text/selection_file.h"
#include "artwin/text/selection_popups.h"
#include "artwin/text/selection_text.h"
#include "artwin/text/url_text.h"
#include "dialogs/handle_dlg.h"
#include "dialogs/multi_open_dlg.h"
#include "platform/desktop.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "store/file_facts.h"
#include "dialogs/text/search_history.h"

namespace miruka {

namespace {

const char kCaption[] = "MIRUKA";
const char kSearchCaption[] = "ｱｰﾃｨｸﾙ検索";
const char kWriteFileTitle[] = "抽出ﾌｧｲﾙ名";

}  // namespace

bool TChildWindow::SelectionCommand(int id)
{
    static const CommandEntry kSelectionCommands[] = {
        {CM_SEL_ROWS_TO_EDITOR, &TChildWindow::RowsToEditor},
        {CM_SEL_ROWS_TO_CLIPBOARD, &TChildWindow::CopyRows},
        {CM_SEL_QUOTE_TO_EDITOR, &TChildWindow::QuoteRowsToEditor},
        {CM_SEL_QUOTE_TO_CLIPBOARD, &TChildWindow::QuoteRows},
        {CM_SEL_QUOTE_TO_EDITOR_PACKED, &TChildWindow::QuoteRowsPackedToEditor},
        {CM_SEL_QUOTE_TO_CLIPBOARD_PACKED, &TChildWindow::QuoteRowsPacked},
        {CM_SEL_ROWS_TO_FILE, &TChildWindow::RowsToFile},
        {CM_SEL_ROWS_WEB, &TChildWindow::RowsToWeb},
        {CM_SEL_CANCEL, &TChildWindow::CancelSelection},
        {CM_SEL_SPAN_TO_EDITOR, &TChildWindow::SpanToEditor},
        {CM_SEL_SPAN_TO_CLIPBOARD, &TChildWindow::SpanToClipboard},
        {CM_SEL_SPAN_TO_FILE, &TChildWindow::SpanToFile},
        {CM_SEL_SPAN_SEARCH, &TChildWindow::SpanSearch},
        {CM_SEL_SPAN_AS_ID, &TChildWindow::SpanAsId},
        {CM_SEL_SPAN_AS_HANDLE, &TChildWindow::SpanAsHandle},
        {CM_SEL_SPAN_WEB, &TChildWindow::SpanToWeb},
    };
    const auto entry = std::find_if(std::begin(kSelectionCommands), std::end(kSelectionCommands),
                                    [id](const CommandEntry& c) { return c.id == id; });
    if (entry == std::end(kSelectionCommands)) return false;
    (this->*entry->run)();
    return true;
}

// The right button in the text pane: in macro mode, with the toolbar in place of the
// menu and no response editor running, the macro items by their labels in the macro
// file, re-editing, the editor and the browser; the chosen one runs in the window.
void TChildWindow::MacroItemsPopup(int x, int y)
{
    const Settings& config = host_.Config();
    const Article* a = Shown();
    if (!config.macroMode || config.toolBar != 1 || host_.ResponseEditorRunning() || a == nullptr) return;
    MacroMenuLabels();
    const int chosen = TInnerWindow::TrackMenu(this, MacroPopup(host_.MacroMenuLabels(), a->kind), QPoint(x, y));
    if (chosen != 0) Command(chosen);
}

// ---- rows to the clipboard and the editor -----------------------------------------

void TChildWindow::CopyRows()
{
    inner_->Selection().ClearAfterPopup();
    platform::SetClipboardText(SelectedRowsText(rows_.rows, rows_.flags));
    inner_->ClearRowFlags();
}

// Unquoted rows pasted into a response make it the user's: the watcher keeps the file
// even when it ends as it began.
void TChildWindow::RowsToEditor()
{
    CopyRows();
    ResponseEditor::Instance().KeepResponse();
    PasteIntoEditor();
}

void TChildWindow::QuoteToClipboard(bool packed)
{
    inner_->Selection().ClearAfterPopup();
    platform::SetClipboardText(QuotedRowsText(rows_.rows, rows_.flags, host_.Config().lineTopper, packed));
    inner_->ClearRowFlags();
}

void TChildWindow::QuoteRows() { QuoteToClipboard(false); }
void TChildWindow::QuoteRowsPacked() { QuoteToClipboard(true); }

void TChildWindow::QuoteRowsToEditor()
{
    QuoteToClipboard(false);
    PasteIntoEditor();
}

void TChildWindow::QuoteRowsPackedToEditor()
{
    QuoteToClipboard(true);
    PasteIntoEditor();
}

// The text is on the clipboard; the editor, another program, is brought forward for the
// user to paste it (no message reaches another program's window here).
void TChildWindow::PasteIntoEditor() { EditorToFront(); }

void TChildWindow::CancelSelection()
{
    inner_->Selection().ClearAfterPopup();
    inner_->ClearRowFlags();
}

// ---- the span ------------------------------------------------------------------

void TChildWindow::SpanToClipboard()
{
    inner_->Selection().ClearAfterPopup();
    platform::SetClipboardText(CutWhole(inner_->Selection().Span(), kClipboardSpanBytes));
    inner_->viewport()->update();
}

void TChildWindow::SpanToEditor()
{
    SpanToClipboard();
    PasteIntoEditor();
}

// The span becomes the search text: it goes into the search dialog's history as the
// selected entry, and the title window's new search opens with it.
void TChildWindow::SpanSearch()
{
    const std::string text = SearchTextFromSpan(inner_->Selection().Span());
    if (text.empty()) return;
    std::unique_ptr<platform::RegKey> key = platform::Registry::Instance().CreateKey(kSearchHistoryKey);
    if (!key) {
        platform::MessageBox(this, std::string(kSearchHistoryKey) + " ﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした", "");
        return;
    }
    std::vector<std::optional<std::string>> stored;
    for (int n = 0; n < kHistoryEntries; ++n) {
        std::string entry;
        if (key->QueryString(HistoryEntryName(kSearchCaption, n), kHistoryEntryBytes + 1, entry)) stored.emplace_back(entry);
        else stored.emplace_back();
    }
    const HistoryAddition added = AddToStoredHistory(stored, text);
    for (const auto& [n, entry] : added.writes) key->SetString(HistoryEntryName(kSearchCaption, n), entry);
    key->SetDword(HistorySelectionName(kSearchCaption), static_cast<uint32_t>(added.selected));
    key->Flush();
    host_.PostTitleCommand(CM_NEW_SEARCH);
}

THandleDlg* TChildWindow::HandleRegistration()
{
    if (THandleDlg* open = THandleDlg::Find()) return open;
    return host_.OpenHandleRegistration();
}

void TChildWindow::SpanAsId()
{
    THandleDlg* dialog = HandleRegistration();
    if (dialog == nullptr) return;
    dialog->SetIdText(IdFromSpan(inner_->Selection().Span()));
    dialog->MarkIdFromSelection();
}

void TChildWindow::SpanAsHandle()
{
    THandleDlg* dialog = HandleRegistration();
    if (dialog == nullptr) return;
    dialog->SetHandleText(HandleFromSpan(inner_->Selection().Span()));
    const Article* a = Shown();
    if (!dialog->IdFromSelection() && a != nullptr) dialog->SetIdText(IdFromSpan(std::string(a->id, strnlen(a->id, sizeof a->id))));
}

// ---- to a file -------------------------------------------------------------------

// The file dialog started at WriteFile; the text is appended to the chosen file, whose
// name becomes WriteFile. False when nothing was written.
bool TChildWindow::ChooseAndAppend(const std::string& text)
{
    std::string path = host_.Config().writeFile;
    if (path.empty()) path = "*.*";
    if (path.find('*') == std::string::npos) WildcardOf(path);
    std::vector<std::string> selected;
    TMultiOpenDlg dialog(this, path, TMultiOpenDlg::kModeOther, selected, kWriteFileTitle, host_.OpenDialogKey());
    if (platform::RunDialog(dialog, TMultiOpenDlg::kResourceId) != platform::IdOk) return false;
    if (HasWildcard(path)) path = selected.empty() ? std::string() : selected.front();
    if (path.empty()) return false;
    if (!AppendSelectionToFile(path, text)) {
        platform::MessageBox(this, kCouldNotAppendOpen, kCaption, platform::Icon::Error);
        return false;
    }
    host_.SetWriteFile(path);
    return true;
}

void TChildWindow::RowsToFile()
{
    if (ChooseAndAppend(SelectedRowsText(rows_.rows, rows_.flags))) std::fill(rows_.flags.begin(), rows_.flags.end(), 'N');
    inner_->viewport()->update();
}

void TChildWindow::SpanToFile()
{
    ChooseAndAppend(SpanFileText(inner_->Selection().Span()));
    inner_->viewport()->update();
}

// ---- the web browser -----------------------------------------------------------------

// The browser WebExe, or the desktop's own when none is set, on `address` as one
// argument of its own.
void TChildWindow::OpenInBrowser(const std::string& address)
{
    const std::string& webExe = host_.Config().webExe;
    bool started = false;
    if (!address.empty())
        started = WebBrowserSet(webExe) ? platform::StartDetachedArguments(WebArguments(webExe, address))
                                        : platform::OpenWebAddress(address);
    if (started) return;
    platform::Beep();
    platform::MessageBox(this, "Failed to open Web", kCaption, platform::Icon::Error);
}

void TChildWindow::SpanToWeb() { OpenInBrowser(WebAddressOfSpan(inner_->Selection().Span())); }

void TChildWindow::RowsToWeb()
{
    const int row = FirstUrlRow(rows_.rows, rows_.flags, true);
    inner_->ClearRowFlags();
    OpenUrlOfRow(row);
}

void TChildWindow::OpenFirstUrl() { OpenUrlOfRow(FirstUrlRow(rows_.rows, rows_.flags, false)); }

// The URL of the row goes on the clipboard and to the browser.
void TChildWindow::OpenUrlOfRow(int row)
{
    if (row < 0) {
        platform::MessageBox(this, kNoUrlFound, kCaption, platform::Icon::Error);
        return;
    }
    const std::string url = UrlInRow(rows_.rows[static_cast<size_t>(row)]);
    platform::SetClipboardText(CutWhole(url, kClipboardSpanBytes));
    OpenInBrowser(url);
}

}  // namespace miruka
