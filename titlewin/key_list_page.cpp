/*
 * Builds an HTML help page that lists each entry of keyboard table 99 with its meaning in the
 * title window and in an article window. For both windows a small table of key-only commands is
 * searched first, then the window's menu resource, whose label is stripped of its menu notation.
 * An empty meaning passes through as an empty string and becomes a dash in the last step. Nothing
 * is cached: each menu lookup loads the resource again, so no state is shared between calls.
 */
#include "titlewin/key_list_page.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <QString>

#include <iterator>
#include <vector>

#include "app/command_ids.h"
#include "artwin/child_window.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/text.h"

namespace miruka {

namespace {

// These texts are UTF-8, while menu texts arrive as CP932 and are converted in CleanLabel.
struct Meaning {
    int id;
    const char* text;    // UTF-8
};

// Commands that only keys reach: no menu item names them.
const Meaning kTitleKeys[] = {
    {CM_OPEN_REPLACEABLE, u8"選んだタイトルを開く（★画面を使い回す）"},
    {CM_OPEN_NEW_WINDOW, u8"選んだタイトルを新しいアーティクル画面で開く"},
    {CM_MARK_KEY, u8"マークして次のタイトルへ"},
    {CM_TITLE_PAGE_UP_KEY, u8"前のページへ"},
    {CM_TITLE_PAGE_DOWN_KEY, u8"次のページへ"},
    {CM_HELP_SHIFT_F1, u8"このキー操作一覧"},
};
const Meaning kArticleKeys[] = {
    {CM_ART_TITLE_WINDOW_TO_TOP, u8"タイトル画面を前に出す"},
    {CM_ART_MARK, u8"マーク／マーク解除"},
    {CM_ART_CLOSE, u8"このアーティクル画面を閉じる"},
    {CM_ART_PREVIOUS_PAGE, u8"前のページ"},
    {CM_ART_NEXT_PAGE, u8"次のページ"},
    {CM_HELP_CONTENTS, u8"アーティクル画面のヘルプ"},
    {CM_HELP_SHIFT_F1, u8"このキー操作一覧"},
};

// Null tells the caller to go on to its next source.
const char* KeyOnly(const Meaning* table, size_t size, int id)
{
    for (size_t i = 0; i < size; ++i)
        if (table[i].id == id) return table[i].text;
    return nullptr;
}

// Walks submenus depth first and keeps only commands. The pointers lead into the given item tree,
// so it must outlive the list.
void Collect(const platform::MenuItem& item, std::vector<const platform::MenuItem*>& out)
{
    for (const platform::MenuItem& i : item.items) {
        if (i.kind == platform::MenuItem::Kind::Command) out.push_back(&i);
        else if (i.kind == platform::MenuItem::Kind::Popup) Collect(i, out);
    }
}

// A menu item's text without its access key, the key shown after the tab, "..." and
// "!", and the blanks that line the items up.
QString CleanLabel(const std::string& cp932)
{
    QString text = platform::ToScreen(cp932);
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) text.truncate(tab);
    // The bracketed access key has to go before the single ampersands, or its brackets and letter
    // would stay. "Open(&O)...", a tab and "Ctrl+O" end as "Open".
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    text.remove(accessKey);
    text.remove(QLatin1Char('&'));
    text.remove(QStringLiteral("..."));
    text.remove(QLatin1Char('!'));
    text.remove(QLatin1Char('\b'));
    return text.trimmed().remove(QChar(0x3000));
}

QString MenuLabel(const char* menu, int id)
{
    platform::MenuItem bar;
    if (!platform::LoadMenuResource(menu, bar)) return QString();
    std::vector<const platform::MenuItem*> items;
    Collect(bar, items);
    for (const platform::MenuItem* i : items)
        if (i->id == id) return CleanLabel(i->text);
    return QString();
}

QString TitleWindowMeaning(int id)
{
    if (const char* key = KeyOnly(kTitleKeys, std::size(kTitleKeys), id)) return QString::fromUtf8(key);
    return MenuLabel("TITLEMENU", id);
}

QString ArticleWindowMeaning(int id)
{
    // Both windows share the key table, so a command this window does not run must come out empty
    // before any text is looked up.
    if (!TChildWindow::RunsCommand(id)) return QString();
    if (const char* key = KeyOnly(kArticleKeys, std::size(kArticleKeys), id)) return QString::fromUtf8(key);
    // Macro items are numbered from 1: the id two above the first gives 3.
    if (id >= CM_ART_MACRO_FIRST && id <= CM_ART_MACRO_LAST)
        return QStringLiteral("レス文書：マクロ項目 %1").arg(id - CM_ART_MACRO_FIRST + 1);
    return MenuLabel("ARTMENU", id);
}

QString KeyName(const platform::KeyTable::Entry& e)
{
    // Portable text gives the same key names in every locale, which the replacements below rely
    // on: "Ctrl+PgUp" becomes "Ctrl+PageUp".
    QString name = QKeySequence(static_cast<int>(e.modifiers) | e.key).toString(QKeySequence::PortableText);
    name.replace(QStringLiteral("Return"), QStringLiteral("Enter"));
    name.replace(QStringLiteral("PgUp"), QStringLiteral("PageUp"));
    name.replace(QStringLiteral("PgDown"), QStringLiteral("PageDown"));
    return name;
}

QString Cell(const QString& text)
{
    // Menu text may hold characters that HTML reserves, so it is escaped here, at the one place
    // where cells are made.
    return QStringLiteral("<td>%1</td>").arg(text.isEmpty() ? QStringLiteral("—") : text.toHtmlEscaped());
}

}  // namespace

std::string KeyListPage()
{
    QString html = QStringLiteral(
        "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>キー操作一覧</title></head><body>"
        "<h2>キー操作一覧</h2>"
        "<p>タイトル画面とアーティクル画面は同じキー表を使います。同じキーでも画面によって働きが違い、"
        "「—」の欄ではそのキーは何もしません。英字のキーは大文字でも小文字でも同じです。"
        "Ctrl+英字は Ctrl を押したまま英字のキーを押します。</p>"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
        "<tr><th>キー</th><th>タイトル画面</th><th>アーティクル画面</th></tr>");
    platform::KeyTable keys;
    // If the table cannot be loaded, the page is still complete HTML, with the heading row alone.
    if (keys.Load(99)) {
        for (const platform::KeyTable::Entry& e : keys.Entries())
            html += QStringLiteral("<tr>") + Cell(KeyName(e)) + Cell(TitleWindowMeaning(e.command)) +
                    Cell(ArticleWindowMeaning(e.command)) + QStringLiteral("</tr>");
    }
    html += QStringLiteral(
        "</table>"
        "<p>メニューの項目は、項目を選んだまま F1 を押すとその説明が開きます。"
        "マウスでは、タイトルをダブルクリックすると開き、Ctrl を押しながらダブルクリックすると新しい画面で開きます。</p>"
        "<p><a href=\"1000.html\">目次へ</a>　<a href=\"6000.html\">アーティクル画面</a></p>"
        "</body></html>");
    return html.toStdString();
}

}  // namespace miruka
