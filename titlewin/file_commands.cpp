// The article file operations of the title window: extract (with and without ISH
// blocks), move, delete, duplicate deletion, undo, mark read and delete files, the
// output chooser, and the rewrite of the logs that makes deletions final.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "dialogs/multi_open_dlg.h"
#include "platform/desktop.h"
#include "platform/modal.h"
#include "store/article_base.h"
#include "store/article_extract.h"
#include "store/log_rewrite.h"
#include "store/file_facts.h"
#include "store/file_steps.h"
#include "store/text_utils.h"
#include "titlewin/my_window.h"
#include "titlewin/text/read_state_records.h"
#include "titlewin/title_list.h"

namespace miruka {

namespace {

using platform::Buttons;
using platform::Icon;

const char kCaption[] = "MIRUKA";
// ChooseOutputAndWrite accepts a stored path containing this text as it is, without showing the
// dialog. ISH restore passes such a path for its temporary file.
const char kIshRestoreMarker[] = "$$$.tmp";

// The file dialog's title for an output of this kind.
std::string OutputDialogTitle(int reportKind, bool withoutIsh, bool move)
{
    // The first match wins: a report kind of 1 or 2 hides both flags, and withoutIsh is tested
    // before move.
    const char* what = reportKind == 1 ? "ﾀｲﾄﾙ一覧の保存"
                       : reportKind == 2 ? "RAMﾗﾝｸの保存"
                       : withoutIsh      ? "ISH を除いた抽出"
                       : move            ? "移動先"
                                         : "抽出";
    return std::string(what) + "ﾌｧｲﾙの設定   ";
}

}  // namespace

// Answers the article file commands; false for the others. All but the deletion of
// files need shown titles and start from a current position on one.
bool TMyWindow::FileCommand(int id)
{
    struct Entry {
        int id;
        bool needsTitles;
        void (*run)(TMyWindow&);
    };
    static const Entry kCommands[] = {
        {CM_DELETE_FILES, false, [](TMyWindow& w) { w.DeleteFiles(); }},
        {CM_EXTRACT, true, [](TMyWindow& w) { w.Extract(false); }},
        {CM_EXTRACT_WITHOUT_ISH, true, [](TMyWindow& w) { w.Extract(true); }},
        {CM_MOVE_ARTICLES, true, [](TMyWindow& w) { w.MoveMarked(); }},
        {CM_DELETE_ARTICLES, true, [](TMyWindow& w) { w.DeleteMarkedArticles(); }},
        {CM_UNDO_DELETE, true, [](TMyWindow& w) {
             if (w.state_.deletionPending && !w.state_.idSelection) w.UndoDeletions();
         }},
        {CM_DELETE_DUPLICATES, true, [](TMyWindow& w) { w.DeleteDuplicates(); }},
        {CM_MARK_READ, true, [](TMyWindow& w) { w.MarkMarkedRead(); }},
    };
    const Entry* entry = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const Entry& e) { return e.id == id; });
    if (entry == std::end(kCommands)) return false;
    // A known id is answered with true even when no title is shown, because the result says whose
    // command it is, not whether it ran. The clamp brings a stale position back into the list:
    // with 5 shown titles, position 7 becomes 4.
    if (entry->needsTitles) {
        if (!TitlesShown()) return true;
        state_.currentPosition = std::clamp(state_.currentPosition, 0, state_.shownCount - 1);
    }
    entry->run(*this);
    return true;
}

void TMyWindow::Extract(bool withoutIsh)
{
    // writeFile goes in by reference, so an accepted output path becomes the starting point of the
    // next choice.
    ChooseOutputAndWrite(settings_.writeFile, withoutIsh, false, 0);
    RepaintStatusLine();
}

void TMyWindow::MoveMarked()
{
    if (state_.idSelection) return;
    // The deletion runs only after a successful write, so a cancelled or failed one leaves the
    // articles alone. DeleteMarked still asks its own question; answering no there keeps both the
    // written copy and the articles.
    if (ChooseOutputAndWrite(settings_.writeFile, false, true, 0)) DeleteMarked(std::string(), 0);
    RepaintStatusLine();
}

void TMyWindow::DeleteMarkedArticles()
{
    if (state_.idSelection) return;
    DeleteMarked(std::string(), 0);
    RepaintStatusLine();
}

