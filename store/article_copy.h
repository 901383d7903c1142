#pragma once
// Copying one article's text from its log into a file being written, line by line
// through the line reader and the line classifier, so that what is written reads as a
// log again. The extract writer and the rewrite of the logs use it with their own rules.
#include <cstdint>
#include <string>

namespace miruka {

struct Article;
class OutputFile;

struct ArticleCopyRules {
    // A class-3 line is left out together with the line after it (the extract).
    bool classThreeRule = false;
    // Lines inside ISH-encoded blocks are left out (the extract without ISH).
    bool withoutIsh = false;
    // A mail or SIG article (kind 2 or lower) of fewer than 4 written lines gets a
    // closing empty line (the extract).
    bool padShortArticle = false;
};

// Carried from one article to the next while one output is written.
struct ArticleCopyState {
    bool insideBlock = false;
    // The command echo that the articles written last stand under. Not known at the
    // start, and no longer known after an article whose text holds a prompt of the
    // service (a line of class 2, such as the heading of the next conference), which
    // sets another forum or section for the lines after it.
    bool echoKnown = false;
    std::string lastEcho;
    // The last bytes written to the output by these functions.
    std::string tail;
};

// Where the copied text landed in the output: its first byte, its size minus one and
// the 1-based number of its first line, as an article record holds them.
struct CopiedText {
    int64_t offset = 0;
    int32_t length = -1;
    int32_t firstLine = 1;
};

enum class CopyResult {
    kCopied,
    kUnreadable,     // the log is gone, unreadable, or shorter than the article's end
    kWriteFailed,    // the output refused the bytes (its Error() tells why)
};

// Writes the command echo of the next article when the output does not already stand
// under it: when it differs from the echo written last, or that one is no longer known,
// and the output does not already end with its text. False when the output refused it.
// `outputLines` is the number of line ends already in `out`; it grows by those written.
bool WriteCommandEcho(const std::string& echo, ArticleCopyState& state, OutputFile& out, int64_t& outputLines);

// Copies the article `a` from `logPath` to `out`, followed by the kind-7 trailer: every
// line of the article but those of class 1, and, as `rules` say, the class-3 lines with
// the line after each and the lines of ISH blocks. `outputLines` as above.
CopyResult CopyArticleText(const Article& a, const std::string& logPath, const ArticleCopyRules& rules,
                           ArticleCopyState& state, OutputFile& out, int64_t& outputLines, CopiedText* copied);

}  // namespace miruka
