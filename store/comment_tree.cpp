// The comment tree: every article's path of ancestors in the tree-building order.
//
// An article's parent is the last article before it in that order with the same forum
// whose number equals its parent number. Instead of scanning all earlier articles for
// each one, the builder keeps a hash table from (forum, number) to the last position
// seen so far, which gives the same parent in one look-up.
#include <cstring>
#include <vector>

#include "store/article_base.h"
#include "store/display_orders.h"

namespace miruka {

namespace {

constexpr int kTreePath = 20;

// A (forum, number) key: the number's bytes up to its NUL, zero-filled to the width
// of the field, so that equal keys are equal texts.
struct TreeKey {
    int32_t forum;
    char number[10];

    bool operator==(const TreeKey& o) const
    {
        return forum == o.forum && std::memcmp(number, o.number, sizeof number) == 0;
    }
};

TreeKey MakeKey(int32_t forum, const char (&text)[10])
{
    TreeKey k{forum, {}};
    for (size_t i = 0; i < sizeof k.number && text[i] != '\0'; ++i) k.number[i] = text[i];
    return k;
}

uint32_t Hash(const TreeKey& k)
{
    uint32_t h = 2166136261u;
    auto mix = [&h](unsigned char b) { h = (h ^ b) * 16777619u; };
    for (int s = 0; s < 32; s += 8) mix(static_cast<unsigned char>(static_cast<uint32_t>(k.forum) >> s));
    for (char c : k.number) mix(static_cast<unsigned char>(c));
    return h;
}

// Open addressing, linear probing; an entry keeps the last position stored for its key.
class LastPositionIndex {
public:
    explicit LastPositionIndex(int count)
    {
        size_t size = 16;
        while (size < static_cast<size_t>(count) * 2) size *= 2;
        entries_.assign(size, Entry{{0, {}}, -1});
        mask_ = size - 1;
    }

    int Find(const TreeKey& key) const
    {
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            const Entry& e = entries_[i];
            if (e.position < 0) return -1;
            if (e.key == key) return e.position;
        }
    }

    void Store(const TreeKey& key, int position)
    {
        for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
            Entry& e = entries_[i];
            if (e.position < 0 || e.key == key) {
                e.key = key;
                e.position = position;
                return;
            }
        }
    }

private:
    struct Entry {
        TreeKey key;
        int position;
    };
    std::vector<Entry> entries_;
    size_t mask_ = 0;
};

}  // namespace

void ArticleBase::BuildCommentTree(int count)
{
    count = SortableCount(count);
    SortArticles(kOrderTreeBuild, count);
    LastPositionIndex last(count);
    for (int c = 0; c < count; ++c) {
        Article& a = *At(c);
        for (int& x : a.ancestors) x = -1;
        a.ancestors[0] = c;
        a.depth = 0;
        if (a.parentNumber[0] != '\0') {
            const int j = last.Find(MakeKey(a.forumIndex, a.parentNumber));
            if (j >= 0) {
                const Article& parent = *At(j);
                std::memcpy(a.ancestors, parent.ancestors, sizeof a.ancestors);
                a.depth = parent.depth + 1;
                if (a.depth < kTreePath) a.ancestors[a.depth] = c;   // deeper: the parent's path
            }
        }
        last.Store(MakeKey(a.forumIndex, a.number), c);
    }
}

}  // namespace miruka
