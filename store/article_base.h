#pragma once
// The log store: every article of the logs loaded into one title window, the forum
// and conference tables, and the parser's running context.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/article.h"
#include "store/article_pool.h"
#include "store/parser_context.h"

namespace miruka {

constexpr int kMaxArticles = 20000;
constexpr int kMaxForums = 200;
constexpr int kMaxGroups = 1000;
constexpr int kMaxLogCutForums = 20;   // forum entries one log-cut line selects
constexpr int kConferenceCount = 30;

class ArticleBase {
public:
    ArticleBase();
    ~ArticleBase();
    ArticleBase(const ArticleBase&) = delete;
    ArticleBase& operator=(const ArticleBase&) = delete;

    // Article table: slot i holds the article at position i; the slot after the last
    // article is null. The records in the slots are the store's, taken by NewArticle.
    Article* At(int position) const { return articles_[position]; }
    Article*& Slot(int position) { return articles_[position]; }
    // A record for a slot, every field zero or a copy of `a`; null when memory is out.
    Article* NewArticle() { return pool_.Take(); }
    Article* NewArticle(const Article& a) { return pool_.Take(a); }
    // Gives back a record that no slot holds any more.
    void FreeArticle(Article* a) { pool_.GiveBack(a); }
    int Count() const { return count_; }
    void SetCount(int count) { count_ = count; }
    bool Overflow() const { return overflow_ != 0; }
    void SetOverflow(bool on) { overflow_ = on ? 1 : 0; }

    // Forum table.
    int RegisterForum(const char* code, const char* name, int32_t number);
    const ForumEntry* Forum(int index) const;
    int ForumCount() const;
    static int ForumColumnWidth();
    // The width a resume file kept, when its records replace the forum table.
    static void SetForumColumnWidth(int width);

    // The entry of a conference number; numbers beyond the table use its ends.
    ConferenceEntry& Conference(int number)
    {
        if (number < 0) number = 0;
        if (number >= kConferenceCount) number = kConferenceCount - 1;
        return conferences_[number];
    }
    ParserContext& Context() { return context_; }

    // Scratch records used as the header and last-position records of resume files.
    Article& Scratch(int i) { return *scratch_[i]; }

    int32_t* Groups() { return groups_.data(); }
    int32_t& MatchLineCounter() { return matchLineCounter_; }

    int FindBySerial(uint32_t serial) const;
    int CountMarked() const;
    int64_t MarkedBytes(const std::string& fileName, int fileIndex) const;
    int RoomForMarked(const std::string& directory) const;
    int RoomForRewrite(const std::string& fileName, int fileIndex) const;

    // Reading loop (log_loader.cpp).
    int LoadLog(const std::string& fileName, int fileIndex, int startCount, const std::string& searchText);

    // Display orders, filters and the comment tree (display_orders.cpp, comment_tree.cpp).
    void SortArticles(int order, int count);
    void BuildCommentTree(int count);
    void HideNotices(int count, bool show);
    void SelectById(int count, bool on, const char* id);
    // `count` cut to the article table: never beyond 20000 or the first empty slot.
    int SortableCount(int count) const;

    // Rewriting, searching and resuming (store_operations.cpp, resume_file.cpp).
    int MarkDuplicates(int order, int count);
    void NarrowBySearch(int position, const char* pattern, const std::string& fileName);
    int GroupForLogCut(int count, const char* forumPattern, const char* codePrefix, int blockSize, int group, int mode);
    // The forum entries a log-cut key selects, in table order (at most 20, into
    // `selected`); their count.
    int LogCutForums(const char* key, const char* codePrefix, int* selected) const;
    std::string CommandEcho(int kind, int position);
    int SaveResume(const std::string& fileName);
    int ReadResumeHeader(const std::string& fileName);
    int LoadResume(const std::string& fileName);

    // Frees the record at `position` and empties its slot (the leftover record of a load).
    void FreeSlot(int position);

private:
    // The forum table's lookup index: open addressing by a hash of code and name, more
    // than twice as many slots as entries. Each slot holds a table index or -1; for a
    // code and name held by several entries it holds the first.
    static constexpr std::size_t kForumLookupSlots = 512;
    int LookUpForum(const char* code, const char* name) const;
    int AddForum(const char* code, const char* name, int32_t number);
    void IndexForum(int index);
    void IndexForumTable();

    ArticlePool pool_;
    std::array<Article*, kMaxArticles + 2> articles_{};
    std::array<Article*, 2> scratch_{};
    std::array<ForumEntry*, kMaxForums + 1> forums_{};
    // The index RegisterForum found last. Entries are only appended after it, so while
    // it names the same code and name it is still the first entry that does; a new
    // table (a resume file's) forgets it, and the first registration into such a table
    // indexes it anew.
    int lastForum_ = -1;
    std::array<int16_t, kForumLookupSlots> forumLookup_{};
    std::array<int32_t, kMaxGroups> groups_{};
    int32_t count_ = 0;
    int32_t overflow_ = 0;
    int32_t matchLineCounter_ = 0;
    std::array<ConferenceEntry, kConferenceCount> conferences_{};
    ParserContext context_;

    static int forumColumnWidth_;
};

}  // namespace miruka
