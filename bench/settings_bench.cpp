// The start of the title window (reading the settings, opening the file dialog's key,
// building the window) with a registry file of 20000 values against an empty one, in
// the same run; and the save at exit likewise. The target: a 20000-value file starts
// within a second of an empty one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/run_times.h"

#if __has_include(<QApplication>)
#include <QApplication>
#include <QTemporaryDir>

#include "platform/modal.h"
#include "platform/registry.h"
#include "titlewin/my_window.h"
#include "titlewin/settings.h"
#define MIRUKA_BENCH_WINDOW 1
#endif

#ifdef MIRUKA_BENCH_WINDOW

namespace {

constexpr int kValues = 20000;

struct Homes {
    QTemporaryDir empty, large;
};

Homes& TheHomes()
{
    static Homes homes;
    return homes;
}

// A registry file holding the usual keys and `extra` more values spread over them, as
// a file grown by hand or by another program would.
void WriteRegistry(const QString& home, int extra)
{
    std::ofstream out((home + "/registry.reg").toStdString(), std::ios::binary | std::ios::trunc);
    out << "Windows Registry Editor Version 5.00\n";
    const char* keys[] = {"File", "Atr", "Char", "MultiOpenDlg", "TSearchStrDlg"};
    for (int k = 0; k < 5; ++k) {
        out << "\n[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\" << keys[k] << "]\n";
        for (int i = k; i < extra; i += 5) {
            char line[96];
            std::snprintf(line, sizeof line, "\"Extra%05d\"=\"/home/user/log/value %d.LOG\"\n", i, i);
            out << line;
        }
    }
}

void UseHome(const QString& home)
{
    qputenv("MIRUKA_HOME", home.toLocal8Bit());
    miruka::platform::Registry::Instance().ResetForTest();   // as a new run finds it
}

void Start(benchmark::State& state, const QString& home)
{
    static miruka::platform::ModalScript script;   // no message box ever waits
    for (auto _ : state) {
        UseHome(home);
        auto* w = new miruka::TMyWindow;
        w->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w->Config().tab);
        delete w;
    }
}

void Save(benchmark::State& state, const QString& home)
{
    static miruka::platform::ModalScript script;
    UseHome(home);
    miruka::Settings s;
    miruka::ReadSettings(s, miruka::SettingsEnvironment::Current());
    for (auto _ : state) {
        UseHome(home);
        miruka::SaveSettings(s);
    }
}

void BM_StartEmptyFile(benchmark::State& state) { Start(state, TheHomes().empty.path()); }
void BM_Start20000Values(benchmark::State& state) { Start(state, TheHomes().large.path()); }
void BM_SaveEmptyFile(benchmark::State& state) { Save(state, TheHomes().empty.path()); }
void BM_Save20000Values(benchmark::State& state) { Save(state, TheHomes().large.path()); }

BENCHMARK(BM_StartEmptyFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Start20000Values)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveEmptyFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Save20000Values)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WriteRegistry(TheHomes().empty.path(), 0);
    WriteRegistry(TheHomes().large.path(), kValues);

    benchmark::Initialize(&argc, argv);
    miruka::bench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double empty = reporter.Seconds("BM_StartEmptyFile"), large = reporter.Seconds("BM_Start20000Values");
    if (empty > 0 && large > 0)
        std::printf("\nstart with %d values / with an empty file: %.2fx (%.3f s later; target: within 1 s)\n", kValues,
                    large / empty, large - empty);
    const double saveEmpty = reporter.Seconds("BM_SaveEmptyFile"), saveLarge = reporter.Seconds("BM_Save20000Values");
    if (saveEmpty > 0 && saveLarge > 0)
        std::printf("save with %d values / with an empty file: %.2fx (%.3f s later)\n", kValues, saveLarge / saveEmpty,
                    saveLarge - saveEmpty);
    return 0;
}

#else

int main()
{
    std::printf("settings_bench: the start is measured on the desktop program, which this build leaves out\n");
    return 0;
}

#endif
