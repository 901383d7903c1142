#pragma once
// Where the resume file of a log lives: the resume directory (setting Resumdir) and the
// file "%s%s.mkw" in it named after the log.
#include <string>

namespace miruka {

// A log path of more bytes than this has no resume file: the header keeps the path in
// the 81 bytes of a title field.
constexpr int kResumePathLimit = 80;

// Resumdir starting with this (10 characters, ASCII case ignored) means the log's own
// directory.
constexpr char kInputDirMark[] = "$InputDir$";

bool NamesInputDir(const std::string& resumDir);

// The resume directory for `logPath`, ending with "/": the log's own directory when
// Resumdir names it, else Resumdir. Empty when resume files are off: Resumdir is empty
// or not an absolute path.
std::string ResumeDirectory(const std::string& resumDir, const std::string& logPath);

// "%s%s.mkw": `directory` and the name of `logPath` without directory and extension.
// Two logs of one base name share the file; its header names the log it belongs to.
std::string ResumeFileName(const std::string& directory, const std::string& logPath);

}  // namespace miruka
