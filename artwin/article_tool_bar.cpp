#include "artwin/article_tool_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "artwin/text/article_toolbar.h"
#include "platform/gdi.h"
#include "platform/text.h"

namespace miruka {

namespace {

struct IconLook {
    int id;
    const char* glyph;   // cp932
    QRgb color;
};

// Windows blue, responses green, moves grey, the comment chain purple, help red.
const IconLook kIcons[] = {
    {851, "題", 0x2f6fd0}, {852, "編", 0x2f6fd0}, {858, "書", 0x2f9a4a}, {859, "返", 0x2f9a4a},
    {860, "〒", 0x2f9a4a}, {861, "返〒", 0x2f9a4a}, {862, "再", 0x2f9a4a}, {854, "←", 0x606060},
    {855, "▲", 0x606060}, {856, "▼", 0x606060}, {857, "→", 0x606060}, {853, "元", 0x7a3fb0},
    {865, "先", 0x7a3fb0}, {864, "?", 0xb03030},
};

}  // namespace

QIcon TArticleToolBar::IconFor(int id)
{
    const IconLook* look = nullptr;
    for (const IconLook& l : kIcons)
        if (l.id == id) look = &l;
    QPixmap pixmap(26, 26);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = look ? QColor(look->color) : QColor(Qt::gray);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(1, 1, 24, 24), 5, 5);
    p.fillPath(frame, base);
    p.setPen(base.darker(150));
    p.drawPath(frame);
    if (look) {
        const QString glyph = platform::ToScreen(look->glyph);
        QFont f = platform::FixedSystemFont();
        f.setBold(true);
        f.setPixelSize(glyph.size() >= 2 ? 11 : 16);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 26, 26), Qt::AlignCenter, glyph);
    }
    p.end();
    return QIcon(pixmap);
}

TArticleToolBar::TArticleToolBar(QWidget* parent, std::function<void(int)> onCommand) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolBar"));
    setFixedHeight(kArticleToolBarHeight);
    setAutoFillBackground(true);
    setMouseTracking(true);
    for (const ArticleToolButton& b : ArticleToolButtons()) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::number(b.id));
        button->setGeometry(b.x, 2, 32, 32);
        button->setIcon(IconFor(b.id));
        button->setIconSize(QSize(26, 26));
        button->setFocusPolicy(Qt::NoFocus);
        button->setMouseTracking(true);
        const int command = b.command;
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
