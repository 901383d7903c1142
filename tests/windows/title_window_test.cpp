// The title window driven as a user drives it: command line, drops, keys of table 99,
// F1 on menu items, article window limits, the layout and the close order.
#include <QDialog>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <dirent.h>

#include "platform/text.h"
#include "store/article_base.h"
#include "tests/windows/fresh_home.h"
#include "titlewin/status_push_bar.h"

namespace miruka::testing {
namespace {

using platform::HelpViewer;
using platform::ModalKind;

// A title window whose article windows are plain windows and whose later steps of
// the close order leave a trace.
class TestWindow : public TMyWindow {
public:
    using TMyWindow::TMyWindow;
    std::vector<std::string> trace;
    std::vector<std::string> captions;
    std::function<std::string()> probe = [] { return std::string(); };

protected:
    QWidget* CreateArticleWindow(const std::string& caption, bool, int, const std::string&) override
    {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        captions.push_back(caption);
        return w;
    }
    void RewritePendingLogs() override { trace.push_back("rewrite " + probe()); }
    void WriteResumeFile() override { trace.push_back("resume " + probe()); }
};

class TitleWindow : public FreshHome {
protected:
    std::unique_ptr<TestWindow> Start(const std::string& commandLine = std::string(),
                                      std::vector<std::string> arguments = {})
    {
        auto w = std::make_unique<TestWindow>(commandLine, std::move(arguments));
        w->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->CommandLineUsed(); }, 2000));
        QCoreApplication::processEvents();
        return w;
    }
    // Control 501, found by its id as a dialog's controls are.
    static QWidget* TitleList(TMyWindow& w) { return platform::ControlById(w.Client(), kTitleListId); }
    // Drags the files over the window and drops them, as the window system delivers it.
    static void Drop(QWidget* target, const std::vector<std::string>& files, bool ctrl)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& f : files)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
        mime.setUrls(urls);
        const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        const QPointF at(20, 60);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(target->windowHandle(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(target->windowHandle(), &drop);
    }
    std::vector<std::string> HomeFiles() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(Home().c_str())) {
            while (dirent* e = readdir(d))
                names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(TitleWindow, StartsEmptyWithMainMenuCaptionAndStatusLine)
{
    auto w = Start();
    EXPECT_EQ(w->Caption(), "MIRUKA for Windows'32 Ver2.3");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("MIRUKA for Windows'32 Ver2.3"));
    EXPECT_EQ(w->objectName(), QStringLiteral("MK4WIN"));
    EXPECT_EQ(w->MenuBar().Name(), "MAINMENU");
    EXPECT_TRUE(w->NoLogMenu());
    ASSERT_TRUE(TitleList(*w));
    EXPECT_EQ(w->State().shownCount, 0);
    EXPECT_EQ(w->StatusLine()->Text(), "　ｵﾘｼﾞﾅﾙ表示 │お知らせ ON │　　　　　│ｴﾃﾞｨﾀ自動整列｜ｱｰﾃｨｸﾙ：0  ﾏｰｸ：0");
    EXPECT_TRUE(script_.Calls().empty());
}

