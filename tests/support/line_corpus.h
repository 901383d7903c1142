#pragma once
// The texts the line tests run over: every fixture log (*.txt) and sample log (*.LOG)
// as stored, and synthetic logs of both mixes.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/synthetic_log.h"

namespace miruka::synthetic {

inline std::vector<std::string> StoredLogTexts()
{
    std::vector<std::string> texts;
    for (const std::string& dir : {std::string(MIRUKA_FIXTURES) + "/logs", std::string(MIRUKA_FIXTURES) + "/../../resources/samples"}) {
        DIR* d = opendir(dir.c_str());
        if (d == nullptr) continue;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".txt") == 0 || name.compare(name.size() - 4, 4, ".LOG") == 0)) {
                std::ifstream in(dir + "/" + name, std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                texts.push_back(text.str());
            }
        }
        closedir(d);
    }
    return texts;
}

// A synthetic log of `articles` articles of each mix, from `seed`.
inline std::vector<std::string> SyntheticLogTexts(uint32_t seed, int articles)
{
    std::vector<std::string> texts;
    for (LogMix mix : {LogMix::kMixed, LogMix::kForums}) {
        char* buffer = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        SyntheticLog(seed, mix).Write(out, articles, 0);
        std::fclose(out);
        texts.emplace_back(buffer, size);
        std::free(buffer);
    }
    return texts;
}

}  // namespace miruka::synthetic
