#pragma once
// The article window's toolbar as data: the 14 buttons with the commands they send and
// their tip texts, the fixed x ranges that decide the tip under the mouse, which buttons
// are enabled for the shown article, and which response macros (353-356) an article
// kind allows.
#include <string>
#include <vector>

namespace miruka {

constexpr int kArticleToolBarHeight = 38;
constexpr int kArticleTipDelayMs = 250;

// The buttons, named after the bitmaps they show.
enum ArticleButton : int {
    BTN_TITLE_WINDOW = 851,
    BTN_EDITOR = 852,
    BTN_COMMENT_SOURCE = 853,
    BTN_PREVIOUS_ARTICLE = 854,
    BTN_PREVIOUS_PAGE = 855,
    BTN_NEXT_PAGE = 856,
    BTN_NEXT_ARTICLE = 857,
    BTN_MACRO_MSG = 858,
    BTN_MACRO_RES_MSG = 859,
    BTN_MACRO_MAIL = 860,
    BTN_MACRO_RES_MAIL = 861,
    BTN_REEDIT_RESPONSE = 862,
    BTN_HELP = 864,
    BTN_COMMENT_DESTINATION = 865,
};

struct ArticleToolButton {
    int id;               // the button and its bitmap: 851 ...
    int command;
    const char* tip;      // null: no tip (864)
    int x;                // left edge; the tip range is x to x + 31
    bool separatorAfter;
};

const std::vector<ArticleToolButton>& ArticleToolButtons();

// The tip text of the range that holds x (6 to 433), or empty.
std::string ArticleTipTextAt(int x);

// Whether the macro items Msg, ResMsg, Mail and ResMail (353-356) may run for an article
// kind in macro mode: mail kinds allow the two mail items, forum and conference messages
// Msg, ResMsg and Mail, HP and BBS messages and Internet mail and news Mail alone.
struct MacroItems {
    bool msg = false, resMsg = false, mail = false, resMail = false;
    bool Allows(int command) const;
};
MacroItems MacroItemsForKind(int kind);

// What the button states depend on.
struct ArticleButtonState {
    int position = 0;
    int shownCount = 0;
    bool hasParent = false;          // the article has a parent number
    bool sourceFound = false;        // its comment source is among the shown articles
    bool hasDestination = false;     // it has a comment destination number
    bool editorRunning = false;
};

// The enabled flags of the navigation buttons and 852; the macro buttons are set apart.
bool ArticleButtonEnabled(int button, const ArticleButtonState& s);

}  // namespace miruka
