#pragma once
// Copying one article's text from its log into a file being written, line by line
// through the line reader and the line classifier, so that what is written reads as a
// log again. The extract writer and the rewrite of the logs use it with their own rules:
// an article is copied to its end, and only the lines the rules name are left out.
#include <cstdint>
#include <string>

namespace miruka {

struct Article;
class OutputFile;

struct ArticleCopyRules {
    // The service's lines inside an article (class 1: prompts, page counters, the
    // commands typed) are left out (the extract).
    bool serviceLinesLeftOut = false;
    // A class-3 line is left out together with the line after it (the extract).
    bool classThreeRule = false;
    // Lines inside ISH-encoded blocks are left out (the extract without ISH).
    bool withoutIsh = false;
    // A mail or SIG article (kind 2 or lower) of fewer than 4 written lines gets a
    // closing empty line (the extract).
    bool padShortArticle = false;
    // The articles are copied whole, in the order of their log (the rewrite): an article
    // that follows in its log directly on what was written before it (the article before
    // it, or the start of the log) reads there as it did in the log, without an echo.
    bool echoOnlyWhereCut = false;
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
    // Where in its log the text copied last ended: its log's file index and the offset
    // after its last byte (the start of the log before anything was copied).
    int fileIndex = -1;
    int64_t logEnd = 0;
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

// Copies the article `a` from `logPath` to `out`: first its command echo `echo` when
// the output does not already stand under it (written when it differs from the echo
// written last or that one is no longer known, unless the output already ends with its
// lines or the article begins with them), then every line of the article but those that
// `rules` leave out, then the kind-7 trailer. `outputLines` is the number of line ends
// already in `out`; it grows by those written. `copied` tells where the article's text
// landed.
CopyResult CopyArticleText(const Article& a, const std::string& logPath, const std::string& echo,
                           const ArticleCopyRules& rules, ArticleCopyState& state, OutputFile& out,
                           int64_t& outputLines, CopiedText* copied);

}  // namespace miruka
