#pragma once
// Keyboard tables (accelerator tables) from resources/keys.rc, e.g. table 99 shared
// by the title window and the article windows. An entry is written as the resource
// compiler does:
//   "O", 101                 a letter key, either case, without Ctrl or Alt
//   "^O", 151                Ctrl+O, the letter in either case (never Tab, Backspace or Enter)
//   VK_SPACE, 132, VIRTKEY, ALT     a key by name with exact modifiers
#include <string>
#include <vector>

class QKeyEvent;

namespace miruka::platform {

class KeyTable {
public:
    struct Entry {
        int key;                // Qt::Key
        unsigned modifiers;     // Qt::KeyboardModifiers of Shift, Ctrl, Alt
        bool anyShift;          // letters, also with Ctrl: Shift does not matter
        int command;
    };

    bool Load(int tableId);     // false when the table is not in the resources
    static bool Parse(const std::string& utf8, int tableId, std::vector<Entry>& entries);

    // The command of a key press, or 0.
    int CommandFor(int key, unsigned modifiers) const;
    int CommandFor(const QKeyEvent& event) const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace miruka::platform