TEST_F(TitleWindow, TheTwoMenusHoldEveryItemInOrder)
{
    // Each menu flattened: a number is a command, "-" a separator, "[" and "]" a pop-up.
    auto flatten = [](const platform::MenuItem& bar) {
        std::string out;
        std::function<void(const platform::MenuItem&)> walk = [&](const platform::MenuItem& m) {
            for (const platform::MenuItem& i : m.items) {
                if (i.kind == platform::MenuItem::Kind::Separator)
                    out += "- ";
                else if (i.kind == platform::MenuItem::Kind::Command)
                    out += std::to_string(i.id) + " ";
                else {
                    out += "[ ";
                    walk(i);
                    out += "] ";
                }
            }
        };
        walk(bar);
        return out;
    };
    const std::string settings =
        "181 196 - [ 190 206 182 183 195 191 188 ] - [ 280 281 - 282 283 ] - 197 193 194 192 - "
        "[ 184 284 185 - 186 285 187 - 199 198 ] - 189 201 ";
    const std::string tail = "[ 204 205 ] - 202 203 ] [ 210 212 213 - 214 ] ";
    platform::MenuItem main, title;
    ASSERT_TRUE(platform::LoadMenuResource("MAINMENU", main));
    ASSERT_TRUE(platform::LoadMenuResource("TITLEMENU", title));
    EXPECT_EQ(flatten(main), "[ 101 - 129 - 24310 ] 126 [ " + settings + "200 " + tail);
    EXPECT_EQ(flatten(title),
              "[ 101 102 - 129 118 119 - 24310 ] [ 111 114 113 112 116 115 - 110 120 - 117 - 121 122 ] "
              "[ 126 127 128 ] [ 131 132 134 133 - [ 141 142 143 144 145 ] - "
              "[ 151 152 156 153 155 157 154 158 - 162 161 ] ] "
              "[ 171 173 174 172 180 - 414 413 - 412 411 - 416 415 ] [ " + settings + tail);
    ASSERT_EQ(main.items.size(), 4u);
    ASSERT_EQ(title.items.size(), 7u);
    EXPECT_EQ(main.items[0].text, "ﾌｧｲﾙ(&F)");
    EXPECT_EQ(main.items[1].text, "検索(&S)");
    EXPECT_EQ(main.items[3].text, "\bHELP(&H)");
    EXPECT_EQ(title.items[3].text, "ﾀｲﾄﾙ (&T)");
    EXPECT_EQ(title.items[3].items[7].text, "表示選択 (&S)");

    auto w = Start();
    struct Label { int id; const char* text; };
    const Label kLabels[] = {
        {101, "新規読み込み(&O)...\tO"},  {129, "ﾌｧｲﾙ削除　　(&K)..."}, {24310, "終了        (&X)"},
        {210, "目次　　　　(&C)"},        {214, "ﾊﾞｰｼﾞｮﾝ情報 (&A)"},    {200, "非表示ﾎﾞﾀﾝ切替設定"},
        {205, "ﾏｰｸ色設定　(&C)..."},
    };
    for (const Label& l : kLabels)
        EXPECT_EQ(w->MenuBar().Label(l.id), l.text) << l.id;
    EXPECT_EQ(w->MenuBar().Action(101)->text(), QString::fromUtf8(u8"新規読み込み(&O)...\tO"));
    EXPECT_TRUE(w->MenuBar().IsChecked(194));

    ASSERT_TRUE(w->UseMenu("TITLEMENU"));
    EXPECT_FALSE(w->NoLogMenu());
    EXPECT_FALSE(w->MenuBar().Has(200));
    EXPECT_EQ(w->MenuBar().Label(416), "前の親ｺﾒﾝﾄに  \tShift+↑");
    EXPECT_TRUE(w->MenuBar().Enable(127, false));
    EXPECT_FALSE(w->MenuBar().Action(127)->isEnabled());
    EXPECT_TRUE(w->MenuBar().Relabel(194, "削除時BAKﾌｧｲﾙ作成しない"));
    EXPECT_EQ(w->MenuBar().Action(194)->text(), QString::fromUtf8(u8"削除時BAKﾌｧｲﾙ作成しない"));
    EXPECT_TRUE(w->MenuBar().Check(157, true));
    EXPECT_TRUE(w->MenuBar().Action(157)->isChecked());
}

