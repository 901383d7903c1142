// Sorting a 20000-article store in every display order, and building the comment tree.
// The target: the tree (its own order-9 sort included) costs at most 3 order-9 sorts.
//
// Two stores: the generated benchmark log loaded by LoadLog, which has few threads, and
// a table filled directly, shaped like a year of forum traffic: 40 forums, numbers
// rising per forum, a third of the articles comments on earlier ones, some duplicates.
// The tree is built once for order 6; every iteration starts from the load order.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_log.h"
#include "store/article_base.h"
#include "store/display_orders.h"

namespace {

using miruka::Article;
using miruka::ArticleBase;

constexpr int kArticles = 20000;

template <size_t N>
void Put(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

void FillSynthetic(ArticleBase& base)
{
    std::mt19937 rng(4242);
    constexpr int kForums = 40;
    int forumIndex[kForums];
    int nextNumber[kForums];
    for (int f = 0; f < kForums; ++f) {
        const std::string code = "FBENCH" + std::to_string(f);
        forumIndex[f] = base.RegisterForum(code.c_str(), ("会議室" + std::to_string(f)).c_str(), f % 20);
        nextNumber[f] = 1;
    }
    const char* ids[] = {"ABC01234", "XYZ00001", "MIR00042", "QQQ12345", "HAL09000", "NIF11111"};
    for (int i = 0; i < kArticles; ++i) {
        Article* a = base.NewArticle();
        miruka::InitArticle(*a, i % 10 == 0 ? 1 : 12, static_cast<uint32_t>(i), i * 900, 0);
        a->state = miruka::kStateShown;
        const int f = static_cast<int>(rng() % kForums);
        a->forumIndex = forumIndex[f];
        int number = nextNumber[f]++;
        if (rng() % 50 == 0 && number > 1) number -= 1;   // a copy of the article before
        char text[32];
        std::snprintf(text, sizeof text, "%9d", number);
        Put(a->number, text);
        if (number > 1 && rng() % 3 == 0) {
            const int parent = number - 1 - static_cast<int>(rng() % std::min(number - 1, 30));
            std::snprintf(text, sizeof text, "%9d", parent);
            Put(a->parentNumber, text);
        }
        const int day = i * 365 / kArticles;
        std::snprintf(text, sizeof text, "97/%02d/%02d", 1 + day / 31 % 12, 1 + day % 28);
        Put(a->date, text);
        std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(rng() % 24), static_cast<int>(rng() % 60));
        Put(a->time, text);
        Put(a->id, ids[rng() % 6]);
        std::snprintf(text, sizeof text, "%s題名 %d", rng() % 2 ? "Re>" : "", static_cast<int>(rng() % 500));
        Put(a->title, text);
        a->lineCount = static_cast<int>(rng() % 80);
        a->markNo = rng() % 7 == 0 ? static_cast<int>(rng() % 100) + 1 : 0;
        base.Slot(i) = a;
    }
    base.SetCount(kArticles);
}

// A store of the benchmarks and its load order. Source 0 is the generated benchmark log
// (MIRUKA_BENCH_LOG when set, else tests/support/synthetic_log.h written to a temporary file),
// source 1 the threaded table above.
struct BenchStore {
    std::unique_ptr<ArticleBase> base = std::make_unique<ArticleBase>();
    std::vector<Article*> loadOrder;
    std::string source;

    explicit BenchStore(int kind)
    {
        if (kind == 0) {
            std::string path;
            if (const char* env = std::getenv("MIRUKA_BENCH_LOG")) path = env;
            else path = miruka::bench::PrepareBenchLog("/tmp/miruka-orders-bench-");
            if (!path.empty()) base->LoadLog(path, 0, 0, "");
            if (std::getenv("MIRUKA_BENCH_LOG") == nullptr && !path.empty()) std::remove(path.c_str());
            source = "generated log";
        } else {
            FillSynthetic(*base);
            source = "threads";
        }
        source += " (" + std::to_string(base->Count()) + " articles)";
        for (int i = 0; i < base->Count(); ++i) loadOrder.push_back(base->At(i));
        base->BuildCommentTree(base->Count());   // order 6 sorts by the paths
        Reset();
    }

    void Reset()
    {
        for (size_t i = 0; i < loadOrder.size(); ++i) base->Slot(static_cast<int>(i)) = loadOrder[i];
    }
};

BenchStore& Store(int kind)
{
    static BenchStore generated(0);
    static BenchStore threads(1);
    return kind == 0 ? generated : threads;
}

void BM_SortArticles(benchmark::State& state)
{
    BenchStore& s = Store(static_cast<int>(state.range(1)));
    const int order = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        s.Reset();
        state.ResumeTiming();
        s.base->SortArticles(order, s.base->Count());
    }
    state.SetLabel(s.source);
}
BENCHMARK(BM_SortArticles)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 9, 10}, {0, 1}})
    ->ArgNames({"order", "source"})
    ->Unit(benchmark::kMillisecond);

void BM_BuildCommentTree(benchmark::State& state)
{
    BenchStore& s = Store(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        s.Reset();
        state.ResumeTiming();
        s.base->BuildCommentTree(s.base->Count());
    }
    state.SetLabel(s.source);
}
BENCHMARK(BM_BuildCommentTree)->Arg(0)->Arg(1)->ArgName("source")->Unit(benchmark::kMillisecond);

double Seconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// The target: building the tree (its own order-9 sort included) costs at most three
// order-9 sorts of the same table. Both are timed alternately in one loop; the counter
// tree_over_sort9 is the ratio.
void BM_TreeOverOrder9Sort(benchmark::State& state)
{
    BenchStore& s = Store(static_cast<int>(state.range(0)));
    double sortTime = 0, treeTime = 0;
    for (auto _ : state) {
        s.Reset();
        double t0 = Seconds();
        s.base->SortArticles(miruka::kOrderTreeBuild, s.base->Count());
        sortTime += Seconds() - t0;
        s.Reset();
        t0 = Seconds();
        s.base->BuildCommentTree(s.base->Count());
        treeTime += Seconds() - t0;
    }
    state.counters["tree_over_sort9"] = sortTime > 0 ? treeTime / sortTime : 0;
    state.SetLabel(s.source);
}
BENCHMARK(BM_TreeOverOrder9Sort)->Arg(0)->Arg(1)->ArgName("source")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
