#pragma once
// Log fixtures for the store and CLI tests.
//
// tests/fixtures/logs/<name>.txt is a log written as UTF-8 text with LF line ends, so
// that it reads well in a diff; FixtureLogPath turns it into what a capture log really
// is (cp932, CR LF) in a private temporary file. A <name>.log fixture holds raw bytes
// and is used as it is.
#include <string>
#include <vector>

namespace miruka::testing {

// Directory of the log fixtures (tests/fixtures/logs).
std::string FixtureLogDir();

// Path of a loadable file for fixture <name>: the converted .txt, else the raw .log.
// Empty when neither exists or the text has a character without a cp932 form (the
// reason is printed on stderr).
std::string FixtureLogPath(const std::string& name);

// UTF-8 text with LF line ends → cp932 with CR LF. Returns false when a character has
// no cp932 form.
bool Utf8LogToCp932(const std::string& utf8, std::string& cp932);

// The whole content of a file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

// Writes bytes to <private temp dir>/<name> and returns the path.
std::string WriteTempFile(const std::string& name, const std::string& bytes);

// A run of miruka-cli (MIRUKA_CLI) with these arguments, without a shell. The run takes
// kFixtureToday as today (MIRUKA_TODAY).
constexpr char kFixtureToday[] = "1997-05-10";
struct CliResult {
    std::string out;
    std::string err;
    int status = -1;   // exit status, or -1 when the program did not exit normally
};
CliResult RunMirukaCli(const std::vector<std::string>& args);

// Names (without extension) of the fixtures that have a <name>.dump beside them.
std::vector<std::string> FixturesWithDump();

}  // namespace miruka::testing
