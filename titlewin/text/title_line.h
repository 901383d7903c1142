#pragma once
// The title line: the text shown for an article in the title list, in an article
// window's title bar pane and in the title list report. No window is needed to build it.
#include <string>

#include "store/article_base.h"

namespace miruka {

constexpr int kTitleLineBytes = 144;

enum ColumnMode : int {
    kColumnForum = 0,
    kColumnId = 1,
    kColumnDate = 2,
    kColumnForumId = 3,
    kColumnUser = 4,
};

struct TitleLineSettings {
    int columnMode = kColumnForum;
    int displayOrder = 0;       // the tree indent shows only in order 6
    int forumWidth = 10;        // width of the forum column of mode 0
    bool dispForum = true;      // the user column set of mode 4
    bool dispId = true;
    bool dispYymm = true;
    bool dispTime = true;
};

// The width of the forum column: the longest forum name registered so far, or 16 for
// the rest of the run once a screen narrower than 700 pixels has been seen.
int ForumColumnWidthFor(int screenWidth);

// The handle name for articles that have one and are of kind 0 or 2 to 10, else the
// ID; at most 8 bytes, never half a double-byte character.
std::string ShownName(const Article& a);

// The column text of the article in `settings.columnMode`.
std::string ColumnText(const ArticleBase& store, const Article& a, const TitleLineSettings& settings);

// "%s%s%5s %s  %s%-58s%-60s": read flag, mark, the last five characters of the number,
// the column text, the tree indent and the title, cut after 144 bytes.
std::string TitleLine(const ArticleBase& store, const Article& a, const TitleLineSettings& settings);

}  // namespace miruka