TEST_F(TitleWindow, KeyboardTable99)
{
    platform::KeyTable keys;
    ASSERT_TRUE(keys.Load(99));
    struct Case { const char* name; int key; unsigned mods; int command; };
    const unsigned C = Qt::ControlModifier, S = Qt::ShiftModifier, A = Qt::AltModifier;
    const Case kCases[] = {
        {"O", Qt::Key_O, 0, 101},                {"o with Shift (either case)", Qt::Key_O, S, 101},
        {"Ctrl+O", Qt::Key_O, C, 151},           {"Ctrl+I is not Tab", Qt::Key_I, C, 117},
        {"Tab", Qt::Key_Tab, 0, 179},            {"Ctrl+H is not Backspace", Qt::Key_H, C, 153},
        {"Backspace", Qt::Key_Backspace, 0, 180}, {"Enter", Qt::Key_Return, 0, 403},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 403},
        {"Ctrl+Enter", Qt::Key_Return, C, 404},   {"Ctrl+M is not Enter", Qt::Key_M, C, 0},
        {"H", Qt::Key_H, 0, 114},                {"Space", Qt::Key_Space, 0, 405},
        {"Alt+Space", Qt::Key_Space, A, 132},    {"Shift+Space", Qt::Key_Space, S, 133},
        {"Ctrl+Space", Qt::Key_Space, C, 134},   {"Delete", Qt::Key_Delete, 0, 112},
        {"Left", Qt::Key_Left, 0, 173},          {"PageDown", Qt::Key_PageDown, 0, 408},
        {"Alt+Right", Qt::Key_Right, A, 411},    {"Shift+Left", Qt::Key_Left, S, 414},
        {"Alt+Down", Qt::Key_Down, A, 415},      {"Alt+Up", Qt::Key_Up, A, 416},
        {"F1", Qt::Key_F1, 0, 210},              {"Shift+F1", Qt::Key_F1, S, 211},
        {"S", Qt::Key_S, 0, 401},                {"Z", Qt::Key_Z, 0, 154},
        {"Ctrl+Z", Qt::Key_Z, C, 158},           {"1", Qt::Key_1, 0, 353},
        {"G", Qt::Key_G, 0, 353},                {"Ctrl+G", Qt::Key_G, C, 354},
        {"0", Qt::Key_0, 0, 362},                {"Esc", Qt::Key_Escape, 0, 406},
        {"Shift+Up", Qt::Key_Up, S, 177},        {"Shift+Down", Qt::Key_Down, S, 178},
        {"Ctrl+Shift+I is not Tab", Qt::Key_I, C | S, 117}, {"Ctrl+Shift+H", Qt::Key_H, C | S, 153},
        {"Shift+Tab is nothing", Qt::Key_Tab, S, 0}, {"Ctrl+Alt+O is nothing", Qt::Key_O, C | A, 0},
        {"Alt+O is nothing", Qt::Key_O, A, 0},   {"Ctrl+Shift+O (either case)", Qt::Key_O, C | S, 151},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(keys.CommandFor(c.key, c.mods), c.command) << c.name;

    // Keys reach the window's command entry through its title list.
    auto w = Start();
    QTest::keyClick(TitleList(*w), Qt::Key_F1);
    QTest::keyClick(TitleList(*w), Qt::Key_F1, Qt::ShiftModifier);
    const auto& r = HelpViewer::Instance().Requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].topic, 1000);
    EXPECT_EQ(r[1].topic, 33000);

    // While the menu bar has the keyboard (after Alt) its arrow keys move through the
    // menus instead of running the table's jumps.
    QTest::keyClick(TitleList(*w), Qt::Key_Alt);
    QMenuBar* bar = w->menuBar();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    ASSERT_EQ(bar->activeAction(), bar->actions().value(0));
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), bar->actions().value(1));
}

TEST_F(TitleWindow, TwoArgumentsAreJoinedIntoOnePath)
{
    std::string log = SampleLog("PCVAN.LOG", "My Logs/a.log");
    std::string first = Home() + "My";
    char* argv[] = {const_cast<char*>("miruka"), first.data(), const_cast<char*>("Logs/a.log")};
    std::string line = JoinCommandLine(3, argv);
    EXPECT_EQ(line, log);
    auto w = Start(line);
    EXPECT_TRUE(script_.Calls().empty());
    ASSERT_EQ(w->State().loadedFiles.size(), 1u);
    EXPECT_EQ(w->State().loadedFiles[0], log);
    EXPECT_EQ(w->Config().inputFile, log);
    EXPECT_EQ(w->State().totalCount, 4);
}

