/*
 * Formats one article as a line of the title list: read and mark signs, number, a column chosen by
 * the settings, then the title. Fixed fields are first read with a length bound, then cut or
 * padded by bytes so that the columns line up. TitleLine calls ColumnText for the variable part,
 * which in turn uses ShownName and ForumName.
 */
#include "titlewin/text/title_line.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "store/text_utils.h"

namespace miruka {

namespace {

// `text` cut to at most n bytes without leaving half of a double-byte character.
std::string Fit(const char* text, int n)
{
    // CutAtWidth shortens the buffer in place, so it gets a copy with its own NUL; reading back
    // through c_str() stops at the cut.
    std::string s(text, strnlen(text, 255));
    s.push_back('\0');
    CutAtWidth(s.data(), n);
    return std::string(s.c_str());
}

// Pads only; longer text passes through uncut, so callers cut it first where the width matters.
std::string Padded(const std::string& text, int width)
{
    std::string s = text;
    if (static_cast<int>(s.size()) < width) s.append(width - s.size(), ' ');
    return s;
}

std::string RightAligned(const std::string& text, int width)
{
    std::string s = text;
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

const char* ForumName(const ArticleBase& store, const Article& a)
{
    const ForumEntry* f = store.Forum(a.forumIndex);
    // An unknown forum index falls back to the first entry, and an empty table gives an empty
    // name.
    if (f == nullptr) f = store.Forum(0);
    return f ? f->name : "";
}

// At most `n` bytes of a fixed text field that need not be terminated.
std::string Field(const char* field, size_t size, size_t n)
{
    return std::string(field, strnlen(field, std::min(size, n)));
}

}  // namespace

int ForumColumnWidthFor(int screenWidth)
{
    // Static on purpose of the result: after one width from 1 to 699 the answer stays 16, even for
    // a later call with 1024.
    static bool narrowScreenSeen = false;
    if (screenWidth > 0 && screenWidth < 700) narrowScreenSeen = true;
    return narrowScreenSeen ? 16 : ArticleBase::ForumColumnWidth();
}

std::string ShownName(const Article& a)
{
    // For the other kinds, or with an empty handle, the ID is shown.
    const bool handleKind = a.kind == 0 || (a.kind >= 2 && a.kind <= 10);
    if (handleKind && a.handle[0] != '\0') return Fit(Field(a.handle, sizeof a.handle, sizeof a.handle).c_str(), 8);
    return Fit(Field(a.id, sizeof a.id, sizeof a.id).c_str(), 8);
}

std::string ColumnText(const ArticleBase& store, const Article& a, const TitleLineSettings& settings)
{
    const std::string date = Field(a.date, sizeof a.date, 8);
    const std::string time = Field(a.time, sizeof a.time, 5);
    switch (settings.columnMode) {
    case kColumnForum:
        return Padded(Fit(ForumName(store, a), settings.forumWidth), settings.forumWidth);
    case kColumnId:
        return Padded(ShownName(a), 8);
    case kColumnDate:
        return Padded(date, 8) + " " + Padded(time, 5);
    case kColumnForumId:
        return Padded(Fit(ForumName(store, a), 8), 8) + " " + Padded(ShownName(a), 8);
    case kColumnUser: {
        std::string text;
        if (settings.dispForum) text += Padded(Fit(ForumName(store, a), 8), 8) + " ";
        if (settings.dispId) text += Padded(ShownName(a), 8) + " ";
        // Each part brings its own trailing blank, so parts switched off leave no gap.
        if (settings.dispYymm) text += Padded(date, 8) + " ";
        if (settings.dispTime) text += RightAligned(time, 5);
        return text;
    }
    default:
        return std::string();
    }
}

std::string TitleLine(const ArticleBase& store, const Article& a, const TitleLineSettings& settings)
{
    std::string line;
    line.reserve(320);
    line += a.readFlag ? '-' : ' ';
    line += a.markNo != 0 ? '*' : ' ';

    const std::string number = Field(a.number, sizeof a.number, sizeof a.number);
    // Keeps the last five characters: "1234567" shows as "34567", and "42" gets three blanks in
    // front.
    line += RightAligned(number.size() > 5 ? number.substr(number.size() - 5) : number, 5);
    line += ' ';
    line += ColumnText(store, a, settings);
    line += "  ";
    if (settings.displayOrder == 6 && a.depth >= 1) {
        // Indents replies by depth, at most 50 blanks, so a deep thread cannot push the title
        // arbitrarily far right.
        line.append(std::min(a.depth, 50), ' ');
        line += " ┗";
    }
    line += Padded(Field(a.title, sizeof a.title, sizeof a.title), 58);
    // The blanks fill up short lines; the cut below then limits the whole line to kTitleLineBytes.
    line.append(60, ' ');

    line.push_back('\0');
    CutAtWidth(line.data(), kTitleLineBytes);
    return std::string(line.c_str());
}

}  // namespace miruka
