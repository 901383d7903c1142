#pragma once
// The extract writer: the marked articles of the store appended to an output file in
// the order they were marked, each preceded by its command echo, so that the output
// loads again as a log. Used by the extract, the extract without ISH blocks, the move
// and the log cut, in the window and in miruka-cli.
//
//   ExtractRequest request;
//   request.output = path;  request.displayOrder = order;  request.count = total;
//   request.currentPosition = current;
//   ExtractResult r = ExtractMarked(store, loadedFiles, request);
//   if (!r.ok) show r.message ("MIRUKA", error icon);  current = r.currentPosition;
//
// The output gets all of the articles or none of them: a failure part-way cuts an
// existing output back to its size before the extract and removes one it created.
// Marks and states change only when the extract succeeded.
#include <functional>
#include <string>
#include <vector>

namespace miruka {

class ArticleBase;
struct Article;

// File index -> log path (the title window's loaded-file table).
using LoadedFileTable = std::vector<std::string>;

struct ExtractRequest {
    std::string output;               // O
    bool withoutIsh = false;          // leave ISH-encoded blocks out
    bool move = false;                // keep the marks for the deletion that follows
    int displayOrder = 0;             // the store is sorted back into it
    int count = 0;                    // articles in the store (the total count)
    int currentPosition = 0;          // the article that stays current
    // Called, after a successful extract, for every written article whose read flag is
    // set (the read-state records of the output). May be empty.
    std::function<void(const Article&)> readRecord;
};

struct ExtractResult {
    bool ok = false;
    std::string message;       // cp932, the text of the message box on failure
    std::string detail;        // the file and the system's reason, for the CLI
    int currentPosition = 0;   // the current article's position after the sort back
    int written = 0;           // articles written to the output
};

ExtractResult ExtractMarked(ArticleBase& store, const LoadedFileTable& files, const ExtractRequest& request);

// Output names that are refused: an extension of 3 or more characters occurring, with
// the same case, in "exe,com,lzh,bmp,rc,cpp" (data.bmp is refused, data.rc and
// DATA.EXE are not).
bool RejectedOutputName(const std::string& path);

// The output is one of the loaded logs.
bool OutputIsLoadedLog(const std::string& output, const LoadedFileTable& files);

}  // namespace miruka
