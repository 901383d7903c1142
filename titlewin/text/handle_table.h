#pragma once
// The rules of the handle registration window on the title window's handle table and
// the two boxes of the window (the ID and handle texts as typed, at the table's
// positions). The window only shows what these functions leave in the boxes.
#include <array>
#include <string>
#include <vector>

#include "titlewin/settings.h"
#include "titlewin/text/title_list_rules.h"

namespace miruka {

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
HandleBoxes BoxesOf(const Settings& s);

// Register: a new ID goes on top of the table, a known one (same ID ignoring case in
// box 781) is replaced at its place. The ID is kept to 8 bytes and the handle to 16,
// cut before a double-byte character that would not fit whole. A refusal changes nothing.
RegisterResult RegisterHandle(Settings& s, HandleBoxes& boxes, const std::string& id, const std::string& handle,
                              int32_t color);

// Delete position p of the table and the boxes; the entries behind it move up.
void DeleteHandle(Settings& s, HandleBoxes& boxes, int p);

// The table's entries 0 to count - 1 as the articles take them.
std::vector<HandleName> HandleNamesOf(const Settings& s);

// `text` kept to at most `bytes` bytes without splitting a double-byte character.
std::string CutWhole(const std::string& text, int bytes);

}  // namespace miruka
