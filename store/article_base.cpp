/*
 * Keeps the forum table with its hash index, and answers questions about the loaded articles:
 * position, marks and disk space. RegisterForum tries the entry found last, then the index, and
 * appends only when both miss. Forum entries stay packed from slot 0 up to the first null, which
 * is how ForumCount finds the end.
 */
#include "store/article_base.h"

#include <cstring>
#include <new>

#include "store/file_facts.h"

namespace miruka {

int ArticleBase::forumColumnWidth_ = 0;

namespace {

bool SameForum(const ForumEntry& f, const char* code, const char* name)
{
    return f.code[0] == code[0] && std::strcmp(f.code, code) == 0 && std::strcmp(f.name, name) == 0;
}

// FNV-1a over the code, a separating byte and the name.
std::uint32_t ForumKeyHash(const char* code, const char* name)
{
    std::uint32_t h = 2166136261u;
    auto mix = [&h](unsigned char c) { h = (h ^ c) * 16777619u; };
    for (const char* s = code; *s != '\0'; ++s) mix(static_cast<unsigned char>(*s));
    // The zero byte keeps the pair AB, C apart from A, BC, which would otherwise feed in the same
    // bytes.
    mix(0);
    for (const char* s = name; *s != '\0'; ++s) mix(static_cast<unsigned char>(*s));
    return h;
}

void CopyCut(char* dest, const char* src, size_t maxBytes)
{
    // dest needs maxBytes + 1 bytes, the last for the NUL.
    size_t n = std::strlen(src);
    if (n > maxBytes) n = maxBytes;
    std::memcpy(dest, src, n);
    dest[n] = '\0';
}

}  // namespace

void InitArticle(Article& a, int32_t kind, uint32_t serial, int32_t offset, int32_t fileIndex)
{
    int32_t ancestors[20];
    std::memcpy(ancestors, a.ancestors, sizeof ancestors);   // untouched until the tree is built
    std::memset(&a, 0, sizeof a);
    std::memcpy(a.ancestors, ancestors, sizeof ancestors);
    a.kind = kind;
    a.state = kStateBuilding;
    a.serial = serial;
    a.offset = offset;
    a.fileIndex = fileIndex;
    std::strcpy(a.number, "       1");   // seven blanks and a 1
    a.color = kDefaultColor;
    a.hitLine = kNoHit;
    a.prevHitLine = kNoHit;
}

ArticleBase::ArticleBase()
{
    forumColumnWidth_ = 0;
    RegisterForum("MAIL", "メール", 0);
    RegisterForum("MAIL", "電子メール", 0);
    RegisterForum("MAIL", "Ｍａｉｌ", 0);
    RegisterForum("MAIL", "INETMAIL", 0);
    scratch_[0] = new Article{};
    scratch_[1] = new Article{};
}

ArticleBase::~ArticleBase()
{
    // Articles come from pool_, so only what was made with new is deleted here.
    for (ForumEntry*& f : forums_) {
        delete f;
        f = nullptr;
    }
    delete scratch_[0];
    delete scratch_[1];
}

int ArticleBase::RegisterForum(const char* code, const char* name, int32_t number)
{
    // At the start the lookup slots are all zero, which would read as entry 0, not as free;
    // building the index first sets them to -1.
    if (lastForum_ < 0) {
        IndexForumTable();
    } else {
        const ForumEntry* last = forums_[lastForum_];
        if (last != nullptr && SameForum(*last, code, name)) return lastForum_;
    }
    int index = LookUpForum(code, name);
    if (index < 0) index = AddForum(code, name, number);
    if (forums_[index] != nullptr) lastForum_ = index;
    return index;
}

int ArticleBase::AddForum(const char* code, const char* name, int32_t number)
{
    const int i = ForumCount();
    // A full table, or no memory, gives entry 0, so further forums share the first one.
    if (i >= kMaxForums) return 0;
    ForumEntry* f = new (std::nothrow) ForumEntry{};
    if (f == nullptr) return 0;
    forums_[i] = f;
    // The array has one slot more than kMaxForums, so entry 199 still gets a null after it.
    forums_[i + 1] = nullptr;
    CopyCut(f->code, code, sizeof f->code - 1);
    CopyCut(f->name, name, sizeof f->name - 1);
    f->number = number;
    int width = static_cast<int>(std::strlen(f->name));
    if (width > forumColumnWidth_) forumColumnWidth_ = width;
    IndexForum(i);
    return i;
}

int ArticleBase::LookUpForum(const char* code, const char* name) const
{
    // Probes from the hashed slot, wrapping from 511 to 0. At most 200 entries in 512 slots leave
    // free ones, so the loop ends.
    for (std::size_t slot = ForumKeyHash(code, name) % kForumLookupSlots; forumLookup_[slot] >= 0;
         slot = (slot + 1) % kForumLookupSlots) {
        const int i = forumLookup_[slot];
        if (SameForum(*forums_[i], code, name)) return i;
    }
    return -1;
}

void ArticleBase::IndexForum(int index)
{
    const ForumEntry& f = *forums_[index];
    std::size_t slot = ForumKeyHash(f.code, f.name) % kForumLookupSlots;
    for (; forumLookup_[slot] >= 0; slot = (slot + 1) % kForumLookupSlots)
        if (SameForum(*forums_[forumLookup_[slot]], f.code, f.name)) return;   // the earlier entry stays found
    forumLookup_[slot] = static_cast<int16_t>(index);
}

void ArticleBase::IndexForumTable()
{
    forumLookup_.fill(-1);
    // Ascending order lets the first of equal entries win the slot.
    for (int i = 0; i < kMaxForums && forums_[i] != nullptr; ++i) IndexForum(i);
}

const ForumEntry* ArticleBase::Forum(int index) const
{
    if (index < 0 || index >= kMaxForums) return nullptr;
    return forums_[index];
}

int ArticleBase::ForumCount() const
{
    int n = 0;
    while (n < kMaxForums && forums_[n] != nullptr) ++n;
    return n;
}

int ArticleBase::ForumColumnWidth() { return forumColumnWidth_; }

void ArticleBase::SetForumColumnWidth(int width) { forumColumnWidth_ = width; }

int ArticleBase::FindBySerial(uint32_t serial) const
{
    for (int i = 0; i < count_; ++i)
        if (articles_[i] != nullptr && articles_[i]->serial == serial) return i;
    // The result for no match equals that for a match at position 0.
    return 0;
}

int ArticleBase::CountMarked() const
{
    int n = 0;
    // Unlike FindBySerial, this expects a record in each slot below count_.
    for (int i = 0; i < count_; ++i)
        if (articles_[i]->markNo != 0) ++n;
    return n;
}

int64_t ArticleBase::MarkedBytes(const std::string& fileName, int fileIndex) const
{
    int64_t bytes = 0;
    for (int i = 0; i < count_; ++i) {
        const Article* a = articles_[i];
        if (a->markNo == 0) continue;
        // An empty name counts the marks of all files and ignores fileIndex.
        if (!fileName.empty() && a->fileIndex != fileIndex) continue;
        bytes += a->length;
    }
    return bytes;
}

int ArticleBase::RoomForMarked(const std::string& directory) const
{
    return FreeSpace(directory) > MarkedBytes("", 0) ? 1 : 0;
}

int ArticleBase::RoomForRewrite(const std::string& fileName, int fileIndex) const
{
    // Marked bytes are taken off the size: 1000 with 300 marked needs more than 700 free.
    return FileSize(fileName) - MarkedBytes(fileName, fileIndex) < FreeSpace(fileName) ? 1 : 0;
}

void ArticleBase::FreeSlot(int position)
{
    // count_ stays as it is; clearing the slot keeps the returned record from being reached
    // through it again.
    FreeArticle(articles_[position]);
    articles_[position] = nullptr;
}

}  // namespace miruka
