#pragma once
// The macro file (setting ResDefFile): per kind of article and per macro item the
// response file to write, its title and its lines with "$" macros. Reading the labels
// for the macro menu, and running one macro item for an article, need no window: the
// article window and `miruka-cli respond` call the same code, the window answering the
// title dialog and showing the messages through `ResponsePrompts`.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "artwin/text/macro_expansion.h"
#include "artwin/text/recipients.h"
#include "store/article.h"

namespace miruka {

constexpr int kMacroLabelCount = 10;
constexpr int kMacroLabelBytes = 16;
constexpr int kNoMacroCategory = 9;

extern const char kMacroFileUnreadable[];    // "ﾏｸﾛﾌｧｲﾙがopen出来ません"
extern const char kResponseFileUnopened[];   // "ﾚｽﾌｧｲﾙがOpen出来ません"

struct MacroLabels {
    std::array<std::string, kMacroLabelCount> labels;
    int category = kNoMacroCategory;
    // The macro file the labels were read from, as it was then: another file, or the
    // same one changed (edited with the editor), is read again.
    std::string file;
    int64_t fileSize = -1;
    int64_t fileTimeNs = -1;
    MacroLabels() { Reset(); }
    void Reset();   // "Msg", "ResMsg", "Mail", "ResMail", "Res 5" ... "Res10"
};

// True when ResDefFile names a macro file (not empty, no "*").
bool MacroModeOf(const std::string& resDefFile);

// Reloads the labels from the macro file when `category` differs from the loaded one
// or the macro file is another or has changed since.
void RefreshMacroLabels(const std::string& macroFile, int category, MacroLabels& labels);

// The questions and messages of a run; the window shows dialogs and message boxes, the
// command line answers without asking.
class ResponsePrompts {
public:
    virtual ~ResponsePrompts() = default;
    // The title dialog: `title` holds the proposed text and receives the entry; false
    // when it was cancelled.
    virtual bool EditTitle(std::string& title) = 0;
    // The title is `excess` columns longer than the handle column allows: take it?
    virtual bool AcceptTitleOverflow(int excess) = 0;
    virtual void ShowError(const char* message) = 0;
    virtual void InputMethod(bool /*on*/) {}
};

// What a run is made from besides the macro file.
struct MacroArticle {
    const Article* article = nullptr;
    ForumEntry forum{};
    std::vector<std::string> rows;   // the display rows of the article
    RecipientList recipients;
    std::string lineTopper;          // quote mark for $b
    std::vector<std::string> ownIds; // PC-VanID slots
    MacroClock clock;
};

struct MacroRunResult {
    bool written = false;            // the response file was written
    bool newFile = false;            // the run created it
    bool macroFileUnreadable = false;// macro mode is to be turned off
    std::string path;                // the response file (ResProfile)
    int lineNumber = 0;              // the response line number for the editor
};

// Runs macro item `number` for the article into its response file.
MacroRunResult RunMacroItem(const std::string& macroFile, int number, const MacroArticle& in, ResponsePrompts& prompts);

// The number text ($2) and the folder ($1) of an article's forum entry.
std::string ForumNumberText(int kind, const ForumEntry& forum);
std::string ForumFolder(const ForumEntry& forum);

}  // namespace miruka
