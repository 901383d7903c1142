#pragma once
// The article window table of the title window: 20 slots, each the open window, whether
// it is the replaceable one, and the store position and serial of the article it shows,
// with its title line as the title list shows it. At most 19 windows are open at once.
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace miruka {

class ArticleBase;

constexpr int kArticleSlots = 20;
constexpr int kMaxArticleWindows = 19;

// One slot of the article window table.
struct ArticleSlot {
    QPointer<QWidget> window;
    bool replaceable = false;
    int position = 0;
    uint32_t serial = 0;
    std::string titleLine;
};

class ArticleWindowTable {
public:
    using Slots = std::array<ArticleSlot, kArticleSlots>;

    int OpenCount() const { return openCount_; }
    bool Full() const { return openCount_ >= kMaxArticleWindows; }
    const ArticleSlot& operator[](int slot) const { return slots_[static_cast<size_t>(slot)]; }
    Slots::const_iterator begin() const { return slots_.begin(); }
    Slots::const_iterator end() const { return slots_.end(); }

    // The first slot without a window, or -1.
    int FreeSlot() const;
    // The slot of the replaceable window, or -1.
    int ReplaceableSlot() const;
    // Takes `window` into the free slot `slot`.
    void Put(int slot, QWidget* window, bool replaceable, int position, uint32_t serial, std::string titleLine);
    // Frees the slot and hands out its window (null when the slot held none).
    QWidget* Release(int slot);
    // Frees every slot, closing its window.
    void CloseAll();
    // Deletes every window at once (the title window going away).
    void DeleteAll();

    // Every open window and its slot take the new store position of the article the
    // window shows, found by its serial after a re-sort.
    void FollowResort(const ArticleBase& store);
    // Every slot takes its window's position and the title line of its article now
    // (`titleLineAt` gives it, false for a position beyond the store); the title bars repaint.
    void RefreshTitleBars(const std::function<bool(int position, std::string& titleLine)>& titleLineAt);

private:
    Slots slots_;
    int openCount_ = 0;
};

}  // namespace miruka
