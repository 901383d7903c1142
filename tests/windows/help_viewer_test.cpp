// The help viewer as a user meets it: opened from a modal dialog's HELP button, closed
// with Esc, and the keyword search over the pages.
#include <QDialog>
#include <set>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include "platform/keys.h"
#include "tests/windows/fresh_home.h"
#include "titlewin/context_help.h"
#include "titlewin/key_list_page.h"

namespace miruka::testing {
namespace {

using platform::HelpViewer;

class HelpViewerTest : public FreshHome {
protected:
    static HelpViewer& V() { return HelpViewer::Instance(); }
    static QString PageText() { return V().Window()->findChild<QTextBrowser*>("HelpPage")->toPlainText(); }
};

// A modal dialog blocks every other window; the help opened from it must still take
// keys, and Esc closes it. When the dialog ends the help stays open on its own.
TEST_F(HelpViewerTest, HelpBesideAModalDialogTakesKeysAndEscClosesIt)
{
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    V().ShowTopic(4003);
    QCoreApplication::processEvents();
    ASSERT_TRUE(V().Visible());
    QTest::keyClick(V().Window()->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(V().Visible());

    V().ShowTopic(4003);
    dialog.accept();
    QCoreApplication::processEvents();
    EXPECT_TRUE(V().Visible());          // the dialog went, the help stays
    EXPECT_EQ(V().Window()->parentWidget(), nullptr);
    QTest::keyClick(V().Window()->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(V().Visible());
}

TEST_F(HelpViewerTest, KeywordSearchOpensTheFieldAndSearchesThePages)
{
    V().KeywordSearch("");
    ASSERT_TRUE(V().Visible());
    auto* field = V().Window()->findChild<QLineEdit*>("HelpSearch");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(PageText().contains(QStringLiteral("新規読み込み")));   // the list of topics

    field->setText(QStringLiteral("ＢＡＫ"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(PageText().contains(QStringLiteral("見つかりませんでした")));

    struct Case { const char* key; const char* page; };   // UTF-8, as typed into the field
    const Case kCases[] = {
        {u8"ハンドル", "15000.html"},
        {u8"ログカット", "30000.html"},
        {u8"ish", "21000.html"},          // ignoring case
    };
    for (const Case& c : kCases) {
        const std::vector<HelpViewer::Found> found = V().Search(c.key);
        const bool has = std::any_of(found.begin(), found.end(), [&](const HelpViewer::Found& f) { return f.page == c.page; });
        EXPECT_TRUE(has) << c.key;
        field->setText(QString::fromUtf8(c.key));
        QTest::keyClick(field, Qt::Key_Return);
        for (const HelpViewer::Found& f : found) EXPECT_TRUE(PageText().contains(QString::fromStdString(f.title))) << c.key;
    }
    EXPECT_TRUE(V().Search("  ").empty());
}

// Every topic a command, a key or a HELP button opens has a page of its own, with
// more to learn from than a line.
TEST_F(HelpViewerTest, EveryTopicTheProgramOpensHasAPage)
{
    TMyWindow window;
    std::set<int> topics = {1000, 33000, 4003, 6000, 28000};
    for (int id = 1; id < 30000; ++id)
        if (int topic = HelpTopicOf(id)) topics.insert(topic);
    EXPECT_GT(topics.size(), 25u);
    for (int topic : topics) {
        V().ShowTopic(topic);
        EXPECT_EQ(V().ShownTopic(), topic);
        EXPECT_GT(PageText().size(), 150) << topic;
    }
}

// The key list is made from keyboard table 99: one row per key, with what the key does
// in each window, and the search finds it as it finds the pages.
TEST_F(HelpViewerTest, TheKeyListHasEveryKeyOfBothWindows)
{
    TMyWindow window;
    platform::KeyTable keys;
    ASSERT_TRUE(keys.Load(99));
    const QString page = QString::fromStdString(KeyListPage());
    EXPECT_EQ(page.count(QStringLiteral("<tr>")), static_cast<int>(keys.Entries().size()) + 1);

    V().ShowTopic(kKeyListTopic);
    EXPECT_EQ(V().ShownTopic(), kKeyListTopic);
    const QString text = PageText();
    // Cells of a table row come one per line in the page's text.
    struct Row { const char* key; const char* title; const char* article; };   // UTF-8
    const Row kRows[] = {
        {"O", u8"新規読み込み", u8"—"},
        {"Ctrl+O", u8"ｵﾘｼﾞﾅﾙ順表示", u8"—"},
        {"Enter", u8"選んだタイトルを開く（★画面を使い回す）", u8"タイトル画面を前に出す"},
        {"Esc", u8"—", u8"このアーティクル画面を閉じる"},
        {"Space", u8"マークして次のタイトルへ", u8"マーク／マーク解除"},
        {"1", u8"—", u8"レス文書：マクロ項目 1"},
        {"Shift+Up", u8"—", u8"ｺﾒﾝﾄ元"},
        {"Tab", u8"—", u8"—"},
    };
    for (const Row& r : kRows) {
        const QString row = QString::fromUtf8(r.key) + QLatin1Char('\n') + QString::fromUtf8(r.title) + QLatin1Char('\n') +
                            QString::fromUtf8(r.article);
        EXPECT_TRUE(text.contains(row)) << r.key;
    }
    const std::vector<HelpViewer::Found> found = V().Search(u8"ダブルクリック");
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const HelpViewer::Found& f) { return f.page == "33000.html"; }));
}

}  // namespace
}  // namespace miruka::testing
