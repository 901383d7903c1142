/*
 * Keeps the open article windows in a fixed array of slots, each with the article it shows and its
 * title line. A caller looks for a slot, fills it with Put() and takes the window out again with
 * Release(); both keep openCount_ in step. After the store is sorted anew, positions are found
 * again through the serial, and title lines can then be rebuilt from them.
 */
#include "titlewin/article_window_table.h"

#include <utility>

#include "artwin/child_window.h"
#include "store/article_base.h"

namespace miruka {

int ArticleWindowTable::FreeSlot() const
{
    for (int slot = 0; slot < kArticleSlots; ++slot)
        if (!slots_[static_cast<size_t>(slot)].window) return slot;
    return -1;
}

int ArticleWindowTable::ReplaceableSlot() const
{
    for (int slot = 0; slot < kArticleSlots; ++slot) {
        const ArticleSlot& s = slots_[static_cast<size_t>(slot)];
        if (s.window && s.replaceable) return slot;
    }
    return -1;
}

// The slot must be in range and free: the index is not checked, and the count grows even if a
// window was there.
void ArticleWindowTable::Put(int slot, QWidget* window, bool replaceable, int position, uint32_t serial,
                             std::string titleLine)
{
    ArticleSlot& s = slots_[static_cast<size_t>(slot)];
    s.window = window;
    s.replaceable = replaceable;
    s.position = position;
    s.serial = serial;
    s.titleLine = std::move(titleLine);
    ++openCount_;
}

// Hands the window back without closing it. An empty or out-of-range slot gives null and leaves
// the count alone.
QWidget* ArticleWindowTable::Release(int slot)
{
    if (slot < 0 || slot >= kArticleSlots || !slots_[static_cast<size_t>(slot)].window)
        return nullptr;
    ArticleSlot& s = slots_[static_cast<size_t>(slot)];
    QWidget* window = s.window;
    s = ArticleSlot{};
    --openCount_;
    return window;
}

void ArticleWindowTable::CloseAll()
{
    for (ArticleSlot& s : slots_) {
        if (QWidget* w = s.window) {
            // Emptied before close(), so code run by the closing window finds its slot already
            // free and cannot release it a second time.
            s = ArticleSlot{};
            w->close();
        }
    }
    openCount_ = 0;
}

void ArticleWindowTable::DeleteAll()
{
    for (ArticleSlot& s : slots_) delete s.window.data();
}

void ArticleWindowTable::FollowResort(const ArticleBase& store)
{
    for (ArticleSlot& slot : slots_) {
        if (!slot.window) continue;
        // An article window that moved on shows another article than it was opened on.
        if (auto* w = qobject_cast<TChildWindow*>(slot.window.data())) {
            // The serial is taken from the window before the lookup; the stored one may belong to
            // an article shown earlier.
            slot.serial = w->Serial();
            slot.position = store.FindBySerial(slot.serial);
            w->FollowResort(slot.position);
        } else {
            slot.position = store.FindBySerial(slot.serial);
        }
    }
}

void ArticleWindowTable::RefreshTitleBars(const std::function<bool(int position, std::string& titleLine)>& titleLineAt)
{
    for (ArticleSlot& slot : slots_) {
        if (!slot.window) continue;
        auto* w = qobject_cast<TChildWindow*>(slot.window.data());
        if (w != nullptr) slot.position = w->Position();
        // If no line can be made for the position, the old title stays.
        if (!titleLineAt(slot.position, slot.titleLine)) continue;
        if (w != nullptr) w->RefreshTitleBar();
        else slot.window->update();
    }
}

}  // namespace miruka
