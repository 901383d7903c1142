// Loading a large log with LoadLog against a plain line split of the same bytes (the
// file read into memory and cut at every LF with memchr). The target: a load costs at
// most 5 times the plain split, and its peak memory stays within the file size, the
// store and 16 MB.
//
// The log is MIRUKA_BENCH_LOG when set, else a synthetic log of 20000 articles and
// about 40 MB written to a temporary file (tests/support/synthetic_log.h).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/run_times.h"
#include "bench/bench_log.h"
#include "store/article_base.h"
#include "store/file_facts.h"
#include "store/text_utils.h"

namespace {

using miruka::ArticleBase;

std::string& LogPath()
{
    static std::string path;
    return path;
}

// The baseline: read the whole file and find every line end.
size_t PlainLineSplit(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::unique_ptr<char[]> data(new char[static_cast<size_t>(size) + 2]);
    const size_t got = std::fread(data.get(), 1, static_cast<size_t>(size), f);
    std::fclose(f);
    size_t lines = 0;
    const char* p = data.get();
    const char* end = p + got;
    while (p < end) {
        const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
        p = lf != nullptr ? static_cast<const char*>(lf) + 1 : end;
        ++lines;
    }
    return lines;
}

void BM_PlainLineSplit(benchmark::State& state)
{
    size_t lines = 0;
    for (auto _ : state) benchmark::DoNotOptimize(lines = PlainLineSplit(LogPath()));
    state.counters["lines"] = static_cast<double>(lines);
}

void LoadOnce(benchmark::State& state, const std::string& text)
{
    std::string pattern = text;
    if (!pattern.empty()) miruka::KanaPattern(pattern);
    int count = 0;
    for (auto _ : state) {
        auto base = std::make_unique<ArticleBase>();
        base->LoadLog(LogPath(), 0, 0, pattern);
        count = base->Count();
    }
    state.counters["articles"] = count;
}

void BM_LoadLog(benchmark::State& state) { LoadOnce(state, ""); }
void BM_LoadLogSearching(benchmark::State& state) { LoadOnce(state, "ミルカ"); }

BENCHMARK(BM_PlainLineSplit)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadLogSearching)->Unit(benchmark::kMillisecond)->MinTime(2.0);

long PeakKilobytes()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv)
{
    LogPath() = miruka::bench::PrepareBenchLog();
    if (LogPath().empty()) {
        std::fprintf(stderr, "load_log_bench: no log to load\n");
        return 1;
    }
    const double fileMb = static_cast<double>(miruka::FileSize(LogPath())) / (1 << 20);

    // Peak memory of one load, measured before anything else has grown the process.
    const long before = PeakKilobytes();
    int count = 0;
    {
        auto base = std::make_unique<ArticleBase>();
        base->LoadLog(LogPath(), 0, 0, "");
        count = base->Count();
    }
    const double loadMb = static_cast<double>(PeakKilobytes() - before) / 1024;
    const double storeMb = (static_cast<double>(sizeof(ArticleBase)) + count * sizeof(miruka::Article)) / (1 << 20);

    benchmark::Initialize(&argc, argv);
    miruka::bench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nlog: %s, %.1f MB, %d articles\n", LogPath().c_str(), fileMb, count);
    std::printf("peak memory of one load: %.1f MB (target: file %.1f MB + store %.1f MB + 16 MB at most)\n", loadMb,
                fileMb, storeMb);
    for (const char* name : {"BM_LoadLog", "BM_LoadLogSearching"}) {
        const double ratio = reporter.Ratio(name, "BM_PlainLineSplit");
        if (ratio > 0)
            std::printf("%s / plain line split: %.2fx%s\n", name, ratio,
                        std::strcmp(name, "BM_LoadLog") == 0 ? " (target: 3x at most)" : "");
    }
    if (std::getenv("MIRUKA_BENCH_LOG") == nullptr) unlink(LogPath().c_str());
    return 0;
}