TEST_F(TitleWindow, SeveralExistingFilesFromTheShellAreLoadedTogether)
{
    std::string a = SampleLog("PCVAN.LOG", "A.LOG");
    std::string b = SampleLog("NIFTY.LOG", "B.LOG");
    auto w = Start(a + " " + b, {a, b});
    EXPECT_TRUE(script_.Calls().empty());
    EXPECT_EQ(w->State().loadedFiles, (std::vector<std::string>{a, b}));
    EXPECT_EQ(w->State().totalCount, 7);

    // One of them missing: the joined line is what counts, "Could not open".
    auto w2 = Start(a + " " + Home() + "none.LOG", {a, Home() + "none.LOG"});
    ASSERT_FALSE(script_.Messages().empty());
    EXPECT_EQ(script_.Messages()[0].text, "Could not open");
}

TEST_F(TitleWindow, AWildcardArgumentOpensTheDialogWithThatPattern)
{
    SampleLog("PCVAN.LOG", "logs/A.LOG");
    auto w = Start(Home() + "logs/*.LOG");
    ASSERT_EQ(script_.Calls().size(), 1u);
    const platform::ModalCall& c = script_.Calls()[0];
    EXPECT_EQ(c.kind, ModalKind::Dialog);
    EXPECT_EQ(c.id, 600);
    EXPECT_EQ(c.caption, "【新 規】 ﾌｧｲﾙ選択（複数選択可）   ");
    EXPECT_EQ(w->Config().inputFile, Home() + "logs/*.LOG");
    EXPECT_TRUE(w->State().loadedFiles.empty());   // cancelled: nothing loaded
}

TEST_F(TitleWindow, AMissingFileShowsCouldNotOpenThenTheDialogInTheProgramDirectory)
{
    auto w = Start(Home() + "nothere.log");
    ASSERT_EQ(script_.Calls().size(), 2u);
    const platform::ModalCall& m = script_.Calls()[0];
    EXPECT_EQ(m.kind, ModalKind::Message);
    EXPECT_EQ(m.text, "Could not open");
    EXPECT_EQ(m.caption, "MIRUKA");
    EXPECT_EQ(m.icon, platform::Icon::Error);
    EXPECT_EQ(script_.Calls()[1].id, 600);
    EXPECT_EQ(w->Config().inputFile, Home() + "*.*");
}

TEST_F(TitleWindow, DroppedFilesLoadAndCtrlAppends)
{
    std::string a = SampleLog("PCVAN.LOG", "A.LOG");
    std::string b = SampleLog("NIFTY.LOG", "B.LOG");
    std::string c = SampleLog("INET.LOG", "C.LOG");
    auto w = Start();
    Drop(w.get(), {a}, false);
    EXPECT_EQ(w->State().loadedFiles, std::vector<std::string>{a});
    Drop(w.get(), {b}, true);
    EXPECT_EQ(w->State().loadedFiles, (std::vector<std::string>{a, b}));
    EXPECT_EQ(w->State().totalCount, 4 + 3);
    EXPECT_EQ(w->State().store->At(4)->fileIndex, 1);
    EXPECT_EQ(w->State().loadedFileCount, 1);
    Drop(w.get(), {c}, false);
    EXPECT_EQ(w->State().loadedFiles, std::vector<std::string>{c});
    EXPECT_EQ(w->State().totalCount, 2);
    EXPECT_TRUE(w->State().dropSeen);
    EXPECT_TRUE(script_.Calls().empty());   // no dialog for a drop
}

