/*
 * Reads an accelerator table from resource text and finds the command for a key press. Load
 * fetches keys.rc, and Parse turns its tokens into entries, translating key names and characters
 * into Qt key codes. CommandFor brings a press into the same form and compares it with those
 * entries, so Load must have succeeded first. Letter entries are marked to ignore the Shift key,
 * while other keys need their exact modifiers.
 */
#include "platform/keys.h"

#include <QKeyEvent>

#include <cctype>
#include <map>

#include "platform/resources.h"

namespace miruka::platform {

namespace {

int VirtualKey(const std::string& name)
{
    static const std::map<std::string, int> kKeys = {
        {"VK_DELETE", Qt::Key_Delete}, {"VK_SPACE", Qt::Key_Space},   {"VK_RETURN", Qt::Key_Return},
        {"VK_BACK", Qt::Key_Backspace}, {"VK_HOME", Qt::Key_Home},    {"VK_END", Qt::Key_End},
        {"VK_LEFT", Qt::Key_Left},     {"VK_RIGHT", Qt::Key_Right},   {"VK_UP", Qt::Key_Up},
        {"VK_DOWN", Qt::Key_Down},     {"VK_PRIOR", Qt::Key_PageUp},  {"VK_NEXT", Qt::Key_PageDown},
        {"VK_F1", Qt::Key_F1},         {"VK_ESCAPE", Qt::Key_Escape}, {"VK_TAB", Qt::Key_Tab},
        {"VK_INSERT", Qt::Key_Insert},
    };
    // An unknown name gives 0, which makes Parse reject the table.
    auto it = kKeys.find(name);
    return it == kKeys.end() ? 0 : it->second;
}

int CharKey(unsigned char c)
{
    // Qt has one code per letter, so 'c' and 'C' both give Key_C.
    if (std::isalpha(c))
        return Qt::Key_A + (std::toupper(c) - 'A');
    if (std::isdigit(c))
        return Qt::Key_0 + (c - '0');
    return 0;
}

}  // namespace

bool KeyTable::Parse(const std::string& utf8, int tableId, std::vector<Entry>& entries)
{
    using K = ResourceToken::Kind;
    std::vector<ResourceToken> t;
    if (!TokenizeResource(utf8, t))
        return false;
    size_t i = 0;
    // Slides along until the number, ACCELERATORS and BEGIN stand together; the bound keeps i + 2
    // inside the tokens.
    while (i + 2 < t.size() && !(t[i].kind == K::Number && t[i].number == tableId && t[i + 1].kind == K::Word &&
                                 t[i + 1].text == "ACCELERATORS" && t[i + 2].text == "BEGIN"))
        ++i;
    if (i + 2 >= t.size())
        return false;
    // Cleared only once the table is found. A later error returns false with the entries read so
    // far still in place, so callers must go by the result.
    entries.clear();
    for (i += 3; i < t.size(); ) {
        if (t[i].kind == K::Word && t[i].text == "END")
            return true;
        // key , command { , flag }
        if (i + 2 >= t.size() || t[i + 1].kind != K::Comma || t[i + 2].kind != K::Number)
            return false;
        Entry e{0, 0, false, static_cast<int>(t[i + 2].number)};
        const ResourceToken& key = t[i];
        std::vector<std::string> flags;
        // Each flag is a comma and a word, two tokens. The loop stops at the first token that is
        // not a comma, where the next entry or END begins.
        for (i += 3; i + 1 < t.size() && t[i].kind == K::Comma && t[i + 1].kind == K::Word; i += 2)
            flags.push_back(t[i + 1].text);
        if (key.kind == K::Text && key.text.size() == 2 && key.text[0] == '^') {
            // The control character: Ctrl with the letter in either case.
            e.key = CharKey(static_cast<unsigned char>(key.text[1]));
            e.modifiers = Qt::ControlModifier;
            e.anyShift = std::isalpha(static_cast<unsigned char>(key.text[1])) != 0;
        } else if (key.kind == K::Text && key.text.size() == 1) {
            e.key = CharKey(static_cast<unsigned char>(key.text[0]));
            e.anyShift = std::isalpha(static_cast<unsigned char>(key.text[0])) != 0;
        } else if (key.kind == K::Word) {
            e.key = VirtualKey(key.text);
        }
        if (e.key == 0)
            return false;
        // Other flag words, such as VIRTKEY, are accepted and have no effect.
        for (const std::string& f : flags) {
            if (f == "SHIFT") e.modifiers |= Qt::ShiftModifier;
            if (f == "CONTROL") e.modifiers |= Qt::ControlModifier;
            if (f == "ALT") e.modifiers |= Qt::AltModifier;
        }
        entries.push_back(e);
    }
    // The tokens ran out before END.
    return false;
}

bool KeyTable::Load(int tableId)
{
    std::string text;
    return ReadResource("keys.rc", text) && Parse(text, tableId, entries_);
}

int KeyTable::CommandFor(int key, unsigned modifiers) const
{
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    // Qt reports Shift+Tab as Key_Backtab, while the table can only name it as VK_TAB with SHIFT.
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab, modifiers |= Qt::ShiftModifier;
    // Other bits, such as the keypad flag, would defeat the exact comparison below.
    modifiers &= (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const Entry& e : entries_)
        if (e.key == key && !e.anyShift && e.modifiers == modifiers)
            return e.command;
    // The entry for "^C" holds Control; Ctrl+Shift+C with its Shift bit removed is Control too, so
    // it matches.
    for (const Entry& e : entries_)
        if (e.key == key && e.anyShift && (modifiers & ~Qt::ShiftModifier) == e.modifiers)
            return e.command;
    return 0;
}

int KeyTable::CommandFor(const QKeyEvent& event) const
{
    return CommandFor(event.key(), static_cast<unsigned>(event.modifiers()));
}

}  // namespace miruka::platform
