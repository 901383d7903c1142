/*
 * Keeps the registered handles in two forms that must stay in step: the fixed-size entries of the
 * settings and the box texts as typed. Registering and deleting change both at the same position,
 * while BoxesOf and HandleNamesOf read the entries back into strings. CutWhole sets what fits an
 * entry, so a box may hold a longer text than its entry does.
 */
#include "titlewin/text/handle_table.h"

#include <strings.h>

#include <cstring>

#include "store/text_utils.h"

namespace miruka {

namespace {

void Fill(HandleEntry& e, const std::string& id, const std::string& handle, int32_t color)
{
    std::memset(&e, 0, sizeof e);
    // Each copy writes a terminator behind the cut text, so the fields need room for 9 and 17
    // bytes.
    std::strcpy(e.id, CutWhole(id, 8).c_str());
    std::strcpy(e.handle, CutWhole(handle, 16).c_str());
    e.color = color;
}

}  // namespace

std::string CutWhole(const std::string& text, int bytes)
{
    size_t end = 0;
    while (end < text.size()) {
        // A lead byte at the very end of the text has no partner and counts as one byte. With a
        // limit of 16, 15 single bytes and a double-byte character stop at 15, since 15 + 2 is
        // over.
        const size_t step = IsLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
        if (end + step > static_cast<size_t>(bytes)) break;
        end += step;
    }
    return text.substr(0, end);
}

std::vector<HandleName> HandleNamesOf(const Settings& s)
{
    std::vector<HandleName> names;
    for (int i = 0; i < s.handleCount && i < kMaxHandles; ++i) {
        const HandleEntry& e = s.handles[static_cast<size_t>(i)];
        // strnlen keeps the read inside the field when its bytes have no terminator.
        names.push_back({std::string(e.id, strnlen(e.id, sizeof e.id)),
                         std::string(e.handle, strnlen(e.handle, sizeof e.handle)), e.color});
    }
    return names;
}

HandleBoxes BoxesOf(const Settings& s)
{
    HandleBoxes boxes;
    for (int i = 0; i < s.handleCount && i < kMaxHandles; ++i) {
        const HandleEntry& e = s.handles[static_cast<size_t>(i)];
        boxes.ids.emplace_back(e.id, strnlen(e.id, sizeof e.id));
        boxes.handles.emplace_back(e.handle, strnlen(e.handle, sizeof e.handle));
    }
    return boxes;
}

RegisterResult RegisterHandle(Settings& s, HandleBoxes& boxes, const std::string& id, const std::string& handle,
                              int32_t color)
{
    // The order of these tests decides the reason reported: a full table answers TableFull even
    // for an ID it already holds.
    if (s.handleCount >= kMaxHandles) return RegisterResult::TableFull;
    if (!id.empty() && static_cast<unsigned char>(id[0]) >= 0x80) return RegisterResult::NotAlphanumeric;
    if (id.empty()) return RegisterResult::NoId;
    if (handle.empty()) return RegisterResult::NoHandle;

    for (size_t p = 0; p < boxes.ids.size() && p < static_cast<size_t>(s.handleCount); ++p) {
        if (strcasecmp(boxes.ids[p].c_str(), id.c_str()) != 0) continue;
        boxes.ids[p] = id;
        boxes.handles[p] = handle;
        Fill(s.handles[p], id, handle, color);
        return RegisterResult::Replaced;
    }
    boxes.ids.insert(boxes.ids.begin(), id);
    boxes.handles.insert(boxes.handles.begin(), handle);
    // Runs from the end down, so that an entry is copied before its slot is overwritten.
    for (int i = s.handleCount; i > 0; --i) s.handles[static_cast<size_t>(i)] = s.handles[static_cast<size_t>(i - 1)];
    Fill(s.handles[0], id, handle, color);
    ++s.handleCount;
    s.handles[static_cast<size_t>(s.handleCount)].handle[0] = '\0';
    return RegisterResult::Registered;
}

void DeleteHandle(Settings& s, HandleBoxes& boxes, int p)
{
    if (p < 0 || p >= s.handleCount) return;
    if (static_cast<size_t>(p) < boxes.ids.size()) boxes.ids.erase(boxes.ids.begin() + p);
    if (static_cast<size_t>(p) < boxes.handles.size()) boxes.handles.erase(boxes.handles.begin() + p);
    for (int i = p; i + 1 < s.handleCount; ++i) s.handles[static_cast<size_t>(i)] = s.handles[static_cast<size_t>(i + 1)];
    // After the move the last slot still holds a copy of its entry. It is cleared before the count
    // drops, because the index is taken from the old count.
    std::memset(&s.handles[static_cast<size_t>(s.handleCount - 1)], 0, sizeof(HandleEntry));
    s.handles[static_cast<size_t>(s.handleCount - 1)].color = kNoHandleColor;
    --s.handleCount;
}

}  // namespace miruka
