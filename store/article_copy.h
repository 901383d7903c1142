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

// Carried from one article to the next during one extract.
struct ArticleCopyState {
    bool insideBlock = false;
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

// Copies the article `a` from `logPath` to `out`, followed by the kind-7 trailer.
// `outputLines` is the number of line ends already in `out`; it grows by those written.
CopyResult CopyArticleText(const Article& a, const std::string& logPath, const ArticleCopyRules& rules,
                           ArticleCopyState& state, OutputFile& out, int64_t& outputLines, CopiedText* copied);

}  // namespace miruka