TEST_F(TitleWindow, NineteenArticleWindowsAreTheLimit)
{
    auto w = Start(SampleLog("PCVAN.LOG", "A.LOG"));
    ASSERT_EQ(w->State().shownCount, 4);
    QTest::keyClick(TitleList(*w), Qt::Key_Return);         // the replaceable window
    EXPECT_EQ(w->captions.at(0), "★ " + Home() + "A.LOG   【 1/4 】");
    for (int i = 0; i < 18; ++i)
        w->PressKey(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(w->State().openArticleWindows, 19);
    EXPECT_TRUE(script_.Calls().empty());
    w->PressKey(Qt::Key_Return, 0);                          // would replace the "★" window
    w->PressKey(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(script_.Messages().size(), 2u);
    EXPECT_EQ(script_.Messages()[0].text, "ｱｰﾃｨｸﾙ画面を１つ削除下さい");
    EXPECT_EQ(script_.Messages()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(w->State().openArticleWindows, 19);
    EXPECT_EQ(w->captions.size(), 19u);
    w->CloseAllArticleWindows();
    EXPECT_EQ(w->State().openArticleWindows, 0);
}

TEST_F(TitleWindow, EnterReusesTheReplaceableWindow)
{
    auto w = Start(SampleLog("PCVAN.LOG", "A.LOG"));
    w->PressKey(Qt::Key_Return, 0);
    QPointer<QWidget> first = w->State().articleWindows[0].window;
    w->SelectPosition(2);
    w->PressKey(Qt::Key_Return, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->State().openArticleWindows, 1);
    EXPECT_EQ(w->captions.back(), "★ " + Home() + "A.LOG   【 3/4 】");
    EXPECT_TRUE(first.isNull() || !first->isVisible());
}

TEST_F(TitleWindow, F1OnAHighlightedMenuItemOpensItsTopicInsteadOfRunningIt)
{
    auto w = Start(SampleLog("PCVAN.LOG", "A.LOG"));
    ASSERT_TRUE(w->UseMenu("TITLEMENU"));
    const std::vector<std::string> before = HomeFiles();
    QMenu* article = w->MenuBar().TopLevelMenu(1);
    ASSERT_TRUE(article);
    article->popup(w->mapToGlobal(QPoint(10, 10)));
    article->setActiveAction(w->MenuBar().Action(121));      // "ﾀｲﾄﾙ一覧"
    QTest::keyClick(article, Qt::Key_F1);
    const auto& r = HelpViewer::Instance().Requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].kind, HelpViewer::Kind::Topic);
    EXPECT_EQ(r[0].topic, 20000);
    EXPECT_FALSE(article->isVisible());
    EXPECT_TRUE(script_.Calls().empty());                    // no file chosen, no report
    EXPECT_EQ(HomeFiles(), before);
    EXPECT_FALSE(w->ContextHelpMode());

    // An item without a topic runs even in the mode: the version dialog.
    QMenu* help = w->MenuBar().TopLevelMenu(6);
    help->popup(w->mapToGlobal(QPoint(10, 10)));
    help->setActiveAction(w->MenuBar().Action(214));
    QTest::keyClick(help, Qt::Key_F1);
    ASSERT_EQ(script_.Calls().size(), 1u);
    EXPECT_EQ(script_.Calls()[0].id, 453);
    EXPECT_EQ(r.size(), 1u);

    // Out of the mode the same command is an ordinary command (answered later by its own part).
    w->Command(121);
    EXPECT_EQ(r.size(), 1u);
}

TEST_F(TitleWindow, HelpCommandsAndTheVersionDialog)
{
    auto w = Start();
    w->Command(CM_HELP_CONTENTS);
    w->Command(CM_HELP_SHIFT_F1);
    w->Command(CM_HELP_KEYWORD);
    w->Command(CM_HELP_ON_HELP);
    const auto& r = HelpViewer::Instance().Requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].topic, 1000);
    EXPECT_EQ(r[1].topic, 33000);
    EXPECT_EQ(r[2].kind, HelpViewer::Kind::KeywordSearch);
    EXPECT_EQ(r[2].key, "");
    EXPECT_EQ(r[3].kind, HelpViewer::Kind::HelpOnHelp);
    EXPECT_TRUE(HelpViewer::Instance().Visible());

    std::string okText;
    bool icons = false;
    platform::ModalAnswer look;
    look.fill = [&](QDialog& d) {
        if (auto* ok = qobject_cast<QPushButton*>(platform::ControlById(&d, 1)))
            okText = ok->text().toStdString();
        icons = platform::ControlById(&d, 500) && platform::ControlById(&d, 510);
        return platform::IdOk;
    };
    script_.Answer(look);
    w->Command(CM_VERSION);
    ASSERT_EQ(script_.Calls().size(), 1u);
    EXPECT_EQ(script_.Calls()[0].id, 453);
    EXPECT_EQ(script_.Calls()[0].caption, "MIRUKA for windows'32");
    EXPECT_EQ(okText, "OK");
    EXPECT_TRUE(icons);
}

