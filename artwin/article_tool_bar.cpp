/*
 * Builds the article window's row of buttons and lets the window switch them on and off by id. The
 * constructor creates one button for each entry of ArticleToolButtons(), with an icon drawn from
 * the local table, and files it in a map by id. A click passes the entry's command, not the
 * button's id, to the callback. The later calls go through that map, where an unknown id is
 * ignored or counts as disabled.
 */
#include "artwin/article_tool_bar.h"

#include <QToolButton>

#include "artwin/text/article_toolbar.h"
#include "platform/gdi.h"
#include "platform/modal.h"

namespace miruka {

namespace {

struct IconLook {
    int id;
    const char* glyph;   // cp932
    QRgb color;
};

// Windows blue, responses green, moves grey, the comment chain purple, help red.
const IconLook kIcons[] = {
    {BTN_TITLE_WINDOW, "題", 0x2f6fd0}, {BTN_EDITOR, "編", 0x2f6fd0}, {BTN_MACRO_MSG, "書", 0x2f9a4a}, {BTN_MACRO_RES_MSG, "返", 0x2f9a4a},
    {BTN_MACRO_MAIL, "〒", 0x2f9a4a}, {BTN_MACRO_RES_MAIL, "返〒", 0x2f9a4a}, {BTN_REEDIT_RESPONSE, "再", 0x2f9a4a}, {BTN_PREVIOUS_ARTICLE, "←", 0x606060},
    {BTN_PREVIOUS_PAGE, "▲", 0x606060}, {BTN_NEXT_PAGE, "▼", 0x606060}, {BTN_NEXT_ARTICLE, "→", 0x606060}, {BTN_COMMENT_SOURCE, "元", 0x7a3fb0},
    {BTN_COMMENT_DESTINATION, "先", 0x7a3fb0}, {BTN_HELP, "?", 0xb03030},
};

}  // namespace

QIcon TArticleToolBar::IconFor(int id)
{
    const IconLook* look = nullptr;
    for (const IconLook& l : kIcons)
        if (l.id == id) look = &l;
    // An id without a table entry still gets an icon: grey, with a null glyph.
    return look ? platform::ButtonIcon(look->glyph, look->color) : platform::ButtonIcon(nullptr, 0xa0a0a4);
}

TArticleToolBar::TArticleToolBar(QWidget* parent, std::function<void(int)> onCommand) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolBar"));
    setFixedHeight(kArticleToolBarHeight);
    setAutoFillBackground(true);
    setMouseTracking(true);
    for (const ArticleToolButton& b : ArticleToolButtons()) {
        auto* button = new QToolButton(this);
        platform::SetControlId(button, b.id);
        button->setGeometry(b.x, 2, 32, 32);
        button->setIcon(IconFor(b.id));
        button->setIconSize(QSize(26, 26));
        // Keeps the keyboard focus where it is when a button is clicked.
        button->setFocusPolicy(Qt::NoFocus);
        // Qt sets tracking per widget, so the setting on the toolbar does not cover its buttons.
        button->setMouseTracking(true);
        const int command = b.command;
        // The callback and the command are captured by value, since the lambda runs long after the
        // constructor's parameter and the loop's variable are gone.
        connect(button, &QToolButton::clicked, this, [onCommand, command] { onCommand(command); });
        buttons_[b.id] = button;
    }
}

QAbstractButton* TArticleToolBar::Button(int id) const
{
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

void TArticleToolBar::Enable(int id, bool on)
{
    if (QAbstractButton* b = Button(id)) b->setEnabled(on);
}

bool TArticleToolBar::IsEnabled(int id) const
{
    const QAbstractButton* b = Button(id);
    return b != nullptr && b->isEnabled();
}

}  // namespace miruka
