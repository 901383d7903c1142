// Fuzz harness: decodes the ISH files of the text in argv[1] and writes the whole ones
// into a scratch directory, as miruka-cli ish does.
// fuzz-sources: store/ish_crc.cpp store/ish_line.cpp store/ish_header.cpp store/ish_block.cpp store/ish_decoder.cpp store/ish_output.cpp
#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "store/ish_decoder.h"
#include "store/ish_output.h"

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();

    size_t sum = 0;
    for (const miruka::IshFile& f : miruka::DecodeIsh(text.str())) {
        // A whole file has exactly the bytes its header announces; a failed one none.
        if (f.whole != f.failure.empty()) __builtin_trap();
        if (f.whole ? f.bytes.size() != f.size : !f.bytes.empty()) __builtin_trap();
        const std::string name = miruka::PlainIshName(f.name);
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) __builtin_trap();
        sum += miruka::IshStatusText(f).size();
        if (!f.whole) continue;

        char dir[] = "/dev/shm/ish_fuzz_XXXXXX";
        if (mkdtemp(dir) == nullptr) continue;
        for (int copy = 0; copy < 2; ++copy) {
            const miruka::IshWritten w = miruka::WriteIshFile(dir, name, f.bytes, f.hasTime ? &f.modified : nullptr,
                                                              miruka::IshExisting::kNewName);
            if (!w.ok || (copy == 1) != (w.name != name)) __builtin_trap();
        }
        if (DIR* d = opendir(dir)) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.'))
                    unlinkat(dirfd(d), e->d_name, 0);
            closedir(d);
        }
        if (rmdir(dir) != 0) __builtin_trap();   // nothing else was left behind
    }
    return sum == 1 ? 1 : 0;
}
