// The article window on the largest articles it shows: one of more than 999 rows and
// one whose text is a single line of 10 MB. Opening a window on each, paging through the
// long one and repainting its text pane are measured against the title window's own
// repaint of its list, in the same run.
//
// With the desktop program built the windows run under the offscreen platform; without
// it the display rows alone are measured against reading the article's bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "artwin/text/display_rows.h"
#include "bench/run_times.h"
#include "bench/window_bench.h"
#include "store/article_base.h"
#include "store/mfile.h"

#ifdef MIRUKA_BENCH_WINDOW
#include "app/command_ids.h"
#include "artwin/child_window.h"
#include "artwin/inner_window.h"
#include "titlewin/title_list.h"
#endif

namespace {

using miruka::ArticleBase;
using miruka::bench::LogPath;

// A NIFTY-Serve forum log: a message of 1500 lines, one whose text is one line of 10 MB,
// and 300 short ones after them for the title list.
std::string WriteLargestArticles()
{
    // Writes the log and returns its path, empty when no temporary file could be made. The order
    // of the articles matters: the benchmarks open position 0 for the long article and position 1
    // for the single line. The caller removes the file.
    char path[] = "/tmp/miruka-article-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return std::string();
    std::FILE* out = fdopen(fd, "wb");
    std::string text = "- FMIRU  MES( 3):雑談の部屋          -\r\n";
    // Appends to `text` by reference, so it goes on working after `text` is given new contents
    // below. The number keeps each article's header distinct: 7 gives "00007/00000 GHC00007".
    auto head = [&text](int n) {
        char h[160];
        std::snprintf(h, sizeof h, "%05d/00000 GHC%05d 山田太郎         話題%d\r\n( 3)   97/05/01 21:00\r\n\r\n", n, n, n);
        text += h;
    };
    head(1);
    for (int i = 0; i < 1500; ++i) text += "長い記事の行です。パソコン通信のログを読みます。 " + std::to_string(i) + "\r\n";
    head(2);
    // Everything up to the second header is written out here, so the long line can go straight to
    // the file without being built in memory.
    std::fwrite(text.data(), 1, text.size(), out);
    const std::string chunk = "ｱｲｳｴｵ0123456789あいうえおABCDEFGHIJ";
    // Whole chunks only, so the line ends up at 10 MB or less than one chunk above it.
    for (size_t written = 0; written < 10u * 1024 * 1024; written += chunk.size()) std::fwrite(chunk.data(), 1, chunk.size(), out);
    // Replaces the text already written and ends the long line; without the line break the next
    // header would be part of that line.
    text = "\r\n";
    for (int n = 3; n < 303; ++n) {
        head(n);
        text += "本文\r\n";
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return path;
}

#ifdef MIRUKA_BENCH_WINDOW

// The title window of the run with the log loaded; article windows open at 900 x 700.
miruka::TMyWindow& Window()
{
    // Built on the first call and then shared by the window benchmarks, so loading the log happens
    // once. The log's path has to be set before that call.
    static miruka::TMyWindow* window = [] {
        miruka::TMyWindow* w = &miruka::bench::BenchWindow();
        w->Config().child = miruka::WindowPlace{20, 20, 900, 700};
        w->LoadFiles({LogPath()}, false);
        QCoreApplication::processEvents();
        return w;
    }();
    return *window;
}

// Opens an article window through the same command the program uses, then looks it up among the
// open windows by its position. Gives null when none is found, which callers have to check before
// using it.
miruka::TChildWindow* OpenOn(int position)
{
    miruka::TMyWindow& w = Window();
    w.SelectPosition(position);
    w.Command(miruka::CM_OPEN_NEW_WINDOW);
    QCoreApplication::processEvents();   // shown and exposed: a repaint draws
    for (const miruka::ArticleSlot& s : w.State().articleWindows)
        if (auto* c = qobject_cast<miruka::TChildWindow*>(s.window.data()); c != nullptr && c->Position() == position)
            return c;
    return nullptr;
}

// Handles the events left by closing before it returns, so they do not run into a later
// measurement.
void CloseAll()
{
    Window().CloseAllArticleWindows();
    QCoreApplication::processEvents();
}

void BM_TitleListRepaint(benchmark::State& state)
{
    miruka::TTitleList* list = Window().TitleList();
    // `repaint` draws at once, where `update` would only queue a paint event, so each round
    // measures one real paint.
    for (auto _ : state) list->viewport()->repaint();
    state.counters["titles"] = list->Count();
}

// One round covers the whole life of a window: selecting the title, opening, an extra repaint and
// closing. Closing is part of the measured time and leaves the next round to start without the
// window.
void OpenArticle(benchmark::State& state, int position)
{
    int rows = 0;
    for (auto _ : state) {
        miruka::TChildWindow* c = OpenOn(position);
        if (c == nullptr) {
            state.SkipWithError("no article window");
            return;
        }
        rows = c->Rows().Count();
        c->TextPane()->viewport()->repaint();
        CloseAll();
    }
    state.counters["rows"] = rows;
}

void BM_OpenLongArticle(benchmark::State& state) { OpenArticle(state, 0); }
void BM_OpenTenMegabyteLine(benchmark::State& state) { OpenArticle(state, 1); }

void BM_PageDownAndRepaint(benchmark::State& state)
{
    // Opened before the measured loop and closed after it, so only paging and painting count.
    miruka::TChildWindow* c = OpenOn(0);
    if (c == nullptr) {
        state.SkipWithError("no article window");
        return;
    }
    for (auto _ : state) {
        // Goes back to the top before the end is reached, so that every round has a page to turn.
        // With 999 rows and 40 to a page, position 957 still pages on (957 + 40 + 2 = 999), while
        // 958 returns to row 0 first.
        if (c->TextPane()->RowPosition() + c->TextPane()->PageRows() + 2 > c->Rows().Count())
            c->TextPane()->ScrollToRow(0);
        c->Command(miruka::CM_ART_NEXT_PAGE);
        c->TextPane()->viewport()->repaint();
    }
    state.counters["rows"] = c->Rows().Count();
    CloseAll();
}

void BM_ArticleRepaint(benchmark::State& state)
{
    miruka::TChildWindow* c = OpenOn(0);
    if (c == nullptr) {
        state.SkipWithError("no article window");
        return;
    }
    // Nothing scrolls between rounds, so the same rows are drawn each time; compare this with the
    // paging benchmark to see what the scrolling adds.
    for (auto _ : state) c->TextPane()->viewport()->repaint();
    CloseAll();
}

// Benchmarks run in the order they are registered here. The title list comes first and last, so
// that a drift in the machine's speed during the run affects the baseline as well.
BENCHMARK(BM_TitleListRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenLongArticle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTenMegabyteLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDownAndRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArticleRepaint)->Unit(benchmark::kMicrosecond);
// A second function is needed because results are looked up by name, and the two runs of the
// baseline have to be kept apart.
void BM_TitleListRepaintAgain(benchmark::State& state) { BM_TitleListRepaint(state); }
BENCHMARK(BM_TitleListRepaintAgain)->Unit(benchmark::kMicrosecond);

#else

// Loads the log on the first call and keeps it until the program ends, so loading falls before the
// measured loops that use it.
ArticleBase& Store()
{
    static auto* store = [] {
        auto* s = new ArticleBase;
        s->LoadLog(LogPath(), 0, 0, "");
        return s;
    }();
    return *store;
}

// The baseline without windows: reads the lines of the 10 MB article (position 1) and does nothing
// with them. `DoNotOptimize` keeps the compiler from dropping the unused result.
void BM_ReadArticleBytes(benchmark::State& state)
{
    const miruka::Article& a = *Store().At(1);
    for (auto _ : state) {
        miruka::MFile reader(LogPath(), a.offset, a.length);
        const char* line = nullptr;
        while (reader.NextLine(line) > 0) benchmark::DoNotOptimize(line);
    }
}

void BM_DisplayRowsOfTenMegabyteLine(benchmark::State& state)
{
    const miruka::Article& a = *Store().At(1);
    // Lives outside the loop so that the row count of the last load can be reported after it.
    miruka::DisplayRows rows;
    for (auto _ : state) miruka::LoadDisplayRows(LogPath(), a, miruka::RowSettings{}, rows);
    state.counters["rows"] = rows.Count();
}

BENCHMARK(BM_ReadArticleBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplayRowsOfTenMegabyteLine)->Unit(benchmark::kMicrosecond);

#endif

}  // namespace

int main(int argc, char** argv)
{
#ifdef MIRUKA_BENCH_WINDOW
    miruka::bench::BenchDesktop desktop(argc, argv);
#endif
    // Has to come before the benchmarks run, since the window or the store loads this path on
    // first use.
    LogPath() = WriteLargestArticles();
    if (LogPath().empty()) {
        std::fprintf(stderr, "article_window_bench: no log to load\n");
        return 1;
    }
    // Takes the library's own options out of the arguments.
    benchmark::Initialize(&argc, argv);
    miruka::bench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

#ifdef MIRUKA_BENCH_WINDOW
    // The mean of the first and last run: 180 and 220 microseconds give a baseline of 200, and a
    // pane repaint of 300 is then printed as 1.50x.
    const double baseline = (reporter.Seconds("BM_TitleListRepaint") + reporter.Seconds("BM_TitleListRepaintAgain")) / 2;
    // The first string of each pair has to match the name of a registered function, as the times
    // are looked up by it.
    const char* const runs[][2] = {
        {"BM_OpenLongArticle", "opening a window on 1500 lines (999 rows)"},
        {"BM_OpenTenMegabyteLine", "opening a window on a 10 MB line"},
        {"BM_PageDownAndRepaint", "one page down with its repaint"},
        {"BM_ArticleRepaint", "a repaint of the text pane"},
    };
    // A ratio is printed only when both times are above zero, which also keeps the division valid.
    for (const auto& r : runs)
        if (baseline > 0 && reporter.Seconds(r[0]) > 0)
            std::printf("%s / title list repaint: %.2fx\n", r[1], reporter.Seconds(r[0]) / baseline);
#else
    const double read = reporter.Seconds("BM_ReadArticleBytes");
    if (read > 0)
        std::printf("display rows of a 10 MB line / reading its lines: %.2fx\n",
                    reporter.Seconds("BM_DisplayRowsOfTenMegabyteLine") / read);
#endif
    // The log was written for this run only, and is removed once the results are printed.
    unlink(LogPath().c_str());
    return 0;
}
