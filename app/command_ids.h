#pragma once
// Every command id of the program, named once. Menus (resources/menus.rc), keyboard
// table 99 (resources/keys.rc), the toolbars and the pop-ups carry these numbers; the
// code uses the names. A few numbers mean one thing in the title window and another in
// an article window (173, 174, 403); each meaning has its own name.

namespace miruka {

enum CommandId : int {
    // --- title window: file ---------------------------------------------------------
    CM_NEW_LOAD = 101,
    CM_APPEND_LOAD = 102,
    CM_DELETE_FILES = 129,
    CM_EDITOR_START = 118,            // title window: the log; article window: the article
    CM_SOFT_START = 119,
    CM_EXIT = 24310,
    CM_RECENT_FILE_FIRST = 250,       // 250 + entry number (0-11) of the recent-file list
    CM_RECENT_FILE_LAST = 261,

    // --- title window: articles -----------------------------------------------------
    CM_LOG_CUT = 110,
    CM_EXTRACT = 111,
    CM_DELETE_ARTICLES = 112,
    CM_MOVE_ARTICLES = 113,
    CM_EXTRACT_WITHOUT_ISH = 114,
    CM_UNDO_DELETE = 115,
    CM_DELETE_DUPLICATES = 116,
    CM_ISH_RESTORE = 117,
    CM_MARK_READ = 120,
    CM_TITLE_REPORT = 121,
    CM_RANKING_REPORT = 122,

    // --- title window: search -------------------------------------------------------
    CM_NEW_SEARCH = 126,
    CM_NARROW_SEARCH = 127,
    CM_BACK_BEFORE_SEARCH = 128,

    // --- title window: marks, columns, orders, selections ---------------------------
    CM_MARK = 131,
    CM_MARK_ALL = 132,
    CM_UNMARK_ALL = 133,
    CM_MARK_THREAD = 134,
    CM_COLUMN_FORUM = 141,
    CM_COLUMN_ID = 142,
    CM_COLUMN_DATE = 143,
    CM_COLUMN_FORUM_ID = 144,
    CM_COLUMN_USER = 145,
    CM_ORDER_FILE = 151,
    CM_ORDER_REVERSE = 152,
    CM_ORDER_HEADER = 153,
    CM_ORDER_TREE = 154,
    CM_ORDER_ID = 155,
    CM_ORDER_FORUM = 156,
    CM_ORDER_TIME = 157,
    CM_ORDER_TREE_AT_LAST = 158,
    CM_SELECT_ID = 161,
    CM_SELECT_NOTICES = 162,
    CM_NEXT_ORDER = 401,              // status line segment 1, key S

    // --- title window: jumps --------------------------------------------------------
    CM_FIRST_TITLE = 171,
    CM_LAST_TITLE = 172,
    CM_TITLE_PAGE_UP = 173,           // menu item; key Left
    CM_TITLE_PAGE_DOWN = 174,         // menu item; key Right
    CM_TITLE_PAGE_UP_KEY = 407,       // PageUp
    CM_TITLE_PAGE_DOWN_KEY = 408,     // PageDown
    CM_TAB = 179,                     // Tab: swallowed by the article windows
    CM_BACK_TO_PREVIOUS = 180,
    CM_NEXT_UNREAD = 411,
    CM_PREVIOUS_UNREAD = 412,
    CM_NEXT_FORUM = 413,
    CM_PREVIOUS_FORUM = 414,
    CM_NEXT_TOP_LEVEL = 415,
    CM_PREVIOUS_TOP_LEVEL = 416,
    CM_OPEN_REPLACEABLE = 403,        // Enter in the title list
    CM_OPEN_NEW_WINDOW = 404,         // Ctrl+Enter
    CM_MARK_KEY = 405,                // Space

