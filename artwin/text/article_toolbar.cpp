/*
 * Holds the toolbar as one fixed table and answers questions about it without any window. The tip
 * lookup walks that table by x position, while button and macro permissions come from switches
 * over ids, commands and article kinds. Nothing here changes after the table is built, so the
 * answers depend only on what the caller passes in.
 */
#include "artwin/text/article_toolbar.h"

#include "app/command_ids.h"

namespace miruka {

const std::vector<ArticleToolButton>& ArticleToolButtons()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<ArticleToolButton> buttons = {
        {BTN_TITLE_WINDOW, CM_ART_TITLE_WINDOW_TO_FRONT, "ﾀｲﾄﾙ画面を最前へ", 6, false},
        {BTN_EDITOR, CM_ART_EDITOR_TO_FRONT, "ﾚｽｴﾃﾞｨﾀを最前へ", 38, true},
        {BTN_MACRO_MSG, CM_ART_MACRO_MSG, "MSGを書く", 76, false},
        {BTN_MACRO_RES_MSG, CM_ART_MACRO_RES_MSG, "ﾚｽMSGを書く", 108, false},
        {BTN_MACRO_MAIL, CM_ART_MACRO_MAIL, "ﾒｰﾙを書く", 140, false},
        {BTN_MACRO_RES_MAIL, CM_ART_MACRO_RES_MAIL, "ﾚｽﾒｰﾙを書く", 172, false},
        {BTN_REEDIT_RESPONSE, CM_ART_REEDIT_RESPONSE, "ﾚｽﾌｧｲﾙの再編集", 204, true},
        {BTN_PREVIOUS_ARTICLE, CM_ART_PREVIOUS_ARTICLE, "前ｱｰﾃｨｸﾙ", 242, false},
        {BTN_PREVIOUS_PAGE, CM_ART_PREVIOUS_PAGE, "前ページ", 274, false},
        {BTN_NEXT_PAGE, CM_ART_NEXT_PAGE, "次ページ", 306, false},
        {BTN_NEXT_ARTICLE, CM_ART_NEXT_ARTICLE, "次ｱｰﾃｨｸﾙ", 338, false},
        {BTN_COMMENT_SOURCE, CM_ART_COMMENT_SOURCE, "ｺﾒﾝﾄ元ｱｰﾃｨｸﾙ", 370, false},
        {BTN_COMMENT_DESTINATION, CM_ART_COMMENT_DESTINATION, "ｺﾒﾝﾄ先ｱｰﾃｨｸﾙ", 402, true},
        {BTN_HELP, CM_HELP_CONTENTS, nullptr, 440, false},
    };
    return buttons;
}

std::string ArticleTipTextAt(int x)
{
    // Buttons stand 32 pixels apart, 38 after a separator, so x from 70 to 75 falls in a gap and
    // yields an empty text. The null test keeps the tipless button from building a string out of
    // null.
    for (const ArticleToolButton& b : ArticleToolButtons())
        if (b.tip != nullptr && x >= b.x && x <= b.x + 31) return b.tip;
    return std::string();
}

bool MacroItems::Allows(int command) const
{
    switch (command) {
    case CM_ART_MACRO_MSG: return msg;
    case CM_ART_MACRO_RES_MSG: return resMsg;
    case CM_ART_MACRO_MAIL: return mail;
    case CM_ART_MACRO_RES_MAIL: return resMail;
    // Commands other than the four macros are not restricted here.
    default: return true;
    }
}

MacroItems MacroItemsForKind(int kind)
{
    MacroItems m;
    switch (kind) {
    case 1: case 11: case 31: case 51:
        m.mail = m.resMail = true;
        break;
    case 2: case 12: case 32: case 52:
        m.msg = m.resMsg = m.mail = true;
        break;
    case 13: case 16: case 40: case 41: case 42:
        m.mail = true;
        break;
    // Any other kind allows none of the four macros.
    default:
        break;
    }
    return m;
}

bool ArticleButtonEnabled(int button, const ArticleButtonState& s)
{
    switch (button) {
    case BTN_EDITOR: return s.editorRunning;
    case BTN_PREVIOUS_ARTICLE: return s.position != 0;
    // With no articles shown, 0 < -1 is false and the button stays disabled.
    case BTN_NEXT_ARTICLE: return s.position < s.shownCount - 1;
    case BTN_COMMENT_SOURCE: return s.hasParent && s.sourceFound;
    case BTN_COMMENT_DESTINATION: return s.hasDestination;
    default: return true;
    }
}

}  // namespace miruka
