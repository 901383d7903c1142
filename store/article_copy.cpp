#include "store/article_copy.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "store/article.h"
#include "store/file_facts.h"
#include "store/file_steps.h"
#include "store/line_classifier.h"
#include "store/mfile.h"

namespace miruka {

namespace {

// A profile line of a kind-18 article ("  PROF…") is text, whatever else it looks like.
bool ProfileLine(const char* line, int length)
{
    if (length < 6) return false;
    static const char kProf[] = "PROF";
    for (int i = 0; i < 4; ++i) {
        char c = line[2 + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kProf[i]) return false;
    }
    return true;
}

// The article's bytes all lie in the log. The reader adds a CR LF to a last line that
// lacks it, so the article's end may lie up to two bytes past the file's end.
bool ArticleStillInLog(const Article& a, const std::string& logPath)
{
    const FileFacts log = FactsOf(logPath);
    if (!log.ordinary) return false;
    const int64_t end = static_cast<int64_t>(a.offset) + a.length + 1;
    return a.offset >= 0 && end <= log.size + 2;
}

// Keeps the last bytes of the output: enough for the longest command echo.
void RememberWritten(ArticleCopyState& state, const char* bytes, size_t n)
{
    constexpr size_t kTailBytes = 256;
    state.tail.append(bytes, n);
    if (state.tail.size() > kTailBytes) state.tail.erase(0, state.tail.size() - kTailBytes);
}

bool Put(const char* bytes, size_t n, ArticleCopyState& state, OutputFile& out, int64_t& outputLines)
{
    if (!out.Write(bytes, n)) return false;
    RememberWritten(state, bytes, n);
    outputLines += std::count(bytes, bytes + n, '\n');
    return true;
}

bool Put(const std::string& bytes, ArticleCopyState& state, OutputFile& out, int64_t& outputLines)
{
    return Put(bytes.data(), bytes.size(), state, out, outputLines);
}

// The lines of an echo or trailer, without the empty lines around them.
std::string EchoText(const std::string& echo)
{
    size_t from = 0;
    while (echo.compare(from, 2, "\r\n") == 0) from += 2;
    size_t to = echo.size();
    while (to >= from + 4 && echo.compare(to - 4, 4, "\r\n\r\n") == 0) to -= 2;
    return echo.substr(from, to - from);
}

// The output's last lines, empty lines after them not counted, are `lines`.
bool EndsWithLines(const std::string& tail, const std::string& lines)
{
    size_t end = tail.size();
    while (end >= 4 && tail.compare(end - 4, 4, "\r\n\r\n") == 0) end -= 2;
    return end >= lines.size() && tail.compare(end - lines.size(), lines.size(), lines) == 0;
}

// Writes the command echo of the next article when the output does not already stand
// under it: when it differs from the echo written last, or that one is no longer known;
// and not when the output already ends with its lines (the article before was captured
// with them) or the article itself begins with them (its start line is the echo).
bool WriteCommandEcho(const std::string& echo, const std::string& articleStart, ArticleCopyState& state,
                      OutputFile& out, int64_t& outputLines)
{
    const bool standsUnderIt = state.echoKnown && echo == state.lastEcho;
    state.echoKnown = true;
    state.lastEcho = echo;
    if (standsUnderIt || echo.empty()) return true;
    const std::string text = EchoText(echo);
    if (EndsWithLines(state.tail, text) || articleStart.compare(0, text.size(), text) == 0) return true;
    return Put(echo, state, out, outputLines);
}

}  // namespace

CopyResult CopyArticleText(const Article& a, const std::string& logPath, const std::string& echo,
                           const ArticleCopyRules& rules, ArticleCopyState& state, OutputFile& out,
                           int64_t& outputLines, CopiedText* copied)
{
    if (!ArticleStillInLog(a, logPath)) return CopyResult::kUnreadable;
    // An article of length 0 would make the reader take the rest of the file.
    std::optional<MFile> reader;
    if (a.length > 0) {
        reader.emplace(logPath, a.offset, a.length);
        if (!reader->IsValid()) return CopyResult::kUnreadable;
    }
    char line[kMaxLineBytes + 1];
    int n = reader ? reader->GetLine(line) : 0;

    const bool followsInItsLog =
        a.offset == state.logEnd && (state.fileIndex == a.fileIndex || (state.fileIndex < 0 && a.offset == 0));
    state.fileIndex = a.fileIndex;
    state.logEnd = static_cast<int64_t>(a.offset) + a.length + 1;
    if (rules.echoOnlyWhereCut && followsInItsLog) {
        state.echoKnown = true;
        state.lastEcho = echo;
    } else if (!WriteCommandEcho(echo, std::string(line, static_cast<size_t>(n)), state, out, outputLines)) {
        return CopyResult::kWriteFailed;
    }
    if (copied != nullptr) {
        copied->offset = out.Size();
        copied->length = -1;
        copied->firstLine = static_cast<int32_t>(outputLines + 1);
    }

    int64_t textBytes = 0;
    int linesWritten = 0;
    bool skipNext = false;
    for (; n > 0; n = reader->GetLine(line)) {
        int lineClass = ClassifyLine(line, a.kind, 0);
        if (a.kind == 18 && ProfileLine(line, n)) lineClass = 0;
        bool leftOut = rules.serviceLinesLeftOut && lineClass == 1;
        if (rules.withoutIsh && lineClass == 0) {
            const int block = EncodedBlockTest(line, a.kind, state.insideBlock);
            if (block == 2) state.insideBlock = true;
            else if (block == 3) state.insideBlock = false;
            else if (block == 1) leftOut = true;
        }
        if (rules.classThreeRule && !leftOut) {
            if (lineClass == 3) {
                skipNext = true;
                leftOut = true;
            } else if (skipNext && std::memchr(line, '\r', static_cast<size_t>(n)) != nullptr) {
                skipNext = false;
                leftOut = true;
            }
        }
        if (leftOut) continue;
        // A prompt of class 2 would end the article on the screen, but every line up to
        // the article's end is the article's in the log (the reading loop went on past
        // it) and goes where the article goes: a move deletes them all.
        if (!Put(line, static_cast<size_t>(n), state, out, outputLines)) return CopyResult::kWriteFailed;
        if (lineClass == 2) state.echoKnown = false;
        textBytes += n;
        ++linesWritten;
    }
    if (copied != nullptr) copied->length = static_cast<int32_t>(textBytes - 1);

    if (rules.padShortArticle && a.kind <= 2 && linesWritten < 4) {
        if (!Put("\r\n", 2, state, out, outputLines)) return CopyResult::kWriteFailed;
    }
    // The menu line that follows a SIG entry, unless its text already ends with it (it
    // was written so before).
    static const std::string kSigTrailer = "\r\n　１．このＳＩＧについて\r\n\r\n";
    if (a.kind == 7 && !EndsWithLines(state.tail, EchoText(kSigTrailer))) {
        if (!Put(kSigTrailer, state, out, outputLines)) return CopyResult::kWriteFailed;
    }
    return CopyResult::kCopied;
}

}  // namespace miruka
