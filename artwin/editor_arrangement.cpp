/*
 * Keeps the state of one editor run and moves the windows for it. BeforeStart stores the settings
 * and, with the editor to go below, moves the launching window at once. Started then polls for the
 * editor's window until Arrange can place it, and Restore puts the article windows back.
 * BeforeStart and Restore both advance generation_, which ends a search still pending from an
 * earlier run.
 */
#include "artwin/editor_arrangement.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "artwin/child_window.h"
#include "titlewin/settings.h"

namespace miruka {

namespace {

constexpr int kLookEveryMs = 100;
constexpr int kLookTries = 300;   // 30 seconds

ScreenRect FrameOf(const QWidget& w)
{
    const QRect f = w.frameGeometry();
    return ScreenRect{f.x(), f.y(), f.width(), f.height()};
}

// Moves and sizes a window of the program so that its frame is `frame`.
void PlaceFrame(QWidget& w, const ScreenRect& frame)
{
    // move() takes the position of the frame but resize() the size without it, so the border is
    // subtracted. With an outer height of 639 and an inner one of 600, a frame height of 400
    // becomes resize height 361.
    const QRect outer = w.frameGeometry();
    const QRect inner = w.geometry();
    w.move(frame.x, frame.y);
    w.resize(std::max(1, frame.width - (outer.width() - inner.width())),
             std::max(1, frame.height - (outer.height() - inner.height())));
}

QRect ScreenOf(const QWidget& w)
{
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

ScreenRect ToScreenRect(const QRect& r) { return ScreenRect{r.x(), r.y(), r.width(), r.height()}; }
QRect ToQRect(const ScreenRect& r) { return QRect(r.x, r.y, r.width, r.height); }

}  // namespace

EditorArrangement& EditorArrangement::Instance()
{
    static EditorArrangement arrangement;
    return arrangement;
}

void EditorArrangement::BeforeStart(TChildWindow& window, const Settings& settings)
{
    ++generation_;
    arrange_ = settings.editorFormALine == 1;
    editorUp_ = settings.editorUpPosition == 1;
    launcher_ = Launcher::kNone;
    ordinary_ = nullptr;
    editorWindow_ = 0;
    // With the editor above, launcher_ stays kNone and the window stays put until Arrange, so
    // Restore moves nothing if the editor's window was never found.
    if (!arrange_ || editorUp_) return;
    const QRect screen = ScreenOf(window);
    // Must be taken before PlaceFrame below, or Restore would bring the window back to the upper
    // half.
    savedArticle_ = FrameOf(window);
    launcher_ = window.Replaceable() ? Launcher::kReplaceable : Launcher::kOrdinary;
    if (!window.Replaceable()) ordinary_ = &window;
    PlaceFrame(window, ArticleInUpperHalf(savedArticle_, screen.y(), screen.height()));
}

void EditorArrangement::Started(TChildWindow& window, pid_t pid)
{
    if (!arrange_ || !platform::ProgramWindowsReachable()) return;
    LookForEditor(QPointer<TChildWindow>(&window), pid, generation_, kLookTries);
}

void EditorArrangement::LookForEditor(QPointer<TChildWindow> window, pid_t pid, int generation, int triesLeft)
{
    if (!window || generation != generation_ || triesLeft <= 0) return;
    editorWindow_ = platform::FindProgramWindow(pid);
    if (editorWindow_ != 0) {
        Arrange(*window);
        return;
    }
    // The window is the timer's context, so closing it cancels the next look.
    QTimer::singleShot(kLookEveryMs, window.data(),
                       [this, window, pid, generation, triesLeft] { LookForEditor(window, pid, generation, triesLeft - 1); });
}

void EditorArrangement::Arrange(TChildWindow& window)
{
    const QRect screen = ScreenOf(window);
    // Still kNone only when the editor goes above, since BeforeStart returned early then.
    if (launcher_ == Launcher::kNone) {
        launcher_ = window.Replaceable() ? Launcher::kReplaceable : Launcher::kOrdinary;
        if (!window.Replaceable()) ordinary_ = &window;
    }
    savedEditor_ = ToScreenRect(platform::ProgramWindowFrame(editorWindow_));
    // With the editor below, BeforeStart has already saved the frame and moved the window; saving
    // again would lose the original place.
    if (editorUp_) savedArticle_ = FrameOf(window);
    const EditorPlaces places =
        ArrangeWithEditor(FrameOf(window), screen.y(), screen.height(), window.LeftoverPixels(), editorUp_);
    platform::PlaceProgramWindow(editorWindow_, ToQRect(places.editor));
    if (editorUp_) PlaceFrame(window, places.article);
}

void EditorArrangement::Restore()
{
    ++generation_;
    editorWindow_ = 0;
    // Copied before the reset, because the branches below still need to know which kind of window
    // started the editor.
    const Launcher launcher = launcher_;
    launcher_ = Launcher::kNone;
    if (!arrange_) return;
    if (launcher == Launcher::kOrdinary) {
        if (ordinary_) PlaceFrame(*ordinary_, savedArticle_);
    } else if (launcher == Launcher::kReplaceable) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* child = qobject_cast<TChildWindow*>(w); child && child->Replaceable()) PlaceFrame(*child, savedArticle_);
    }
    ordinary_ = nullptr;
}

void EditorArrangement::RaiseEditor() const { platform::RaiseProgramWindow(editorWindow_); }

bool EditorArrangement::ReplaceablePlace(ScreenRect& place) const
{
    // On false, `place` is left untouched and the caller keeps the place it passed in.
    if (!arrange_ || editorWindow_ == 0) return false;
    const QRect editor = platform::ProgramWindowFrame(editorWindow_);
    if (editor.isEmpty()) return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect();
    place = ReplaceableBesideEditor(place, editor.width(), s.y(), s.height(), editorUp_);
    return true;
}

bool EditorArrangement::SavedArticlePlace(ScreenRect& place) const
{
    if (!arrange_ || launcher_ == Launcher::kNone) return false;
    place = savedArticle_;
    return true;
}

}  // namespace miruka
