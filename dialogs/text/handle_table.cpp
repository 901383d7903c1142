/*
 * Applies each registration or deletion to the table and to both boxes at the same position, so
 * that an index means the same entry in all three. BoxesOf() creates the boxes from the table;
 * RegisterHandle() and DeleteHandle() then expect them to be still in step with it. After a
 * registration the boxes hold the full typed texts, the table the cut ones.
 */
#include "dialogs/text/handle_table.h"

#include <strings.h>

#include <cstring>

#include "store/text_utils.h"

namespace miruka {

namespace {

void Fill(HandleEntry& e, const std::string& id, const std::string& handle, int32_t color)
{
    std::memset(&e, 0, sizeof e);
    // The cuts to 8 and 16 bytes leave room for the NUL in the fields of 9 and 18, which strcpy
    // relies on.
    std::strcpy(e.id, CutWhole(id, 8).c_str());
    std::strcpy(e.handle, CutWhole(handle, 16).c_str());
    e.color = color;
}

}  // namespace

HandleBoxes BoxesOf(const HandleTable& table)
{
    HandleBoxes boxes;
    for (int i = 0; i < table.handleCount && i < kMaxHandles; ++i) {
        const HandleEntry& e = table.handles[static_cast<size_t>(i)];
        // strnlen stops at the end of the field if an entry has no NUL.
        boxes.ids.emplace_back(e.id, strnlen(e.id, sizeof e.id));
        boxes.handles.emplace_back(e.handle, strnlen(e.handle, sizeof e.handle));
    }
    return boxes;
}

RegisterResult RegisterHandle(HandleTable& table, HandleBoxes& boxes, const std::string& id, const std::string& handle,
                              int32_t color)
{
    if (table.handleCount >= kMaxHandles) return RegisterResult::TableFull;
    if (!id.empty() && static_cast<unsigned char>(id[0]) >= 0x80) return RegisterResult::NotAlphanumeric;
    if (id.empty()) return RegisterResult::NoId;
    if (handle.empty()) return RegisterResult::NoHandle;

    // The search compares with the box text, not with the cut ID in the table.
    for (size_t p = 0; p < boxes.ids.size() && p < static_cast<size_t>(table.handleCount); ++p) {
        if (strcasecmp(boxes.ids[p].c_str(), id.c_str()) != 0) continue;
        boxes.ids[p] = id;
        boxes.handles[p] = handle;
        Fill(table.handles[p], id, handle, color);
        return RegisterResult::Replaced;
    }
    boxes.ids.insert(boxes.ids.begin(), id);
    boxes.handles.insert(boxes.handles.begin(), handle);
    // Runs from the back so that no entry is overwritten before it has been copied.
    for (int i = table.handleCount; i > 0; --i) table.handles[static_cast<size_t>(i)] = table.handles[static_cast<size_t>(i - 1)];
    Fill(table.handles[0], id, handle, color);
    ++table.handleCount;
    // When the count has just reached 200, this is index 200, the spare entry.
    table.handles[static_cast<size_t>(table.handleCount)].handle[0] = '\0';
    return RegisterResult::Registered;
}

void DeleteHandle(HandleTable& table, HandleBoxes& boxes, int p)
{
    if (p < 0 || p >= table.handleCount) return;
    if (static_cast<size_t>(p) < boxes.ids.size()) boxes.ids.erase(boxes.ids.begin() + p);
    if (static_cast<size_t>(p) < boxes.handles.size()) boxes.handles.erase(boxes.handles.begin() + p);
    for (int i = p; i + 1 < table.handleCount; ++i) table.handles[static_cast<size_t>(i)] = table.handles[static_cast<size_t>(i + 1)];
    std::memset(&table.handles[static_cast<size_t>(table.handleCount - 1)], 0, sizeof(HandleEntry));
    // The zeroed colour would count as a real colour value, so the freed entry gets the mark for
    // none.
    table.handles[static_cast<size_t>(table.handleCount - 1)].color = kNoHandleColor;
    --table.handleCount;
}

}  // namespace miruka
