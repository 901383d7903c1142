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

std::string Convert(const std::string& in, const char* to, const char* from)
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
