#pragma once
// The handle table (kept with the settings, shown in the title list) and the rules of
// the handle registration window on it and on the two boxes of the window (the ID and
// handle texts as typed, at the table's positions). The window only shows what these
// functions leave in the boxes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace miruka {

constexpr int kMaxHandles = 200;
constexpr int32_t kNoHandleColor = 9999;

// One entry of the handle table: ID (at most 8 bytes), handle name (at most 16 bytes
// in a field of 18) and a colour, or kNoHandleColor for the default title colour.
struct HandleEntry {
    char id[9];
    char handle[18];
    int32_t color;
};

struct HandleTable {
    std::array<HandleEntry, kMaxHandles + 1> handles{};  // one spare entry behind the table
    int handleCount = 0;
};

struct HandleBoxes {
    std::vector<std::string> ids;       // box 781
    std::vector<std::string> handles;   // box 782
};

enum class RegisterResult {
    Registered,
    Replaced,
    TableFull,        // "最大登録数２００個を超えています。"
    NotAlphanumeric,  // the ID starts with a byte of 0x80 or above
    NoId,
    NoHandle,
};

// The boxes as the window fills them at its set-up: entries 0 to count - 1.
HandleBoxes BoxesOf(const HandleTable& table);

// Register: a new ID goes on top of the table, a known one (same ID ignoring case in
// box 781) is replaced at its place. The ID is kept to 8 bytes and the handle to 16,
// cut before a double-byte character that would not fit whole. A refusal changes nothing.
RegisterResult RegisterHandle(HandleTable& table, HandleBoxes& boxes, const std::string& id, const std::string& handle,
                              int32_t color);

// Delete position p of the table and the boxes; the entries behind it move up.
void DeleteHandle(HandleTable& table, HandleBoxes& boxes, int p);

}  // namespace miruka