TEST_F(TitleWindow, TheFrameIsShortenedToWholeTitleLines)
{
    bool shortened = false;
    for (int height : {400, 401, 402, 403, 404}) {
        platform::Registry::Instance().ResetForTest();
        WriteRegistry(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Atr]\n\"Main\"=\"10,10,500," +
                      std::to_string(height) + "\"\n");
        auto w = Start();
        QTest::qWait(20);
        const int h = w->LineHeight();
        const QRect list = TitleList(*w)->geometry();
        EXPECT_EQ(list.top(), kToolBarHeight);
        EXPECT_EQ(list.height() % h, 0) << height;
        EXPECT_EQ(w->State().linesPerPage, list.height() / h);
        EXPECT_EQ(w->StatusLine()->geometry().top(), list.bottom() + 1);
        EXPECT_EQ(w->StatusLine()->geometry().height(), h + 10);
        EXPECT_EQ(w->StatusLine()->geometry().bottom(), w->ClientHeight() - 1);
        EXPECT_EQ(w->Config().main.height, w->height());
        shortened |= w->height() < height;
    }
    EXPECT_TRUE(shortened);
}

TEST_F(TitleWindow, ClosingKeepsItsOrder)
{
    auto w = Start(SampleLog("PCVAN.LOG", "A.LOG"));
    w->PressKey(Qt::Key_Return, Qt::ControlModifier);
    w->Command(CM_HELP_CONTENTS);
    w->SetDeletionPending(true);
    TestWindow* raw = w.get();
    w->probe = [this, raw] {
        bool helpQuit = HelpViewer::Instance().Requests().back().kind == HelpViewer::Kind::Quit;
        return std::string(helpQuit ? "after help" : "help open") +
               (HasValue("Software\\TORI\\MIRUKA\\Atr", "Main") ? ", settings saved" : ", settings not saved") +
               ", windows " + std::to_string(raw->State().openArticleWindows);
    };
    w->Command(CM_EXIT);
    EXPECT_EQ(w->trace, (std::vector<std::string>{"rewrite after help, settings not saved, windows 1",
                                                  "resume after help, settings not saved, windows 1"}));
    EXPECT_TRUE(HasValue("Software\\TORI\\MIRUKA\\Atr", "Main"));
    EXPECT_EQ(w->State().openArticleWindows, 0);
    EXPECT_FALSE(HelpViewer::Instance().Visible());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TitleWindow, TheOpenDialogKeyFailingSkipsTheRestOfTheSetUp)
{
    WriteRegistry(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Atr]\n\"ToolBar\"=dword:00000000\n"
                  u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\MultiOpenDlg]\nbroken line\n");
    auto w = Start();
    std::vector<platform::ModalCall> m = script_.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Software\\TORI\\MIRUKA\\MultiOpenDlgﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした");
    EXPECT_EQ(w->OpenDialogKey(), nullptr);
    EXPECT_EQ(w->Config().toolBar, 0u);
    EXPECT_FALSE(w->ToolBar()->isHidden());   // hiding it was a skipped step
}

TEST_F(TitleWindow, ADamagedRegistryAtStartShowsTheMessagesAndRunsOnDefaults)
{
    WriteRegistry("\xFF\xFE\x00garbage");
    auto w = Start();
    std::vector<platform::ModalCall> m = script_.Messages();
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m[0].text, "レジストリにアクセスできませんでした");
    EXPECT_EQ(w->Config().lineTopper, ">");
    EXPECT_EQ(w->Caption(), "MIRUKA for Windows'32 Ver2.3");
}

}  // namespace
}  // namespace miruka::testing
