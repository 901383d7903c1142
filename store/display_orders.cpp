#include "store/display_orders.h"

#include <cstring>
#include <utility>

#include "store/article_base.h"

namespace miruka {

namespace {

// -1, 0 or 1 as x is below, equal to or above y.
template <typename T>
inline int Sign(T x, T y) { return (x > y) - (x < y); }

// Texts compare as unsigned bytes up to their NUL, never beyond `width` bytes (a field
// read from a resume file need not hold its NUL).
inline int Text(const char* x, const char* y, size_t width)
{
    const int r = std::strncmp(x, y, width);
    return (r > 0) - (r < 0);
}

template <size_t N>
inline int Field(const char (&x)[N], const char (&y)[N]) { return Text(x, y, N); }

inline int Date(const Article& a, const Article& b) { return Text(a.date, b.date, 8); }
inline int Time(const Article& a, const Article& b) { return Text(a.time, b.time, 5); }
inline int Number(const Article& a, const Article& b) { return Field(a.number, b.number); }
inline int Forum(const Article& a, const Article& b) { return Sign(a.forumIndex, b.forumIndex); }
inline int Serial(const Article& a, const Article& b) { return Sign(a.serial, b.serial); }

// The first 8 bytes of the titles, each ending at its first '>'.
int HeaderTitle(const Article& a, const Article& b)
{
    for (size_t k = 0; k < 8; ++k) {
        unsigned char x = static_cast<unsigned char>(a.title[k]);
        unsigned char y = static_cast<unsigned char>(b.title[k]);
        if (x == '>') x = 0;
        if (y == '>') y = 0;
        if (x != y) return x > y ? 1 : -1;
        if (x == 0) return 0;
    }
    return 0;
}

int TreePath(const Article& a, const Article& b)
{
    for (int k = 0; k < 20; ++k)
        if (int r = Sign(a.ancestors[k], b.ancestors[k])) return r;
    return 0;
}

// The keys of one order, first difference wins: >0 when a comes after b.
template <int Order>
int Keys(const Article& a, const Article& b)
{
    int r = 0;
    switch (Order) {
    case kOrderFile:
        return Serial(a, b);
    case kOrderReverse:
        return Serial(b, a);
    case kOrderForum:
        if ((r = Forum(a, b)) || (r = Date(a, b)) || (r = Time(a, b)) || (r = Number(a, b)) ||
            (r = Sign(static_cast<uint32_t>(a.lineCount), static_cast<uint32_t>(b.lineCount))))
            return r;
        return Sign(b.fileIndex, a.fileIndex);
    case kOrderHeader:
        if ((r = Forum(a, b)) || (r = HeaderTitle(a, b)) || (r = Date(a, b)) || (r = Time(a, b)))
            return r;
        return Number(a, b);
    case kOrderId:
        if ((r = Text(a.id, b.id, 8)) || (r = Number(a, b))) return r;
        return Date(a, b);
    case kOrderTime:
        if ((r = Date(a, b)) || (r = Time(a, b)) || (r = Forum(a, b))) return r;
        return Number(a, b);
    case kOrderTree:
        if ((r = Forum(a, b)) || (r = TreePath(a, b)) ||
            (r = Sign(static_cast<uint32_t>(a.depth), static_cast<uint32_t>(b.depth))))
            return r;
        return Number(a, b);
    case kOrderMarks:
        if ((r = Sign(static_cast<uint32_t>(a.markNo), static_cast<uint32_t>(b.markNo)))) return r;
        return Serial(a, b);
    case kOrderTreeBuild:
        if ((r = Forum(a, b)) || (r = Date(a, b)) || (r = Time(a, b)) ||
            (r = Field(a.parentNumber, b.parentNumber)) || (r = Number(a, b)))
            return r;
        return Serial(a, b);
    case kOrderResumeMerge:
        if ((r = Date(a, b)) || (r = Time(a, b)) || (r = Number(a, b)) || (r = Field(a.id, b.id)))
            return r;
        return Field(a.title, b.title);
    default:
        return 0;
    }
}

template <int Order>
inline int After(const Article& a, const Article& b)
{
    if (b.state < a.state) return 1;
    if (a.state < b.state) return 0;
    if (a.state >= 7) return 1;
    return Keys<Order>(a, b) >= 0 ? 1 : 0;   // equal keys answer 1 as well
}

// Whether no article comes after the one that follows it. "Comes before" (After
// answering 0) orders by state, then, below state 7, by keys that compare field by
// field: it passes from each article to the next down the whole table, so the sort
// below would compare no pair that asks for a swap and leaves the table as it is.
template <int Order>
bool InOrder(Article* const* p, int count)
{
    for (int i = 0; i + 1 < count; ++i)
        if (After<Order>(*p[i], *p[i + 1])) return false;
    return true;
}

// Shell sort with gaps (n-1)/2, halved down to 1; each pass walks every i and sinks
// p[i + gap] down its chain while the comparison asks for a swap. Where equal articles
// end depends on exactly these steps, so they must stay as they are.
template <int Order>
void ShellSort(Article** p, int count)
{
    if (count < 2 || InOrder<Order>(p, count)) return;
    if (count == 2) {
        if (After<Order>(*p[0], *p[1])) std::swap(p[0], p[1]);
        return;
    }
    for (int gap = (count - 1) / 2; gap > 0; gap /= 2) {
        for (int i = 0; i + gap <= count - 1; ++i) {
            for (int j = i;; j -= gap) {
                if (!After<Order>(*p[j], *p[j + gap])) break;
                std::swap(p[j], p[j + gap]);
                if (j < gap) break;
            }
        }
    }
}

}  // namespace

int CompareArticles(const Article& a, const Article& b, int order)
{
    switch (order) {
    case kOrderFile: return After<kOrderFile>(a, b);
    case kOrderReverse: return After<kOrderReverse>(a, b);
    case kOrderForum: return After<kOrderForum>(a, b);
    case kOrderHeader: return After<kOrderHeader>(a, b);
    case kOrderId: return After<kOrderId>(a, b);
    case kOrderTime: return After<kOrderTime>(a, b);
    case kOrderTree: return After<kOrderTree>(a, b);
    case kOrderMarks: return After<kOrderMarks>(a, b);
    case kOrderTreeBuild: return After<kOrderTreeBuild>(a, b);
    case kOrderResumeMerge: return After<kOrderResumeMerge>(a, b);
    default: return After<-1>(a, b);
    }
}

int ArticleBase::SortableCount(int count) const
{
    if (count > kMaxArticles) count = kMaxArticles;
    for (int i = 0; i < count; ++i)
        if (articles_[i] == nullptr) return i;
    return count < 0 ? 0 : count;
}

void ArticleBase::SortArticles(int order, int count)
{
    count = SortableCount(count);
    Article** p = &Slot(0);
    switch (order) {
    case kOrderFile: ShellSort<kOrderFile>(p, count); break;
    case kOrderReverse: ShellSort<kOrderReverse>(p, count); break;
    case kOrderForum: ShellSort<kOrderForum>(p, count); break;
    case kOrderHeader: ShellSort<kOrderHeader>(p, count); break;
    case kOrderId: ShellSort<kOrderId>(p, count); break;
    case kOrderTime: ShellSort<kOrderTime>(p, count); break;
    case kOrderTree: ShellSort<kOrderTree>(p, count); break;
    case kOrderMarks: ShellSort<kOrderMarks>(p, count); break;
    case kOrderTreeBuild: ShellSort<kOrderTreeBuild>(p, count); break;
    case kOrderResumeMerge: ShellSort<kOrderResumeMerge>(p, count); break;
    default: ShellSort<-1>(p, count); break;
    }
}

}  // namespace miruka
