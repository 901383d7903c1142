#pragma once
// The article record and the forum entry. Both are stored byte for byte in resume
// files, so their layouts are a file format: offsets and widths must never change.
#include <cstddef>
#include <cstdint>

namespace miruka {

constexpr int kNoHit = 999;        // hitLine / prevHitLine of an article without a hit
constexpr int kDefaultColor = 9999; // color of a title line without a handle colour

// States of an article (the title list shows states below kStateFiltered).
enum ArticleState : uint8_t {
    kStateBuilding = 0,
    kStateShown = 5,
    kStateFiltered = 6,   // not found by a narrowing search, other ID, or a log-cut group
    kStateNoticeHidden = 8,
    kStateDeleted = 9,
};

struct Article {
    int32_t kind;            //   0 SectionKind
    uint8_t state;           //   4
    uint8_t readFlag;        //   5 0 unread, 1 read
    uint8_t reserved[2];     //   6
    uint32_t serial;         //   8 load order, never changes
    int32_t offset;          //  12 byte offset of the first line in the log
    int32_t firstLine;       //  16 1-based line number of the first line
    int32_t length;          //  20 text size minus one
    int32_t lineCount;       //  24 lines after the first, or the declared count
    int32_t fileIndex;       //  28 index in the loaded-file table
    int32_t forumIndex;      //  32 index in the forum table
    char number[10];         //  36 "%9s"
    char parentNumber[10];   //  46 "%9s" or empty
    char destNumber[12];     //  56
    int32_t markNo;          //  68 0 = not marked
    char id[9];              //  72
    char handle[19];         //  81
    int32_t color;           // 100 kDefaultColor = default
    char date[9];            // 104 YY/MM/DD
    char time[6];            // 113 HH:MM
    char title[81];          // 119
    int32_t depth;           // 200 depth in the comment tree
    int32_t ancestors[20];   // 204 tree path: root … parent, self, then -1
    int32_t hitLine;         // 284
    int32_t prevHitLine;     // 288
    int32_t hitColumn;       // 292
    int32_t prevHitColumn;   // 296
    int32_t hitLength;       // 300
    int32_t prevHitLength;   // 304
};

struct ForumEntry {
    char code[16];           //  0 at most 15 bytes
    char name[52];           // 16 at most 51 bytes
    int32_t number;          // 68 conference number
};

// One conference name remembered by conference number.
struct ConferenceEntry {
    char name[51];           //  0 NUL-terminated
    char code[15];           // 51 forum code; "K" marks a PC-VAN "COM" conference
};

static_assert(sizeof(Article) == 308, "Article is a 308-byte record");
static_assert(offsetof(Article, kind) == 0);
static_assert(offsetof(Article, state) == 4);
static_assert(offsetof(Article, readFlag) == 5);
static_assert(offsetof(Article, serial) == 8);
static_assert(offsetof(Article, offset) == 12);
static_assert(offsetof(Article, firstLine) == 16);
static_assert(offsetof(Article, length) == 20);
static_assert(offsetof(Article, lineCount) == 24);
static_assert(offsetof(Article, fileIndex) == 28);
static_assert(offsetof(Article, forumIndex) == 32);
static_assert(offsetof(Article, number) == 36);
static_assert(offsetof(Article, parentNumber) == 46);
static_assert(offsetof(Article, destNumber) == 56);
static_assert(offsetof(Article, markNo) == 68);
static_assert(offsetof(Article, id) == 72);
static_assert(offsetof(Article, handle) == 81);
static_assert(offsetof(Article, color) == 100);
static_assert(offsetof(Article, date) == 104);
static_assert(offsetof(Article, time) == 113);
static_assert(offsetof(Article, title) == 119);
static_assert(offsetof(Article, depth) == 200);
static_assert(offsetof(Article, ancestors) == 204);
static_assert(offsetof(Article, hitLine) == 284);
static_assert(offsetof(Article, prevHitLine) == 288);
static_assert(offsetof(Article, hitColumn) == 292);
static_assert(offsetof(Article, prevHitColumn) == 296);
static_assert(offsetof(Article, hitLength) == 300);
static_assert(offsetof(Article, prevHitLength) == 304);

static_assert(sizeof(ForumEntry) == 72, "a forum entry is a 72-byte record");
static_assert(offsetof(ForumEntry, code) == 0);
static_assert(offsetof(ForumEntry, name) == 16);
static_assert(offsetof(ForumEntry, number) == 68);

static_assert(sizeof(ConferenceEntry) == 66);

// Fills a record as a new article of `kind` starting at `offset`.
void InitArticle(Article& a, int32_t kind, uint32_t serial, int32_t offset, int32_t fileIndex);

}  // namespace miruka
