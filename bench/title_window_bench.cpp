// Loading the synthetic 40 MB log into the title window (parse, filters, sort, handle
// colours, the fill of the virtual title list and a repaint of the visible rows)
// against LoadLog alone, in the same run. The target: the window adds at most 50 %.
// Scrolling and repainting a 20000-title list is measured per repaint.
//
// With the desktop program built the window runs under the offscreen platform;
// without it the window's own steps run on the store.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_log.h"
#include "bench/run_times.h"
#include "bench/window_bench.h"
#include "store/article_base.h"
#include "titlewin/text/title_line.h"
#include "titlewin/text/title_list_rules.h"

#ifdef MIRUKA_BENCH_WINDOW
#include "titlewin/title_list.h"
#endif

namespace {

using miruka::ArticleBase;
using miruka::bench::LogPath;

void BM_LoadLogAlone(benchmark::State& state)
{
    int count = 0;
    for (auto _ : state) {
        auto store = std::make_unique<ArticleBase>();
        store->LoadLog(LogPath(), 0, 0, "");
        count = store->Count();
    }
    state.counters["articles"] = count;
}

#ifdef MIRUKA_BENCH_WINDOW

using miruka::bench::BenchWindow;

void BM_TitleWindowLoad(benchmark::State& state)
{
    miruka::TMyWindow& w = BenchWindow();
    for (auto _ : state) {
        w.LoadFiles({LogPath()}, false);
        w.TitleList()->viewport()->repaint();
    }
    state.counters["titles"] = w.State().shownCount;
}

// What a user waits for from the program's start: a new title window, the load of the
// log and the first paint of its list.
void BM_StartToVisibleList(benchmark::State& state)
{
    int titles = 0;
    for (auto _ : state) {
        auto* w = new miruka::TMyWindow;
        w->resize(1000, 700);
        w->show();
        w->LoadFiles({LogPath()}, false);
        w->TitleList()->viewport()->repaint();
        titles = w->State().shownCount;
        state.PauseTiming();
        delete w;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["titles"] = titles;
}

BENCHMARK(BM_StartToVisibleList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScrollAndRepaint(benchmark::State& state)
{
    miruka::TMyWindow& w = BenchWindow();
    if (w.State().shownCount == 0) w.LoadFiles({LogPath()}, false);
    miruka::TTitleList* list = w.TitleList();
    int row = 0;
    for (auto _ : state) {
        row = (row + 7919) % list->Count();
        list->SelectRow(row);
        list->viewport()->repaint();
    }
    state.counters["rows"] = list->Count();
}

BENCHMARK(BM_ScrollAndRepaint)->Unit(benchmark::kMicrosecond);

#else

// The window's steps after the parse, on the store: filters, sort, handle table, the
// shown indexes and the title lines of one screen.
void BM_TitleWindowLoad(benchmark::State& state)
{
    size_t shown = 0;
    for (auto _ : state) {
        auto store = std::make_unique<ArticleBase>();
        store->LoadLog(LogPath(), 0, 0, "");
        const int total = store->Count();
        miruka::ApplyTitleFilters(*store, total, miruka::TitleFilters{});
        bool tree = false;
        miruka::ResortKeeping(*store, 0, total, 0, tree);
        miruka::ApplyHandleTable(*store, total, {});
        const std::vector<int> items = miruka::ShownIndexes(*store, total);
        for (size_t i = 0; i < items.size() && i < 60; ++i)
            benchmark::DoNotOptimize(miruka::TitleLine(*store, *store->At(items[i]), miruka::TitleLineSettings{}));
        shown = items.size();
    }
    state.counters["titles"] = static_cast<double>(shown);
}

#endif

// The parse alone runs before and after the window load; the mean of the two is the
// baseline, so the order of the runs does not favour either side.
void BM_LoadLogAloneAgain(benchmark::State& state) { BM_LoadLogAlone(state); }

BENCHMARK(BM_LoadLogAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TitleWindowLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadLogAloneAgain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
#ifdef MIRUKA_BENCH_WINDOW
    miruka::bench::BenchDesktop desktop(argc, argv);
#endif
    LogPath() = miruka::bench::PrepareBenchLog("/tmp/miruka-title-bench-");
    if (LogPath().empty()) {
        std::fprintf(stderr, "title_window_bench: no log to load\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    miruka::bench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double parse = (reporter.Seconds("BM_LoadLogAlone") + reporter.Seconds("BM_LoadLogAloneAgain")) / 2;
    const double window = reporter.Seconds("BM_TitleWindowLoad");
    if (parse > 0 && window > 0)
        std::printf("\ntitle window load / LoadLog alone: %.2fx (the window adds %.0f %%; target: 50 %% at most)\n",
                    window / parse, (window / parse - 1) * 100);
    const double start = reporter.Seconds("BM_StartToVisibleList");
    if (start > 0)
        std::printf("start to a visible list: %.3f s / 0.25 s target: %.2fx (at most 1x)\n", start, start / 0.25);
    if (std::getenv("MIRUKA_BENCH_LOG") == nullptr) unlink(LogPath().c_str());
    return 0;
}
