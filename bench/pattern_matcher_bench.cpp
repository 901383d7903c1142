// MatchPattern on the patterns that the search-text builder makes, over a few thousand
// lines of the synthetic log (pieces of at most 82 bytes with their CR LF, as the line
// reader gives them), against a plain byte search (memmem) of the text as typed over
// the same lines; and the nested repetitions that take a plain backtracker
// exponential time, against memmem of their last letter on the same line.
//
// The ratios printed at the end are time per line of the matcher (compiling the
// pattern for every line, and compiled once for all of them) / time of memmem.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/run_times.h"
#include "bench/bench_log.h"
#include "store/pattern_matcher.h"
#include "store/text_utils.h"

namespace {

constexpr size_t kLines = 4000;
constexpr size_t kMaxLine = 82;

// Lines of the synthetic log, long ones cut into 82-byte pieces on character
// boundaries, each piece ending like a line read from a file.
std::vector<std::string> MakeLines()
{
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    miruka::bench::SyntheticLog log(1997, miruka::bench::BenchMix());
    log.Write(out, 400, 0);
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);

    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size() && lines.size() < kLines) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        at = end;
        while (line.size() > kMaxLine) {
            size_t cut = 0;
            while (cut < kMaxLine - 2) {
                const size_t step = miruka::IsLeadByte(static_cast<unsigned char>(line[cut])) ? 2 : 1;
                if (cut + step > kMaxLine - 2) break;
                cut += step;
            }
            lines.push_back(line.substr(0, cut) + "\r\n");
            line.erase(0, cut);
        }
        lines.push_back(line);
    }
    return lines;
}

const std::vector<std::string>& Lines()
{
    static const std::vector<std::string> lines = MakeLines();
    return lines;
}

struct Search {
    const char* label;
    const char* text;   // as the user types it (cp932)
};

const Search kSearches[] = {
    {"half-width MIRUKA in kana", "ﾐﾙｶ"},
    {"MIRUKA", "MIRUKA"},
    {"half-width DETA in kana", "ﾃﾞｰﾀ"},
};

void BM_BuiltPattern(benchmark::State& state)
{
    const Search& s = kSearches[state.range(0)];
    std::string pattern = s.text;
    miruka::KanaPattern(pattern);
    const std::vector<std::string>& lines = Lines();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        miruka::MatchResult r;
        for (const std::string& line : lines) hits += miruka::MatchPattern(line.c_str(), pattern.c_str(), &r);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
    state.SetLabel(s.label);
}

// The pattern compiled once, as a load or a narrowing search uses it.
void BM_CompiledPattern(benchmark::State& state)
{
    const Search& s = kSearches[state.range(0)];
    std::string pattern = s.text;
    miruka::KanaPattern(pattern);
    const miruka::CompiledPattern compiled(pattern.c_str());
    const std::vector<std::string>& lines = Lines();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        miruka::MatchResult r;
        for (const std::string& line : lines) hits += compiled.Match(line.c_str(), line.size(), &r);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
    state.SetLabel(s.label);
}

void BM_Memmem(benchmark::State& state)
{
    const Search& s = kSearches[state.range(0)];
    const size_t length = std::strlen(s.text);
    const std::vector<std::string>& lines = Lines();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const std::string& line : lines) hits += memmem(line.data(), line.size(), s.text, length) != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
    state.SetLabel(s.label);
}

struct Nested {
    const char* pattern;
    const char* last;   // the letter memmem looks for
    size_t length;      // of the line of a's
};

const Nested kNested[] = {
    {"(a*)*b", "b", 82},
    {"((a|aa)*)*c", "c", 164},
    {"(((a*)*)*)*b", "b", 164},
};

void BM_NestedPattern(benchmark::State& state)
{
    const Nested& n = kNested[state.range(0)];
    const std::string line(n.length, 'a');
    for (auto _ : state) {
        miruka::MatchResult r;
        benchmark::DoNotOptimize(miruka::MatchPattern(line.c_str(), n.pattern, &r));
    }
    state.SetLabel(n.pattern);
}

void BM_NestedMemmem(benchmark::State& state)
{
    const Nested& n = kNested[state.range(0)];
    const std::string line(n.length, 'a');
    for (auto _ : state) benchmark::DoNotOptimize(memmem(line.data(), line.size(), n.last, 1));
    state.SetLabel(n.pattern);
}

BENCHMARK(BM_BuiltPattern)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompiledPattern)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memmem)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NestedPattern)->DenseRange(0, 2);
BENCHMARK(BM_NestedMemmem)->DenseRange(0, 2);

void PrintRatio(const miruka::bench::RunTimes& times, const std::string& what, const std::string& baseline,
                const std::string& label)
{
    const double ratio = times.Ratio(what, baseline);
    if (ratio > 0) std::printf("%s / %s, %s: %.1fx\n", what.c_str(), baseline.c_str(), label.c_str(), ratio);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    miruka::bench::RunTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%zu lines\n", Lines().size());
    for (int i = 0; i < 3; ++i) {
        const std::string arg = "/" + std::to_string(i);
        PrintRatio(reporter, "BM_BuiltPattern" + arg, "BM_Memmem" + arg, kSearches[i].label);
        PrintRatio(reporter, "BM_CompiledPattern" + arg, "BM_Memmem" + arg, kSearches[i].label);
        PrintRatio(reporter, "BM_NestedPattern" + arg, "BM_NestedMemmem" + arg, kNested[i].pattern);
    }
    return 0;
}