// An operation that needs marks works on the current article when none is marked.
void TMyWindow::MarkCurrentWhenNoMark(bool quiet)
{
    if (state_.store->CountMarked() != 0) return;
    Article* a = state_.store->At(state_.currentPosition);
    if (a == nullptr) return;
    // Raising the counter first makes the number nonzero, since 0 means unmarked. quietExtract is
    // set only on this path, which is how ChooseOutputAndWrite later knows that the mark was not
    // the user's.
    a->markNo = ++state_.markCounter;
    state_.quietExtract = quiet;
}

bool TMyWindow::ChooseOutputAndWrite(std::string& pathSetting, bool withoutIsh, bool move, int reportKind)
{
    // Both values are taken before a mark can be added. If the counter is 0, the automatic mark
    // raises it to 1 and giveUp puts it back to 0. The serial identifies the article without
    // relying on its position.
    const int markedBefore = state_.markCounter;
    const uint32_t current = state_.store->At(state_.currentPosition) != nullptr
                                 ? state_.store->At(state_.currentPosition)->serial : 0;
    if (reportKind == 0) MarkCurrentWhenNoMark(true);
    // A choice given up takes the mark off that the chooser put on.
    auto giveUp = [&]() {
        // Marks set by the user stay on when the choice is given up; only the automatic one is
        // removed, and always together with its flag.
        if (state_.quietExtract) {
            const int p = state_.store->FindBySerial(current);
            if (Article* a = state_.store->At(p)) a->markNo = 0;
            state_.markCounter = markedBefore;
            state_.quietExtract = false;
        }
        return false;
    };

    std::string path;
    // Each pass starts again from the stored setting, so a rejected name is not offered back.
    for (;;) {
        path = pathSetting;
        if (path.find(kIshRestoreMarker) != std::string::npos) break;
        if (path.empty()) path = Globals().programDirectory + "*.*";
        if (path.find('*') == std::string::npos) WildcardOf(path);
        state_.selectedFiles.clear();
        TMultiOpenDlg dialog(this, path, TMultiOpenDlg::kModeOther, state_.selectedFiles,
                             OutputDialogTitle(reportKind, withoutIsh, move), OpenDialogKey());
        if (platform::RunDialog(dialog, TMultiOpenDlg::kResourceId) != platform::IdOk) return giveUp();
        // If the path still holds a pattern after the dialog, the first selected file becomes the
        // output. Without a selection there is nothing to write to, and the choice counts as given
        // up.
        if (HasWildcard(path)) {
            if (state_.selectedFiles.empty() || state_.selectedFiles.front().empty()) return giveUp();
            path = state_.selectedFiles.front();
        }
        if (!RejectedOutputName(path)) break;
        platform::MessageBox(this, "ﾌｧｲﾙ名がおかしいです。\r\n再入力下さい!", kCaption, Icon::Warning);
    }
    if (state_.store->RoomForMarked(DirectoryOf(path)) == 0) {
        platform::MessageBox(this, "ﾌﾘｰｻｲｽﾞが不足です", kCaption, Icon::Error);
        return giveUp();
    }
    // The setting is replaced only after the name and room checks, so leaving the dialog or
    // lacking room keeps the previous path. It stays replaced if the write itself fails.
    pathSetting = path;
    if (OutputIsLoadedLog(path, state_.loadedFiles)) return giveUp();

    // Reports leave here, before the extraction and the counter reset, so they do not touch the
    // mark counter.
    if (reportKind != 0) return WriteReport(reportKind, path);
    const bool written = ExtractTo(path, withoutIsh, move);
    // The counter restarts whether or not the write succeeded; the next mark gets number 1.
    state_.markCounter = 0;
    return written;
}

bool TMyWindow::ExtractTo(const std::string& output, bool withoutIsh, bool move)
{
    const bool quiet = state_.quietExtract;
    std::unique_ptr<platform::WaitCursor> wait;
    // The cursor is held by pointer so that it can be left out for a quiet extraction and ended
    // before the error message below.
    if (!quiet) wait = std::make_unique<platform::WaitCursor>(this);
    ExtractRequest request;
    request.output = output;
    request.withoutIsh = withoutIsh;
    request.move = move;
    request.displayOrder = settings_.displayOrder;
    request.count = state_.totalCount;
    request.currentPosition = state_.currentPosition;
    const ExtractResult result =
        ExtractWithReadState(*state_.store, state_.loadedFiles, request, settings_.resumDir, LoadedLogStamp());
    // The extraction may hand back a different current position, so it is stored before the list
    // is refilled from it. The article windows then find their articles again by serial.
    state_.currentPosition = result.currentPosition;
    state_.articleWindows.FollowResort(*state_.store);
    if (!quiet) {
        FillTitleList(state_.totalCount, state_.currentPosition, false);
        wait.reset();
    }
    // The flag holds for one extraction only; left set, it would make the next giveUp remove a
    // mark that belongs to the user.
    state_.quietExtract = false;
    if (!result.ok) platform::MessageBox(this, result.message, kCaption, Icon::Error);
    RefreshArticleWindows();
    return result.ok;
}

