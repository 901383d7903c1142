// The rewrite of a large log without every tenth article, and the extract of all its
// articles, against a plain safe copy of the same file (read it, write a new file,
// flush it to disk and rename it over an old copy) in the same run.
//
// The log is MIRUKA_BENCH_LOG when set, else a synthetic log of 20000 articles and
// about 40 MB written to a temporary file (tests/support/synthetic_log.h).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/run_times.h"
#include "bench/bench_log.h"
#include "store/article_base.h"
#include "store/article_extract.h"
#include "store/log_rewrite.h"
#include "store/file_facts.h"

namespace {

using miruka::ArticleBase;

std::string& LogPath()
{
    static std::string path;
    return path;
}

std::string WorkPath(const char* name) { return LogPath() + name; }

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The baseline: the whole log copied into a new file that replaces an old copy.
void BM_SafeCopy(benchmark::State& state)
{
    const std::string target = WorkPath(".copy");
    const std::string temp = WorkPath(".copy.tmp");
    for (auto _ : state) {
        const std::string bytes = ReadAll(LogPath());
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) state.SkipWithError("write");
        fsync(fd);
        close(fd);
        rename(temp.c_str(), target.c_str());
    }
    unlink(target.c_str());
}

void BM_RewriteEveryTenthDeleted(benchmark::State& state)
{
    const std::string work = WorkPath(".work");
    const std::string original = ReadAll(LogPath());
    for (auto _ : state) {
        state.PauseTiming();
        WriteAll(work, original);
        auto base = std::make_unique<ArticleBase>();
        base->LoadLog(work, 0, 0, "");
        for (int i = 0; i < base->Count(); i += 10) base->At(i)->state = miruka::kStateDeleted;
        miruka::RewriteRequest request;
        request.count = base->Count();
        state.ResumeTiming();
        const miruka::RewriteResult r = miruka::RewriteLogs(*base, {work}, request);
        if (!r.finished) state.SkipWithError("rewrite stopped");
    }
    unlink(work.c_str());
}

void BM_ExtractAll(benchmark::State& state)
{
    const std::string out = WorkPath(".out");
    auto base = std::make_unique<ArticleBase>();
    base->LoadLog(LogPath(), 0, 0, "");
    for (auto _ : state) {
        state.PauseTiming();
        unlink(out.c_str());
        for (int i = 0; i < base->Count(); ++i) base->At(i)->markNo = i + 1;
        miruka::ExtractRequest request;
        request.output = out;
        request.count = base->Count();
        state.ResumeTiming();
        if (!miruka::ExtractMarked(*base, {LogPath()}, request).ok) state.SkipWithError("extract failed");
    }
    unlink(out.c_str());
}

BENCHMARK(BM_SafeCopy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RewriteEveryTenthDeleted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExtractAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    LogPath() = miruka::bench::PrepareBenchLog();
    if (LogPath().empty()) {
        std::fprintf(stderr, "log_rewrite_bench: no log\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    miruka::bench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nlog: %s, %.1f MB\n", LogPath().c_str(), static_cast<double>(miruka::FileSize(LogPath())) / (1 << 20));
    for (const char* name : {"BM_RewriteEveryTenthDeleted", "BM_ExtractAll"}) {
        const double ratio = reporter.Ratio(name, "BM_SafeCopy");
        if (ratio > 0) std::printf("%s / safe copy: %.2fx\n", name, ratio);
    }
    if (std::getenv("MIRUKA_BENCH_LOG") == nullptr) unlink(LogPath().c_str());
    return 0;
}
