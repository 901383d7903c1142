#pragma once
// TChildWindow: an article window ("ArticleWin"), a top-level window of its own showing
// one article of its title window's store. From top to bottom: the toolbar or the menu
// bar ARTMENU (never both), the title bar pane (TChildTitleBar) and the text pane
// (TInnerWindow). It moves between articles, pages and comment threads without going
// back to the title window, and keeps the title list, the read flags and the title
// window's current position in step through its ArticleHost.
#include <QPointer>

#include <cstdint>
#include <string>

#include "artwin/text/display_rows.h"
#include "dialogs/help_window.h"
#include "platform/frame.h"

namespace miruka {

class ArticleHost;
class TArticleToolBar;
class TChildTitleBar;
class THandleDlg;
class TInnerWindow;
struct Article;

constexpr int kArticleTipTimer = 789;

class TChildWindow : public platform::Frame {
    Q_OBJECT
public:
    // `caption` is formed by the title window; the article is the one at its current
    // position.
    TChildWindow(const std::string& caption, ArticleHost& host, bool replaceable, int slot, const std::string& titleLine);
    ~TChildWindow() override;

    void Command(int id) override;

    // ---- used by the title window ----
    int Position() const { return position_; }
    uint32_t Serial() const { return serial_; }
    bool Replaceable() const { return replaceable_; }
    int Slot() const { return slot_; }
    // After a re-sort: the shown article's new store position.
    void FollowResort(int position) { position_ = position; }
    // The title bar shows the title line of the shown article as the list shows it now.
    void RefreshTitleBar();
    // The toolbar switch and the article font: toolbar or menu, line height, layout.
    void ApplySettings();

    // ---- what the window shows (tests) ----
    const DisplayRows& Rows() const { return rows_; }
    TInnerWindow* TextPane() const { return inner_; }
    TChildTitleBar* TitleBar() const { return titleBar_; }
    TArticleToolBar* ToolBar() const { return toolBar_; }
    int LinesPerPage() const { return linesPerPage_; }
    int LineHeight() const { return lineHeight_; }
    int TopRow() const { return topRow_; }
    int LeftoverPixels() const { return leftover_; }
    bool CommentSourceFound() const { return sourceFound_; }
    THelpWindow* Tip() const { return tip_.data(); }
    bool TipSuppressed() const { return tipSuppressed_; }
    bool KeyboardPointerMode() const { return pointerMode_; }

    // Moves to the article at `to`, leaving the one at `from` (read from then on).
    void GoToArticle(int from, int to);
    void FindCommentSource();
    void HideTip();
    // The response editor started or ended: the toolbar follows.
    void EditorStateChanged();

    // Whether a command of the keyboard table does something in an article window (the
    // keys of the title window it swallows do not).
    static bool RunsCommand(int id);

protected:
    void SizeChanged(int clientWidth, int clientHeight) override;
    void Moved(int x, int y) override;
    void TimerFired(int id) override;
    void Activated() override;
    void Closing() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using Handler = void (TChildWindow::*)();
    struct CommandEntry {
        int id;
        Handler run;
    };
    static const CommandEntry kCommands[];

    void PlaceInitially();
    int MeasureLineHeight() const;
    void SetUp();
    void Layout(int width, int height);
    void RememberPlace();
    bool LoadRows(int position);
    void LogUnreadable();
    const Article* Shown() const;
    std::string CaptionFor(int position) const;

    // Menu and toolbar states.
    void MenuState();
    void ButtonStates();
    void NavigationButtons();
    void MacroButtonsByKind(int kind);
    void Refresh();

    // Commands (child_commands.cpp).
    bool ContextHelpRuns(int id);
    void TitleWindowToFront();       // 300
    void EditorToFront();            // 301
    void ReeditResponse();           // 352
    void MacroItem(int id);          // 353-362
    void MacroMenuLabels();
    bool RunMacro(int number);
    void StartResponseEditor(const std::string& file, bool take);
    void OpenFirstUrl();             // 363
    void EditorStart();              // 118
    void TitleWindowToTop();         // 403
    void Mark();                     // 405
    void CloseWindow();              // 406
    void HelpContents();             // 210
    void HelpShiftF1();              // 211
    void TipCheck();                 // sent by the mouse hook
    void Swallow() {}                // keys of the title window that do nothing here

    // Moves (article_navigation.cpp).
    void PreviousArticle();          // 173
    void NextArticle();              // 174
    void PreviousPage();             // 407
    void NextPage();                 // 408
    void NextUnread();               // 411
    void PreviousUnread();           // 412
    void NextForum();                // 413
    void PreviousForum();            // 414
    void NextTopLevel();             // 415
    void PreviousTopLevel();         // 416
    void CommentSource();            // 177
    void CommentDestination();       // 178
    void MoveBySearch(int target);
    QPoint PointerInPane() const;

    // Actions on the selection of the text pane (selection_commands.cpp).
    bool SelectionCommand(int id);
    void MacroItemsPopup(int x, int y);   // the right button
    void CopyRows();                 // 303
    void RowsToEditor();             // 302
    void QuoteRows();                // 305
    void QuoteRowsToEditor();        // 304
    void QuoteRowsPacked();          // 321
    void QuoteRowsPackedToEditor();  // 320
    void RowsToFile();               // 316
    void RowsToWeb();                // 319
    void CancelSelection();          // 307
    void SpanToClipboard();          // 311
    void SpanToEditor();             // 310
    void SpanToFile();               // 317
    void SpanSearch();               // 314
    void SpanAsId();                 // 312
    void SpanAsHandle();             // 313
    void SpanToWeb();                // 318
    void QuoteToClipboard(bool packed);
    void PasteIntoEditor();
    bool ChooseAndAppend(const std::string& text);
    void OpenInBrowser(const std::string& address);
    void OpenUrlOfRow(int row);
    THandleDlg* HandleRegistration();
    void ShowTipNow();
    void InstallMouseHook(bool on);

    ArticleHost& host_;
    bool replaceable_;
    int slot_;
    std::string titleLine_;
    int lineHeight_ = 16;
    int linesPerPage_ = 0;
    int leftover_ = 0;
    int position_ = 0;
    uint32_t serial_ = 0;
    DisplayRows rows_;
    int topRow_ = 0;
    int macroCategory_ = 0;
    int responseLine_ = 0;
    int previousKind_ = -1;
    bool sourceFound_ = false;
    int sourcePosition_ = 0;
    bool unreadable_ = false;
    bool setUpDone_ = false;
    bool shortening_ = false;
    bool settled_ = false;

    TArticleToolBar* toolBar_ = nullptr;
    TChildTitleBar* titleBar_ = nullptr;
    TInnerWindow* inner_ = nullptr;

    QPointer<THelpWindow> tip_;
    bool tipOpen_ = false;
    std::string tipText_;
    bool tipSuppressed_ = false;
    QPoint tipMouse_;

    bool pointerMode_ = false;
    bool keyboardDrag_ = false;
    QPoint pointer_;

    static TChildWindow* hookTarget_;
};

}  // namespace miruka