    // --- title window: settings -----------------------------------------------------
    CM_SET_EDITOR = 181,
    CM_SET_RES_PROFILE = 182,
    CM_SET_MACRO_FILE = 183,
    CM_SET_TITLE_FONT = 184,
    CM_SET_TITLE_BK_COLOR = 185,
    CM_SET_ART_FONT = 186,
    CM_SET_ART_BK_COLOR = 187,
    CM_SET_QUOTE_MARK = 188,
    CM_TOGGLE_TOOLBAR = 189,
    CM_TOGGLE_EDITOR_ARRANGE = 190,
    CM_SET_EXCLUDED_IDS = 191,
    CM_HANDLE_REGISTRATION = 192,
    CM_SET_ISH_DIR = 193,
    CM_TOGGLE_BAK_FILE = 194,
    CM_EDIT_MACRO_FILE = 195,
    CM_SET_EDIT_PARA = 196,
    CM_SET_RESUME_DIR = 197,
    CM_SET_ACT_BAR_COLOR = 198,
    CM_SET_ACT_TEXT_COLOR = 199,
    CM_SET_HIDDEN_BUTTONS = 200,
    CM_SET_USER_COLUMNS = 201,
    CM_SET_WEB_BROWSER = 202,
    CM_SET_SOFT = 203,
    CM_SET_PAGE_MARK = 204,
    CM_SET_PAGE_MARK_COLOR = 205,
    CM_TOGGLE_EDITOR_UP = 206,
    CM_SET_LOG_CUT_FILE = 280,
    CM_EDIT_LOG_CUT_FILE = 281,
    CM_TOGGLE_LOG_CUT_QUESTION = 282,
    CM_TOGGLE_LOG_CUT_DELETE = 283,
    CM_SET_TITLE_COLOR = 284,
    CM_SET_ART_COLOR = 285,

    // --- help (both windows) --------------------------------------------------------
    CM_HELP_CONTENTS = 210,           // F1
    CM_HELP_SHIFT_F1 = 211,
    CM_HELP_KEYWORD = 212,
    CM_HELP_ON_HELP = 213,
    CM_VERSION = 214,

    // --- article window -------------------------------------------------------------
    CM_ART_TITLE_WINDOW_TO_FRONT = 300,
    CM_ART_EDITOR_TO_FRONT = 301,
    CM_ART_REEDIT_RESPONSE = 352,
    CM_ART_MACRO_FIRST = 353,         // macro items 1-10: 353 + item - 1
    CM_ART_MACRO_MSG = 353,
    CM_ART_MACRO_RES_MSG = 354,
    CM_ART_MACRO_MAIL = 355,
    CM_ART_MACRO_RES_MAIL = 356,
    CM_ART_MACRO_LAST = 362,
    CM_ART_OPEN_FIRST_URL = 363,
    CM_ART_PREVIOUS_ARTICLE = 173,
    CM_ART_NEXT_ARTICLE = 174,
    CM_ART_PREVIOUS_PAGE_ITEM = 175,  // "前頁(&F)!": reached by no handler
    CM_ART_NEXT_PAGE_ITEM = 176,      // "次頁(&A)!": reached by no handler
    CM_ART_COMMENT_SOURCE = 177,
    CM_ART_COMMENT_DESTINATION = 178,
    CM_ART_PREVIOUS_PAGE = 407,
    CM_ART_NEXT_PAGE = 408,
    CM_ART_NEXT_UNREAD = 411,
    CM_ART_PREVIOUS_UNREAD = 412,
    CM_ART_NEXT_FORUM = 413,
    CM_ART_PREVIOUS_FORUM = 414,
    CM_ART_NEXT_TOP_LEVEL = 415,
    CM_ART_PREVIOUS_TOP_LEVEL = 416,
    CM_ART_TITLE_WINDOW_TO_TOP = 403, // Enter
    CM_ART_MARK = 405,                // Space
    CM_ART_CLOSE = 406,               // Esc
    CM_ART_TIP_CHECK = 2024,          // sent by the mouse hook

    // --- article text pane: selection pop-ups ---------------------------------------
    CM_SEL_ROWS_TO_EDITOR = 302,
    CM_SEL_ROWS_TO_CLIPBOARD = 303,
    CM_SEL_QUOTE_TO_EDITOR = 304,
    CM_SEL_QUOTE_TO_CLIPBOARD = 305,
    CM_SEL_CANCEL = 307,
    CM_SEL_SPAN_TO_EDITOR = 310,
    CM_SEL_SPAN_TO_CLIPBOARD = 311,
    CM_SEL_SPAN_AS_ID = 312,
    CM_SEL_SPAN_AS_HANDLE = 313,
    CM_SEL_SPAN_SEARCH = 314,
    CM_SEL_ROWS_TO_FILE = 316,
    CM_SEL_SPAN_TO_FILE = 317,
    CM_SEL_SPAN_WEB = 318,
    CM_SEL_ROWS_WEB = 319,
    CM_SEL_QUOTE_TO_EDITOR_PACKED = 320,
    CM_SEL_QUOTE_TO_CLIPBOARD_PACKED = 321,
};

// Timer 789 delays the toolbar tips of the title window and of the article windows.
constexpr int kTipTimer = 789;

}  // namespace miruka
