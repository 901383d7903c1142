/*
 * Prepares log fixtures as files the store can load and runs the command line program on them,
 * capturing both output streams. A text fixture is read whole, gets CR LF line ends, is converted
 * to cp932 and lands in one temporary directory shared by the process; a raw log is used in place.
 * The program runner keeps its stderr file in the same directory. Failures come back as an empty
 * string, false or status -1, so callers must check before using a result.
 */
#include "tests/store/fixture_log.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "store/cp932_text.h"

namespace miruka::testing {

namespace fs = std::filesystem;

namespace {

const std::string& PrivateTempDir()
{
    // The static is set on the first call only; mkdtemp writes the real name over the X's in
    // pattern.
    static const std::string dir = [] {
        std::string pattern = (fs::temp_directory_path() / "miruka-fixtures-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern;
    }();
    return dir;
}

std::string ReadAll(int fd)
{
    std::string s;
    char buf[65536];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    return s;
}

}  // namespace

// On a failed open, out keeps its old value; an empty file gives true and an empty string.
bool ReadWholeFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::string FixtureLogDir() { return std::string(MIRUKA_FIXTURES) + "/logs"; }

bool Utf8LogToCp932(const std::string& utf8, std::string& cp932)
{
    std::string crlf;
    crlf.reserve(utf8.size() + utf8.size() / 16);
    for (char c : utf8) {
        // Input must have bare LF ends: a CR LF already there would become CR CR LF.
        if (c == '\n') crlf.push_back('\r');
        crlf.push_back(c);
    }
    if (Utf8ToCp932(crlf, cp932)) return true;
    // Name the line that does not convert.
    size_t start = 0;
    std::string line;
    // Converts line by line until one fails; start is then that line's offset in the CR LF text,
    // inserted CRs included.
    while (start < crlf.size()) {
        size_t end = crlf.find('\n', start);
        end = end == std::string::npos ? crlf.size() : end + 1;
        if (!Utf8ToCp932(std::string_view(crlf).substr(start, end - start), line)) break;
        start = end;
    }
    std::fprintf(stderr, "fixture text has no cp932 form at byte %zu: \"%.20s\"\n", start, crlf.c_str() + start);
    return false;
}

std::string WriteTempFile(const std::string& name, const std::string& bytes)
{
    const std::string path = PrivateTempDir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so the check below also catches late write errors.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return {};
    }
    return path;
}

std::string FixtureLogPath(const std::string& name)
{
    const fs::path dir = FixtureLogDir();
    std::string text;
    // The .txt wins over a .log of the same name, even when its conversion fails.
    if (ReadWholeFile((dir / (name + ".txt")).string(), text)) {
        std::string cp932;
        if (!Utf8LogToCp932(text, cp932)) {
            std::fprintf(stderr, "fixture %s.txt cannot be converted to cp932\n", name.c_str());
            return {};
        }
        return WriteTempFile(name + ".log", cp932);
    }
    const fs::path raw = dir / (name + ".log");
    if (fs::exists(raw)) return raw.string();
    std::fprintf(stderr, "no fixture %s.txt or %s.log in %s\n", name.c_str(), name.c_str(), dir.c_str());
    return {};
}

// Runs the CLI without a shell; stderr goes to a temporary file so that neither pipe
// can fill up and block the other.
CliResult RunMirukaCli(const std::vector<std::string>& args)
{
    CliResult r;
    int out[2];
    if (pipe(out) != 0) return r;
    const std::string errPath = WriteTempFile("cli-stderr.txt", "");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        const int err = open(errPath.c_str(), O_WRONLY | O_TRUNC);
        if (err >= 0) dup2(err, 2);
        setenv("MIRUKA_TODAY", kFixtureToday, 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        std::string cli = MIRUKA_CLI;
        argv.push_back(cli.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(cli.c_str(), argv.data());
        // A failed exec therefore shows as status 127, not -1; _exit skips the exit handlers and
        // buffered output inherited from the parent.
        _exit(127);
    }
    // While the parent holds this write end, ReadAll would never see the end of the pipe.
    close(out[1]);
    // Must come before waitpid: a child blocked on a full pipe would never exit.
    r.out = ReadAll(out[0]);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ReadWholeFile(errPath, r.err);
    return r;
}

std::vector<std::string> FixturesWithDump()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(FixtureLogDir(), ec)) {
        const fs::path p = e.path();
        if (p.extension() != ".txt" && p.extension() != ".log") continue;
        fs::path dump = p;
        dump.replace_extension(".dump");
        if (fs::exists(dump)) names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    // A fixture with both .txt and .log was added twice; unique needs the sort above to bring the
    // two together.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace miruka::testing
