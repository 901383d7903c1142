#include "store/article_copy.h"

#include <algorithm>
#include <cstring>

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

// The echo's own lines, without the empty lines that lead into them.
std::string EchoText(const std::string& echo)
{
    size_t from = 0;
    while (echo.compare(from, 2, "\r\n") == 0) from += 2;
    return echo.substr(from);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool WriteCommandEcho(const std::string& echo, ArticleCopyState& state, OutputFile& out, int64_t& outputLines)
{
    const bool standsUnderIt = state.echoKnown && echo == state.lastEcho;
    state.echoKnown = true;
    state.lastEcho = echo;
    if (standsUnderIt || echo.empty()) return true;
    // The article before ended with these very lines (it was captured so).
    if (EndsWith(state.tail, EchoText(echo))) return true;
    return Put(echo, state, out, outputLines);
}

CopyResult CopyArticleText(const Article& a, const std::string& logPath, const ArticleCopyRules& rules,
                           ArticleCopyState& state, OutputFile& out, int64_t& outputLines, CopiedText* copied)
{
    if (copied != nullptr) {
        copied->offset = out.Size();
        copied->length = -1;
        copied->firstLine = static_cast<int32_t>(outputLines + 1);
    }
    if (!ArticleStillInLog(a, logPath)) return CopyResult::kUnreadable;

    int64_t textBytes = 0;
    int linesWritten = 0;
    // An article of length 0 would make the reader take the rest of the file.
    if (a.length > 0) {
        MFile reader(logPath, a.offset, a.length);
        if (!reader.IsValid()) return CopyResult::kUnreadable;
        char line[kMaxLineBytes + 1];
        bool skipNext = false;
        int n;
        while ((n = reader.GetLine(line)) > 0) {
            int lineClass = ClassifyLine(line, a.kind, 0);
            if (a.kind == 18 && ProfileLine(line, n)) lineClass = 0;
            if (rules.withoutIsh && lineClass == 0) {
                const int block = EncodedBlockTest(line, a.kind, state.insideBlock);
                if (block == 2) state.insideBlock = true;
                else if (block == 3) state.insideBlock = false;
                else if (block == 1) lineClass = 1;
            }
            // A line of class 1 is the service's, inside the article: it is left out. A
            // prompt of class 2 would end the article on the screen, but every line up to
            // the article's end is the article's in the log (the reading loop went on past
            // it) and goes where the article goes: a move deletes them all.
            if (lineClass == 1) continue;
            if (rules.classThreeRule) {
                if (lineClass == 3) {
                    skipNext = true;
                    continue;
                }
                if (skipNext && std::memchr(line, '\r', static_cast<size_t>(n)) != nullptr) {
                    skipNext = false;
                    continue;
                }
            }
            if (!Put(line, static_cast<size_t>(n), state, out, outputLines)) return CopyResult::kWriteFailed;
            if (lineClass == 2) state.echoKnown = false;
            textBytes += n;
            ++linesWritten;
        }
    }
    if (copied != nullptr) copied->length = static_cast<int32_t>(textBytes - 1);

    if (rules.padShortArticle && a.kind <= 2 && linesWritten < 4) {
        if (!Put("\r\n", 2, state, out, outputLines)) return CopyResult::kWriteFailed;
    }
    if (a.kind == 7) {
        if (!Put("\r\n　１．このＳＩＧについて\r\n\r\n", state, out, outputLines)) return CopyResult::kWriteFailed;
    }
    return CopyResult::kCopied;
}

}  // namespace miruka
