#pragma once
// The state of the title window, named as its commands use it: the store and the
// positions in the title list, the filters and marks, the file tables, the search and
// resume states, and the article window table. The title window changes it; others read
// it (TMyWindow::State()).
#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/article_base.h"
#include "titlewin/article_window_table.h"

namespace miruka {

constexpr int kMaxFiles = 500;         // loaded-file, selected-file and before-search tables
struct TitleState {
    std::unique_ptr<ArticleBase> store;
    std::unique_ptr<ArticleBase> resumeStore;
    int currentPosition = 0;
    int previousPosition = 0;
    int shownCount = 0;
    int totalCount = 0;
    int markCounter = 0;
    int linesPerPage = 0;
    bool idSelection = false;
    std::string selectedId;
    bool deletionPending = false;
    bool quietExtract = false;                 // the extract concerns the auto-marked article only
    bool searchResult = false;
    std::string lastSearchText;                // the pattern of the last new search (255 bytes)
    bool beforeSearchAvailable = false;
    bool searchCurrentFiles = false;
    bool commentTreeBuilt = false;
    int resumeState = 0;
    std::string resumeLog;                     // the single log opened last, its time and size then
    int64_t resumeLogTime = 0;
    int64_t resumeLogSize = 0;
    Article resumeLast{};                      // the old current article, for the merge
    int loadedFileCount = 0;                   // index of the last loaded file
    std::vector<std::string> loadedFiles;      // file index -> name (at most 500)
    std::map<std::string, int64_t> loadedSizes;   // a log's size when it was last read
    std::vector<std::string> selectedFiles;    // from the open dialog and dropped files
    std::vector<std::string> beforeSearchFiles;
    bool dropLoad = false;                     // the next load takes the dropped files
    bool dropSeen = false;
    int selectedCountBeforeDrop = 0;
    std::array<std::string, 15> macroLabels;
    int macroCategory = 9;
    ArticleWindowTable articleWindows;
    int responseEditor = 0;                    // process id of the running response editor
};

}  // namespace miruka
