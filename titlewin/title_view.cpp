// What the title window shows: the title list and its rows, the menu and caption for
// loaded logs, the recent files in the menu, the status line, the toolbar and its tips.

#include <QCursor>

#include <cstdio>

#include "artwin/child_window.h"
#include "platform/gdi.h"
#include "platform/modal.h"
#include "store/article_base.h"
#include "store/cp932_text.h"
#include "titlewin/my_window.h"
#include "titlewin/text/recent_files.h"
#include "titlewin/text/status_text.h"
#include "titlewin/text/title_list_rules.h"
#include "titlewin/title_list.h"
#include "titlewin/toolbar.h"

namespace miruka {

namespace {

const char kCaption[] = "MIRUKA";

}  // namespace

TTitleList* TMyWindow::CreateTitleList()
{
    auto* list = new TTitleList(Client());
    list->setGeometry(0, 0, width(), height());
    list->SetRowSource([this](int index) {
        TTitleList::Row row;
        // The list keeps store indexes, not articles. An index with no store or past its end gives
        // an empty row, so a repaint before the next refill draws a blank line instead of reading
        // beyond the store.
        if (!state_.store || index >= state_.store->Count()) return row;
        const Article* a = state_.store->At(index);
        if (a == nullptr) return row;
        row.text = TitleLineOf(*a);
        // An article without a colour of its own takes the title colour of the settings.
        row.color = platform::ToQColor(a->color == kDefaultColor ? settings_.titleColor
                                                                 : static_cast<Colorref>(a->color));
        return row;
    });
    connect(list, &TTitleList::SelectionChanged, this, [this](int row) { state_.currentPosition = row; });
    connect(list, &TTitleList::RowActivated, this, [this](int row, bool ctrl) {
        state_.currentPosition = row;
        OpenSelectedArticle(ctrl);
    });
    return list;
}

void TMyWindow::CreateToolBar()
{
    // The last function reads the setting each time it is called, so switching the toolbar on or
    // off reaches the tips without building them again.
    toolbar_.Create(this, Client(), Timer(), static_cast<int>(settings_.noDispFlagbtn),
                    static_cast<int>(settings_.noDispFlagbtn2), platform::ScreenWidth(),
                    [this](int command) { SendCommand(command); }, [this] { return settings_.toolBar == 1; });
}

void TMyWindow::ApplyTitleListLook()
{
    QFont font = platform::FixedSystemFont();
    // A stored font with the face name System is not converted; the list then keeps the fixed
    // system font.
    if (settings_.titleFontStored && !platform::SameName(platform::FaceName(settings_.titleFont), "System"))
        font = platform::ToQFont(settings_.titleFont);
    titleList_->SetTitleFont(font, LineHeight());
    titleList_->SetColors(platform::ToQColor(settings_.titleBkColor), platform::ToQColor(settings_.actBarColor),
                          platform::ToQColor(settings_.actTextColor));
    // The status line follows the list's font only when a font is stored, and otherwise gets Qt's
    // default font.
    statusLine_.SetFont(settings_.titleFontStored ? font : QFont());
}

TitleLineSettings TMyWindow::LineSettings() const
{
    // Collected again for each title line, so a changed column or order setting shows at the next
    // repaint without refilling the list.
    TitleLineSettings line;
    line.columnMode = settings_.columnMode;
    line.displayOrder = settings_.displayOrder;
    line.forumWidth = ForumColumnWidthFor(platform::ScreenWidth());
    line.dispForum = settings_.dispForum == 1;
    line.dispId = settings_.dispId == 1;
    line.dispYymm = settings_.dispYymm == 1;
    line.dispTime = settings_.dispTime == 1;
    return line;
}

// Needs a store; the row source and RefreshArticleWindows check for one before they call it.
std::string TMyWindow::TitleLineOf(const Article& a) const { return TitleLine(*state_.store, a, LineSettings()); }

bool TMyWindow::TitlesShown() const { return state_.store && state_.shownCount > 0; }

void TMyWindow::FillTitleList(int count, int position, bool quiet)
{
    std::vector<int> items = state_.store ? ShownIndexes(*state_.store, count) : std::vector<int>{};
    // The count comes from the indexes really returned, not from the count asked for.
    state_.shownCount = static_cast<int>(items.size());
    titleList_->SetItems(std::move(items));
    // With rows to show, currentPosition is overwritten below. The reset matters for an empty
    // list, where a position left from the old list would otherwise stay.
    if (state_.shownCount < state_.currentPosition) state_.currentPosition = 0;
    if (settings_.noticeDisplay != 1 && state_.shownCount < position) position = 0;
    // A position outside the new list falls back to the first row: 12 in a list of 10 becomes 0.
    if (position < 0 || position >= state_.shownCount) position = 0;
    if (state_.shownCount > 0) {
        // SelectRow sends no signal, so the handler that stores currentPosition does not run and
        // it is set by hand.
        titleList_->SelectRow(position);
        state_.currentPosition = position;
    }
    // The message comes last, when the list and the state already agree.
    if (state_.shownCount == 0 && !quiet)
        platform::MessageBox(this, "ｱｰﾃｨｸﾙがありません", kCaption, platform::Icon::Warning);
}

void TMyWindow::SetUpTitleMenu(const std::string& fileName)
{
    // Starts from a freshly loaded menu, which is why the code below only disables commands and
    // has no branch that enables one again. Calling it again after a state change is the way to
    // get a command back.
    UseMenu("TITLEMENU");
    platform::Menu& menu = MenuBar();
    menu.CheckOneOf(kColumnCommands, settings_.columnMode);
    menu.CheckOneOf(kOrderCommands, settings_.displayOrder);
    menu.Check(CM_SELECT_NOTICES, settings_.noticeDisplay == 1);
    menu.Check(CM_SELECT_ID, state_.idSelection);
    if (state_.idSelection) {
        menu.Enable(CM_MOVE_ARTICLES, false);
        menu.Enable(CM_DELETE_ARTICLES, false);
    }
    if (settings_.macroMode) menu.Enable(CM_SET_RES_PROFILE, false);
    if (!(state_.deletionPending && !state_.idSelection)) menu.Enable(CM_UNDO_DELETE, false);
    if (!state_.searchResult) {
        menu.Enable(CM_NARROW_SEARCH, false);
        // Changes the flag only; the button follows at the next ApplyFlags of the toolbar.
        toolbar_.Flags().Set(813, false);
    }
    if (!(state_.searchResult && state_.beforeSearchAvailable)) {
        menu.Enable(CM_BACK_BEFORE_SEARCH, false);
        toolbar_.Flags().Set(814, false);
    }
    if (state_.markCounter == 0) menu.Enable(CM_UNMARK_ALL, false);
    // loadedFileCount is the index of the last loaded file, not a number of files: 0 is a single
    // log, shown by name, and 1 already means two logs and the multi-file caption.
    SetCaption(std::string("MIRUKA - ") + (state_.loadedFileCount != 0 ? std::string("ﾏﾙﾁﾌｧｲﾙ") : FileNameText(fileName)));
}

void TMyWindow::AddRecentFilesToMenu()
{
    // The items go on a freshly loaded menu: a menu that has them already is set up again.
    if (MenuBar().Has(CM_RECENT_FILE_FIRST)) {
        // With titles on show the whole title menu is set up again, since a plain reload would
        // lose its check marks and disabled commands. Any other menu is simply loaded again by its
        // name.
        if (TitlesShown() && !state_.loadedFiles.empty()) SetUpTitleMenu(state_.loadedFiles[state_.loadedFileCount]);
        else {
            // Kept in a string of its own, because UseMenu replaces the menu the name was read
            // from.
            const std::string name = MenuBar().Name();
            UseMenu(name);
        }
    }
    // Shortens the names in a copy, so the list in the settings keeps its full entries.
    RecentFileList shown = settings_.recentFiles;
    for (std::string& name : shown) name = FileNameText(name);
    const std::vector<std::string> texts = RecentMenuTexts(shown);
    // Leaves before the separator is added, so an empty list puts no stray line at the end of the
    // menu.
    if (texts.empty()) return;
    MenuBar().Append(0, platform::MenuItem{platform::MenuItem::Kind::Separator});
    // The command id carries the place in the list: the third text gets CM_RECENT_FILE_FIRST + 2.
    // The order here must therefore match that of the recent files.
    for (size_t n = 0; n < texts.size(); ++n)
        MenuBar().Append(0, platform::MenuItem{platform::MenuItem::Kind::Command, CM_RECENT_FILE_FIRST + static_cast<int>(n),
                                               texts[n]});
}

void TMyWindow::RefreshArticleWindows()
{
    if (!state_.store) return;
    state_.articleWindows.RefreshTitleBars([this](int position, std::string& titleLine) {
        const Article* a = ArticleAt(position);
        // False tells the window table that the position has no article; titleLine is then left
        // untouched.
        if (a == nullptr) return false;
        titleLine = TitleLineOf(*a);
        return true;
    });
}

void TMyWindow::StatusLineClicked(int x)
{
    if (NoLogMenu()) return;
    const int segment = statusLine_.SegmentAt(x);
    // Only segment 4 is locked while the response editor runs; the other segments still send their
    // commands.
    if (segment == 4 && ResponseEditorRunning()) {
        platform::Beep();
        platform::MessageBox(this, "ｴﾃﾞｨﾀ起動中は変更できません。", "クリックエラー！", platform::Icon::Warning);
        return;
    }
    // A command of 0 means that the segment stands for none, and nothing is sent.
    if (const int command = StatusSegmentCommand(segment)) SendCommand(command);
}

void TMyWindow::LogsClosed()
{
    toolbar_.ClearFlags();
    AddRecentFilesToMenu();
}

void TMyWindow::TimerFired(int id) { toolbar_.TimerFired(id); }

}  // namespace miruka
