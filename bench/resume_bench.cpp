// Reopening an unchanged log through its resume file against parsing it. The reopen is
// what the title window does for a single log: the header checked against the log's
// time and size and the records read into a new store (ReadResumeOf); the parse is
// LoadLog into a new store. The target: the reopen costs at most a fifth of the parse.
//
// The log is MIRUKA_BENCH_LOG when set, else the synthetic log of MIRUKA_BENCH_MIX
// (about 40 MB, bench/synthetic_log.h).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/run_times.h"
#include "bench/bench_log.h"
#include "store/article_base.h"
#include "store/file_facts.h"
#include "titlewin/text/resume_open.h"
#include "titlewin/text/resume_place.h"
#include "titlewin/text/resume_write.h"

namespace {

using miruka::ArticleBase;

struct Files {
    std::string log;
    std::string resumeDir;
    std::string resume;
    miruka::FileFacts facts;
};

Files& Bench()
{
    static Files files;
    return files;
}

void BM_ParseLog(benchmark::State& state)
{
    int count = 0;
    for (auto _ : state) {
        auto base = std::make_unique<ArticleBase>();
        base->LoadLog(Bench().log, 0, 0, "");
        count = base->Count();
    }
    state.counters["articles"] = count;
}

void BM_ReopenThroughResume(benchmark::State& state)
{
    int count = 0;
    for (auto _ : state) {
        miruka::ResumeOpening r =
            miruka::ReadResumeOf(Bench().resume, Bench().log, Bench().facts.writeTime, Bench().facts.size);
        if (r.state != miruka::kResumeFull) {
            state.SkipWithError("the resume file was not taken whole");
            break;
        }
        count = r.records->Count();
    }
    state.counters["articles"] = count;
}

BENCHMARK(BM_ParseLog)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReopenThroughResume)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    Files& b = Bench();
    b.log = miruka::bench::PrepareBenchLog();
    char dir[] = "/tmp/miruka-resume-bench-XXXXXX";
    if (b.log.empty() || ::mkdtemp(dir) == nullptr) {
        std::fprintf(stderr, "resume_bench: no log or no directory\n");
        return 1;
    }
    b.resumeDir = std::string(dir) + "/";
    b.facts = miruka::FactsOf(b.log);
    {
        auto base = std::make_unique<ArticleBase>();
        base->LoadLog(b.log, 0, 0, "");
        miruka::ResumeView view;
        view.logTime = b.facts.writeTime;
        view.logSize = b.facts.size;
        if (miruka::WriteResume(*base, b.log, b.resumeDir, view, &b.resume) != miruka::ResumeWrite::kWritten) {
            std::fprintf(stderr, "resume_bench: the resume file could not be written (a log path over 80 bytes?)\n");
            return 1;
        }
    }

    benchmark::Initialize(&argc, argv);
    miruka::bench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nlog: %s, %.1f MB; resume file %.1f MB\n", b.log.c_str(),
                static_cast<double>(b.facts.size) / (1 << 20),
                static_cast<double>(miruka::FileSize(b.resume)) / (1 << 20));
    const double ratio = reporter.Ratio("BM_ReopenThroughResume", "BM_ParseLog");
    if (ratio > 0) std::printf("reopen through the resume file / parse: %.3fx (target: 0.2x at most)\n", ratio);
    ::unlink(b.resume.c_str());
    ::rmdir(dir);
    if (std::getenv("MIRUKA_BENCH_LOG") == nullptr) ::unlink(b.log.c_str());
    return 0;
}