void TMyWindow::DeleteMarked(const std::string& name, int count)
{
    // A nonzero count means a named group that was just extracted, with settings deciding whether
    // to ask. Zero means the user's own marks, or the current title, and always asks.
    if (count != 0) {
        // logCutOk decides only while no question is shown. With logCutDisp at 1 the answer
        // replaces it, so a yes deletes even when logCutOk is 0.
        bool confirmed = settings_.logCutOk != 0;
        if (settings_.logCutDisp == 1) {
            std::string shown = name;
            CutAtWidth(shown.data(), 20);
            // CutAtWidth works on the buffer and cannot change the string's length, so the length
            // is set again from the terminating null.
            shown.resize(std::strlen(shown.c_str()));
            char text[256];
            std::snprintf(text, sizeof text, "%s\r\n\r\n%d 件抽出しました\r\n削除しても良いですか", shown.c_str(), count);
            confirmed = platform::MessageBox(this, text, kCaption, Icon::Question, Buttons::YesNo) == platform::IdYes;
        }
        if (!confirmed) {
            // The group stays in the logs: its articles are shown and unmarked again.
            for (int i = 0; i < state_.totalCount; ++i) {
                Article* a = state_.store->At(i);
                if (a->markNo != 0 && (a->state == kStateShown || a->state == kStateFiltered)) {
                    a->state = kStateShown;
                    a->markNo = 0;
                }
            }
            return;
        }
    } else {
        if (IsReadOnly(LogFileName(state_.currentPosition))) {
            platform::MessageBox(this, "ReadOnlyFileですので\r\n削除できません", kCaption, Icon::Error);
            return;
        }
        if (platform::MessageBox(this, "削除しても良いですか", kCaption, Icon::Question, Buttons::YesNo) != platform::IdYes)
            return;
    }

    // Undo can be offered because the deletion so far only changes states in the store; the logs
    // are rewritten later by RewritePendingLogs.
    MenuBar().Enable(CM_UNDO_DELETE, !state_.idSelection);
    platform::WaitCursor wait(this);
    MarkCurrentWhenNoMark(false);
    // This search must come before the loop that clears the marks. With 6 shown titles, the
    // current one at 2 and marks on 2 and 3, it stops at 4. If the marks run to the end, it stops
    // on the last title.
    int position = std::max(state_.currentPosition, 0);
    // The title after the deleted ones stays current.
    while (position < state_.shownCount - 1 && state_.store->At(position)->markNo != 0) ++position;
    // The loop covers the whole store, not just the shown titles, so a marked article that is
    // hidden is deleted too.
    for (int i = 0; i < state_.totalCount; ++i) {
        Article* a = state_.store->At(i);
        if (a->markNo == 0) continue;
        a->markNo = 0;
        a->state = kStateDeleted;
        state_.deletionPending = true;
    }
    state_.markCounter = 0;
    titleList_->SelectRow(0);
    Resort(settings_.displayOrder, position);
    FillTitleList(state_.totalCount, state_.currentPosition, true);
    // The list may now be shorter than the position: with 5 titles left, position 5 becomes 4. An
    // empty list gives 0, and no row is selected.
    if (state_.currentPosition >= state_.shownCount) state_.currentPosition = std::max(state_.shownCount - 1, 0);
    if (state_.shownCount > 0) titleList_->SelectRow(state_.currentPosition);
    MenuBar().Enable(CM_UNMARK_ALL, false);
}

// Brings back all articles in the deleted state at once, whichever command put them there; there
// is no step-by-step undo.
void TMyWindow::UndoDeletions()
{
    bool any = false;
    for (int i = 0; i < state_.totalCount; ++i) {
        Article* a = state_.store->At(i);
        if (a->state != kStateDeleted) continue;
        a->state = kStateShown;
        any = true;
    }
    if (any) {
        state_.deletionPending = false;
        MenuBar().Enable(CM_UNDO_DELETE, false);
    }
    platform::WaitCursor wait(this);
    Resort(settings_.displayOrder, state_.currentPosition);
    FillTitleList(state_.totalCount, 0, false);
    RepaintStatusLine();
}

