#include "cli/cli_command.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace miruka::cli {

namespace {

std::vector<const CliCommand*>& Registry()
{
    static std::vector<const CliCommand*> commands;
    return commands;
}

// Converts `in`; a byte that cannot be converted becomes '?' and clears *exact.
std::string Convert(const std::string& in, const char* to, const char* from, bool* exact = nullptr)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    char buf[4096];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, dst - buf);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back('?');   // unmappable or cut byte: skip it
            if (exact != nullptr) *exact = false;
            ++src;
            --left;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

CliCommand::CliCommand(const char* n, const char* u, CommandFn r) : name(n), usage(u), run(r)
{
    Registry().push_back(this);
}

const std::vector<const CliCommand*>& Commands() { return Registry(); }

std::string Utf8ToCp932(const std::string& utf8) { return Convert(utf8, "CP932", "UTF-8"); }

bool TypedTextToCp932(const std::string& utf8, std::string* cp932)
{
    // Forms an input method writes for characters that cp932 holds under another code,
    // as UTF-8 bytes: 〜 − ‖ ¢ £ ¬ ¥ become ～ － ∥ ￠ ￡ ￢ and the backslash.
    static const struct { const char* typed; const char* stored; } kFolds[] = {
        {"\xE3\x80\x9C", "\xEF\xBD\x9E"}, {"\xE2\x88\x92", "\xEF\xBC\x8D"},
        {"\xE2\x80\x96", "\xE2\x88\xA5"}, {"\xC2\xA2", "\xEF\xBF\xA0"},
        {"\xC2\xA3", "\xEF\xBF\xA1"}, {"\xC2\xAC", "\xEF\xBF\xA2"}, {"\xC2\xA5", "\x5C"},
    };
    std::string folded = utf8;
    for (const auto& f : kFolds) {
        const std::string typed = f.typed, stored = f.stored;
        for (size_t at = folded.find(typed); at != std::string::npos; at = folded.find(typed, at + stored.size()))
            folded.replace(at, typed.size(), stored);
    }
    bool exact = true;
    *cp932 = Convert(folded, "CP932", "UTF-8", &exact);
    return exact;
}
std::string Cp932ToUtf8(const std::string& cp932) { return Convert(cp932, "UTF-8", "CP932"); }

void Print(const std::string& cp932, const CliOptions& options)
{
    const std::string out = options.sjis ? cp932 : Cp932ToUtf8(cp932);
    std::fwrite(out.data(), 1, out.size(), stdout);
}

void PrintError(const std::string& cp932, const CliOptions& options)
{
    const std::string out = options.sjis ? cp932 : Cp932ToUtf8(cp932);
    std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace miruka::cli
