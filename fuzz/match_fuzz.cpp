// AFL++ harness for the pattern matcher. The input file holds a pattern, a NUL byte
// (or, without one, a line feed) and the text. The pattern is matched as it is and as
// the search-text builder rewrites it, and every answer must lie inside the text on
// character boundaries.
//
// fuzz-sources: store/pattern_matcher.cpp store/kana_pattern.cpp
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "store/pattern_matcher.h"
#include "store/text_utils.h"

namespace {

// The matcher is given log lines: at most 164 bytes when two are joined. Longer texts
// only make each run slower.
constexpr size_t kMaxText = 256;

void Check(const std::string& text, const std::string& pattern)
{
    miruka::MatchResult r;
    if (miruka::MatchPattern(text.c_str(), pattern.c_str(), &r) == 0) return;
    const int length = static_cast<int>(std::strlen(text.c_str()));
    if (r.byteColumn < 0 || r.byteLength < 0 || r.byteColumn + r.byteLength > length) std::abort();
    int chars = 0;
    int at = 0;
    while (at < r.byteColumn) {
        at += miruka::IsLeadByte(static_cast<unsigned char>(text[at])) && text[at + 1] != '\0' ? 2 : 1;
        ++chars;
    }
    if (at != r.byteColumn || chars != r.charColumn) std::abort();
    const int end = r.byteColumn + r.byteLength;
    int covered = 0;
    while (at < end) {
        at += miruka::IsLeadByte(static_cast<unsigned char>(text[at])) && text[at + 1] != '\0' ? 2 : 1;
        ++covered;
    }
    if (at != end || covered != r.charLength) std::abort();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t cut = data.find('\0');
    if (cut == std::string::npos) cut = data.find('\n');
    if (cut == std::string::npos) cut = data.size();
    const std::string pattern = data.substr(0, cut).c_str();
    const std::string text = data.substr(cut < data.size() ? cut + 1 : cut, kMaxText);

    Check(text, pattern);
    std::string built = pattern;
    if (miruka::KanaPattern(built) == 1) Check(text, built);
    return 0;
}
