#pragma once
// What the window benchmarks share: the log of the run, the offscreen desktop with a
// fresh program directory, and one title window on it that no message box ever stops.
// Without the desktop program built only the log path is there.
#include <string>

#if __has_include(<QApplication>)
#include <QApplication>
#include <QTemporaryDir>

#include "platform/modal.h"
#include "titlewin/my_window.h"
#define MIRUKA_BENCH_WINDOW 1
#endif

namespace miruka::bench {

inline std::string& LogPath()
{
    static std::string path;
    return path;
}

#ifdef MIRUKA_BENCH_WINDOW

// Made first in main(): the offscreen platform (unless one is named), MIRUKA_HOME in a
// temporary directory, and the application.
class BenchDesktop {
public:
    BenchDesktop(int& argc, char** argv) : app_(argc, argv) {}

private:
    static bool Prepare(const QTemporaryDir& home)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("MIRUKA_HOME", home.path().toLocal8Bit());
        return true;
    }

    QTemporaryDir home_;
    bool prepared_ = Prepare(home_);
    QApplication app_;
};

// The title window of the run, 1000 x 700, shown.
inline TMyWindow& BenchWindow()
{
    static platform::ModalScript script;   // no message box ever waits
    static TMyWindow* window = [] {
        auto* w = new TMyWindow;
        w->resize(1000, 700);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }();
    return *window;
}

#endif

}  // namespace miruka::bench
