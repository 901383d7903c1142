// generate_log_tool OUT [articles] [bytes]: writes a large synthetic capture log
// (mixed services, cp932, CR LF) for the benchmarks and for trying the program on a
// big file. Defaults: 20000 articles, about 40 MB. The output is the same every run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/synthetic_log.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: generate_log_tool OUT [articles] [bytes]\n");
        return 2;
    }
    const int articles = argc > 2 ? std::atoi(argv[2]) : 20000;
    const long long bytes = argc > 3 ? std::atoll(argv[3]) : 40LL << 20;
    if (articles <= 0 || bytes < 0) {
        std::fprintf(stderr, "generate_log_tool: articles must be positive and bytes not negative\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    miruka::bench::SyntheticLog log(19970503);
    const long long written = log.Write(out, articles, bytes);
    if (std::fclose(out) != 0 || written < 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%s: %d articles, %lld bytes\n", argv[1], articles, written);
    return 0;
}
