// generate_log_tool [--mix mixed|forums] OUT [articles] [bytes]: writes a large
// synthetic capture log (cp932, CR LF) for the benchmarks and for trying the program
// on a big file. The mixed log (the default) holds all services, 20000 articles and
// about 40 MB; the forums log NIFTY-Serve forum messages under conference lines with
// some PC-VAN mail, 15000 articles and about 31 MB. The output is the same every run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_log.h"

int main(int argc, char** argv)
{
    miruka::bench::LogMix mix = miruka::bench::LogMix::kMixed;
    if (argc > 2 && std::string(argv[1]) == "--mix") {
        if (!miruka::bench::LogMixNamed(argv[2], &mix)) {
            std::fprintf(stderr, "generate_log_tool: the mix is mixed or forums\n");
            return 2;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: generate_log_tool [--mix mixed|forums] OUT [articles] [bytes]\n");
        return 2;
    }
    const int m = static_cast<int>(mix);
    const int articles = argc > 2 ? std::atoi(argv[2]) : miruka::bench::kMixArticles[m];
    const long long bytes = argc > 3 ? std::atoll(argv[3]) : miruka::bench::kMixBytes[m];
    if (articles <= 0 || bytes < 0) {
        std::fprintf(stderr, "generate_log_tool: articles must be positive and bytes not negative\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    miruka::bench::SyntheticLog log(19970503, mix);
    const long long written = log.Write(out, articles, bytes);
    if (std::fclose(out) != 0 || written < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%s: %d articles, %lld bytes\n", argv[1], articles, written);
    return 0;
}
