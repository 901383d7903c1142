#pragma once
// The log a benchmark loads: a generated one named by MIRUKA_BENCH_LOG, or a synthetic
// log of the mix MIRUKA_BENCH_MIX written for the run.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/synthetic_log.h"

namespace miruka::bench {

using synthetic::LogMix;
using synthetic::LogMixNamed;
using synthetic::SyntheticLog;

// The sizes of the benchmarks' logs of each mix: articles and bytes.
constexpr int kMixArticles[] = {20000, 15000};
constexpr int64_t kMixBytes[] = {40LL << 20, 31LL << 20};

// The mix of the benchmarks' synthetic logs: MIRUKA_BENCH_MIX ("mixed" or "forums"),
// mixed when it is not set.
inline LogMix BenchMix()
{
    LogMix mix = LogMix::kMixed;
    if (const char* env = std::getenv("MIRUKA_BENCH_MIX")) LogMixNamed(env, &mix);
    return mix;
}

// The log a benchmark loads: MIRUKA_BENCH_LOG when set, else a synthetic log of the
// bench mix (20000 articles and about 40 MB, or 15000 and about 31 MB) written to a new
// temporary file whose name starts with `prefix` (the caller removes it). Empty when it
// cannot be written.
inline std::string PrepareBenchLog(const char* prefix = "/tmp/miruka-bench-")
{
    if (const char* env = std::getenv("MIRUKA_BENCH_LOG")) return env;
    std::string path = std::string(prefix) + "XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) return {};
    std::FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        close(fd);
        return {};
    }
    const LogMix mix = BenchMix();
    SyntheticLog log(19970503, mix);
    const int64_t n = log.Write(out, kMixArticles[static_cast<int>(mix)], kMixBytes[static_cast<int>(mix)]);
    if (std::fclose(out) != 0 || n <= 0) {
        unlink(path.c_str());
        return {};
    }
    return path;
}

}  // namespace miruka::bench
