// A user's tour of the settings, driven on a real display (Xvfb) for the screenshots
// in docs/screenshots/: the title font and the title background colour chosen in the
// real font and colour dialogs, a handle registered with a colour, two order buttons
// hidden. Each step leaves a screenshot; closing the window saves the settings, and
// scripts/settings-screenshots then starts the program again to show them kept.
//   settings_tour OUTPUT_DIR LOG
// Not a test: it needs a display and takes its time. Built on request only
// (cmake --build build --target settings_tour).
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app/command_ids.h"
#include "dialogs/handle_dlg.h"
#include "dialogs/select_sort_dlg.h"
#include "platform/files.h"
#include "platform/font_chooser.h"
#include "platform/modal.h"
#include "store/article_base.h"
#include "titlewin/my_window.h"

using namespace miruka;

namespace {

std::string g_out;

void Shot(const char* name)
{
    QCoreApplication::processEvents();
    QTest::qWait(400);
    const QString path = QString::fromStdString(g_out + "/" + name);
    QGuiApplication::primaryScreen()->grabWindow(0).save(path, "PNG");
    std::printf("screenshot: %s\n", path.toLocal8Bit().constData());
}

// Runs `act` on the modal dialog of type D once it is up, while `open` blocks in it.
template <typename D>
bool WithModal(const std::function<void()>& open, const std::function<void(D&)>& act)
{
    bool seen = false;
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible() && !seen) {
            seen = true;
            timer.stop();
            act(*d);
        }
    });
    timer.start();
    open();
    return seen;
}

// Accepts the next message box once it is up, with a screenshot first when `shot` is set.
void AcceptNextMessage(const char* shot)
{
    auto* timer = new QTimer;
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, [timer, shot] {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); m && m->isVisible()) {
            timer->stop();
            timer->deleteLater();
            if (shot) Shot(shot);
            m->accept();
        }
    });
    timer->start();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: settings_tour OUTPUT_DIR LOG\n");
        return 2;
    }
    g_out = argv[1];
    QApplication app(argc, argv);
    Globals().programDirectory = platform::ProgramDirectory();
    TMyWindow w(argv[2], {argv[2]});
    w.move(20, 20);
    w.resize(820, 600);
    w.show();
    if (!QTest::qWaitFor([&] { return w.CommandLineUsed() && w.State().shownCount > 0; }, 5000)) {
        std::fprintf(stderr, "settings_tour: no titles from %s\n", argv[2]);
        return 1;
    }
    Shot("settings-1-before.png");

    // The title font: a larger face from the chooser's fixed-cell list.
    bool ok = WithModal<platform::FontChooser>([&] { w.Command(CM_SET_TITLE_FONT); }, [](platform::FontChooser& d) {
        d.Select(QStringLiteral("IPAGothic"), QStringLiteral("Regular"), 13);
        Shot("settings-2-title-font.png");
        d.accept();
    });
    // The title background: a light yellow in the colour dialog.
    ok = ok && WithModal<QColorDialog>([&] { w.Command(CM_SET_TITLE_BK_COLOR); }, [](QColorDialog& d) {
        d.setCurrentColor(QColor(255, 248, 214));
        Shot("settings-3-title-background.png");
        d.accept();
    });

    // A handle for the poster of the first title, drawn in red.
    const Article* first = w.ArticleAt(0);
    std::string id(first->id, strnlen(first->id, sizeof first->id));
    id = id.substr(0, id.find(' '));
    w.Command(CM_HANDLE_REGISTRATION);
    THandleDlg* handles = THandleDlg::Find();
    ok = ok && handles != nullptr;
    if (handles) {
        handles->SetIdText(id);
        handles->SetHandleText("さとう");
        handles->PickColor(3);
        Shot("settings-4-handle.png");
        handles->Register();
        qobject_cast<QAbstractButton*>(platform::ControlById(handles, 2))->click();
        QCoreApplication::processEvents();
    }

    // Two order buttons hidden: the header order and the ID order.
    ok = ok && WithModal<TSelectSortDlg>([&] { w.Command(CM_SET_HIDDEN_BUTTONS); }, [](TSelectSortDlg& d) {
        d.Click(TSelectSortDlg::kFirstButton + 3);
        d.Click(TSelectSortDlg::kFirstButton + 4);
        Shot("settings-5-hidden-buttons.png");
        AcceptNextMessage(nullptr);      // "the next start uses it"
        d.Confirm();
    });
    // The ID column, where a handle stands in place of its ID.
    w.Command(CM_COLUMN_ID);
    Shot("settings-6-changed.png");
    w.close();
    QCoreApplication::processEvents();
    if (!ok) std::fprintf(stderr, "settings_tour: a dialog did not come up\n");
    return ok ? 0 : 1;
}