void TMyWindow::DeleteDuplicates()
{
    platform::WaitCursor wait(this);
    // Needs a position on an existing title, which FileCommand ensures before it calls. The serial
    // is kept because marking duplicates may change positions.
    const uint32_t current = state_.store->At(state_.currentPosition)->serial;
    // Without duplicates nothing is re-sorted, and the pending flag and undo item keep their
    // state.
    if (state_.store->MarkDuplicates(settings_.displayOrder, state_.totalCount) == 0) return;
    state_.deletionPending = true;
    state_.commentTreeBuilt = false;
    Resort(settings_.displayOrder, state_.store->FindBySerial(current));
    FillTitleList(state_.totalCount, state_.currentPosition, true);
    if (state_.currentPosition >= state_.shownCount) state_.currentPosition = std::max(state_.shownCount - 1, 0);
    MenuBar().Enable(CM_UNDO_DELETE, !state_.idSelection);
    RepaintStatusLine();
}

void TMyWindow::MarkMarkedRead()
{
    // The current article must be marked before the counter is reset, since marking raises the
    // counter; in the other order it would stay at 1 with no mark left.
    MarkCurrentWhenNoMark(false);
    state_.markCounter = 0;
    platform::WaitCursor wait(this);
    for (int i = 0; i < state_.shownCount; ++i) {
        Article* a = state_.store->At(i);
        if (a->markNo == 0) continue;
        a->markNo = 0;
        a->readFlag = 1;
    }
    Resort(settings_.displayOrder, state_.currentPosition);
    FillTitleList(state_.totalCount, state_.currentPosition, false);
    MenuBar().Enable(CM_UNMARK_ALL, false);
    RepaintStatusLine();
}

void TMyWindow::DeleteFiles()
{
    TMultiOpenDlg dialog(this, settings_.inputFile, TMultiOpenDlg::kModeOther, state_.selectedFiles,
                         "削除ﾌｧｲﾙ選択（複数選択可）", OpenDialogKey());
    if (platform::RunDialog(dialog, TMultiOpenDlg::kResourceId) != platform::IdOk) return;
    if (state_.selectedFiles.empty() || state_.selectedFiles.front().empty()) return;
    for (const std::string& file : state_.selectedFiles) {
        // A loaded file is skipped without a message, because the store still refers to it by
        // index and a later rewrite works on it. Empty entries in the table are not compared.
        const bool loaded = std::any_of(state_.loadedFiles.begin(), state_.loadedFiles.end(),
                                        [&](const std::string& f) { return !f.empty() && SameFile(f, file); });
        if (!loaded) RemoveFile(file);
    }
}

void TMyWindow::RewritePendingLogs()
{
    // A search result holds only some articles of each log: its deletions are never written.
    if (!state_.deletionPending || state_.searchResult || !state_.store) return;
    RewriteRequest request;
    request.makeBakFile = settings_.makeBakFile == 1;
    request.displayOrder = settings_.displayOrder;
    request.count = state_.totalCount;
    request.currentPosition = state_.currentPosition;
    // The sizes are pushed in the order of loadedFiles, so both lists share one index. A file with
    // no recorded size still gets an entry, -1, to keep them aligned.
    for (const std::string& f : state_.loadedFiles) {
        const auto known = state_.loadedSizes.find(f);
        request.loadedSizes.push_back(known != state_.loadedSizes.end() ? known->second : -1);
    }
    if (state_.store->Overflow() && state_.totalCount > 0) {
        // The log read when the limit was reached is in the store only in part.
        int last = 0;
        for (int i = 1; i < state_.totalCount; ++i)
            if (state_.store->At(i)->serial > state_.store->At(last)->serial) last = i;
        // The highest serial stands for the article read last, because positions follow the
        // display order. With serials 4, 9 and 7 the article at index 1 is taken, and its log is
        // reported as incomplete.
        request.incompleteLog = state_.store->At(last)->fileIndex;
    }
    RewriteResult result;
    {
        // The inner block ends the wait cursor before any message box opens.
        platform::WaitCursor wait(this);
        result = RewriteLogs(*state_.store, state_.loadedFiles, request);
    }
    for (const RewriteMessage& m : result.messages) platform::MessageBox(this, m.text, kCaption, Icon::Error);
    // Count and position are taken over even after an unfinished rewrite, so that they match the
    // store as RewriteLogs left it.
    state_.totalCount = result.count;
    state_.currentPosition = result.currentPosition;
    state_.articleWindows.FollowResort(*state_.store);
    // An unfinished rewrite keeps the flag, so the next call tries again and undo stays available.
    if (result.finished) {
        state_.deletionPending = false;
        MenuBar().Enable(CM_UNDO_DELETE, false);
    }
}

}  // namespace miruka
