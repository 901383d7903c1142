/*
 * Moves the settings between a Settings object and three registry keys. Tables pair each value
 * name with a member pointer, and defaulting, reading and saving all walk the same tables, so one
 * new row is enough to have a value defaulted, read and written. Reading fills in every default
 * first and then lays the stored values over them. Saving flushes one key before it opens the next
 * and stops at the first failure. The parsing and sorting helpers keep the packed texts (places,
 * own IDs, handles) in the form both directions expect.
 */
#include "titlewin/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "platform/modal.h"
#include "platform/registry.h"
#include "store/file_facts.h"
#include "store/text_utils.h"

namespace miruka {

namespace {

using platform::RegKey;
using platform::Registry;

const char kFileKey[] = "Software\\TORI\\MIRUKA\\File";
const char kAtrKey[] = "Software\\TORI\\MIRUKA\\Atr";
const char kCharKey[] = "Software\\TORI\\MIRUKA\\Char";
const char kSaveFailedMessage[] = "設定ﾌｧｲﾙ書き込みに失敗";

void Tell(const char* text) { platform::MessageBox(nullptr, text, "", platform::Icon::None, platform::Buttons::Ok); }

// Takes four numbers whatever the format needs: snprintf ignores surplus arguments, so a
// three-number format passes a dummy last one. Four numbers of 11 characters and three commas make
// 47 characters, well inside the buffer.
std::string Format(const char* format, int a, int b, int c, int d)
{
    char buf[129];
    std::snprintf(buf, sizeof buf, format, a, b, c, d);
    return buf;
}

// Two digits below 100 and three from there on: 7 gives HandleID07, 100 gives HandleID100.
// Reading, writing and deleting must all build the name here, or they would miss each other's
// values.
std::string HandleName(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, n < 100 ? "HandleID%02d" : "HandleID%03d", n);
    return name;
}

std::string RecentName(int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "MenuInput%02d", n);
    return name;
}

// Where a value's default comes from.
enum class Default { kText, kInProgramDirectory, kNumber, kHighlight, kHighlightText, kWindow };

// A text value: its name, the size of its destination (NUL included: a longer stored
// text counts as missing) and its default.
struct TextValue {
    const char* name;
    // A member pointer, so one loop can reach this field in whichever Settings object it is given.
    std::string Settings::*field;
    uint32_t size;
    Default from;
    // Appended to the program directory for kInProgramDirectory, otherwise the whole default.
    const char* text;
};

// A 32-bit value (a switch, a number or a COLORREF) and its default.
struct DwordValue {
    const char* name;
    uint32_t Settings::*field;
    Default from;
    // Used with kNumber; the system colour sources ignore it.
    uint32_t number;
};

// The values of each key in the order they are written.
const TextValue kFileTexts[] = {
    {"InputFile", &Settings::inputFile, 256, Default::kInProgramDirectory, "*.*"},
    {"WriteFile", &Settings::writeFile, 82, Default::kInProgramDirectory, "*.*"},
    {"ResEditor", &Settings::resEditor, 82, Default::kInProgramDirectory, "*"},
    {"EditPara", &Settings::editPara, 12, Default::kText, ""},
    {"WebExe", &Settings::webExe, 82, Default::kInProgramDirectory, "*"},
    {"SoftName", &Settings::softName, 256, Default::kInProgramDirectory, "*"},
    {"ResProfile", &Settings::resProfile, 82, Default::kInProgramDirectory, "*.*"},
    {"ResDefFile", &Settings::resDefFile, 82, Default::kInProgramDirectory, "*.*"},
    // Not an absolute path: resume files stay off until one is set.
    {"Resumdir", &Settings::resumDir, 256, Default::kText, "\\"},
    {"ISHdir", &Settings::ishDir, 256, Default::kText, "/"},
    {"LogCutFile", &Settings::logCutFile, 256, Default::kInProgramDirectory, "*.*"},
};

// Written between the "Dif" value and the title font.
const DwordValue kAtrSwitches[] = {
    {"MakeBAKfile", &Settings::makeBakFile, Default::kNumber, 1},   // this spelling is written
    {"LogCutDisp", &Settings::logCutDisp, Default::kNumber, 1},
    {"LogCutOk", &Settings::logCutOk, Default::kNumber, 0},
    {"Xish", &Settings::xish, Default::kNumber, 0},
    {"ToolBar", &Settings::toolBar, Default::kNumber, 1},
    {"DispForum", &Settings::dispForum, Default::kNumber, 1},
    {"DispId", &Settings::dispId, Default::kNumber, 1},
    {"DispYymm", &Settings::dispYymm, Default::kNumber, 1},
    {"DispTime", &Settings::dispTime, Default::kNumber, 1},
    {"NoDispFlagbtn", &Settings::noDispFlagbtn, Default::kNumber, 11},
    {"NoDispFlagbtn2", &Settings::noDispFlagbtn2, Default::kNumber, 8},
    {"ActBarColor", &Settings::actBarColor, Default::kHighlight, 0},
    {"ActTextColor", &Settings::actTextColor, Default::kHighlightText, 0},
    {"PageMarkColor", &Settings::pageMarkColor, Default::kHighlight, 0},
    {"EditorFormALine", &Settings::editorFormALine, Default::kNumber, 1},
    {"EditorUpPosition", &Settings::editorUpPosition, Default::kNumber, 1},
    {"Tab", &Settings::tab, Default::kNumber, 8},
    {"TitleColor", &Settings::titleColor, Default::kNumber, 0},
};

// Written between the title font and the article font.
const DwordValue kAtrColours[] = {
    {"TitleBkColor", &Settings::titleBkColor, Default::kWindow, 0},
    {"ArtBkColor", &Settings::artBkColor, Default::kWindow, 0},
    {"ArtColor", &Settings::artColor, Default::kNumber, 0},
};

const TextValue kCharTexts[] = {
    {"LineTopper", &Settings::lineTopper, 31, Default::kText, ">"},
    {"PageMark", &Settings::pageMark, 4, Default::kText, "￣"},
};

std::string DefaultText(const TextValue& v, const SettingsEnvironment& env)
{
    return v.from == Default::kInProgramDirectory ? env.programDirectory + v.text : std::string(v.text);
}

uint32_t DefaultDword(const DwordValue& v, const SettingsEnvironment& env)
{
    switch (v.from) {
    case Default::kHighlight: return env.highlight;
    case Default::kHighlightText: return env.highlightText;
    case Default::kWindow: return env.window;
    default: return v.number;
    }
}

// The array is taken by reference, so its length is deduced and a new row needs no count. The
// query results are not checked here: the defaults must already be in the fields.
template <size_t N>
void ReadTexts(const RegKey& key, const TextValue (&values)[N], Settings& s)
{
    for (const TextValue& v : values) key.QueryString(v.name, v.size, s.*v.field);
}

template <size_t N>
void ReadDwords(const RegKey& key, const DwordValue (&values)[N], Settings& s)
{
    for (const DwordValue& v : values) key.QueryDword(v.name, s.*v.field);
}

template <size_t N>
void SaveTexts(RegKey& key, const TextValue (&values)[N], const Settings& s)
{
    for (const TextValue& v : values) key.SetString(v.name, s.*v.field);
}

template <size_t N>
void SaveDwords(RegKey& key, const DwordValue (&values)[N], const Settings& s)
{
    for (const DwordValue& v : values) key.SetDword(v.name, s.*v.field);
}

// Starts from the place's present numbers, so a short text changes only its first ones: "10,20"
// sets x and y and keeps width and height.
void ReadPlace(const RegKey& key, const char* name, WindowPlace& place)
{
    std::string text;
    if (!key.QueryString(name, 129, text))
        return;
    int32_t n[4] = {place.x, place.y, place.width, place.height};
    ParsePlace(text, n, 4);
    place = WindowPlace{n[0], n[1], n[2], n[3]};
}

// Bytes into a fixed field, cut before a double-byte character that would not fit.
void CopyCut(char* dest, const std::string& text, int n)
{
    // The cut is made inside the buffer and cannot change the string's size(), so the result is
    // taken through c_str(), up to the NUL.
    std::string cut = text;
    CutAtWidth(cut.data(), n);
    std::strcpy(dest, cut.c_str());
}

// Writes what was set in the key. A file that could not be replaced (a full disk, a
// directory that may not be written) is told once, and the save ends there: the
// registry file keeps what it held before.
bool Written(RegKey& key)
{
    if (key.Flush())
        return true;
    platform::MessageBox(nullptr, kSaveFailedMessage + std::string("\r\n") + Registry::FilePath(), "MIRUKA",
                         platform::Icon::Warning, platform::Buttons::Ok);
    return false;
}

// A font value read into `font` when it is usable; false (font untouched) otherwise.
bool ReadFont(const RegKey& key, const char* name, LogFontA& font)
{
    // Read into a local first, so a value of the wrong size or height never reaches the caller's
    // font.
    LogFontA stored{};
    uint32_t size = 0;
    if (!key.Query(name, &stored, sizeof stored, &size) || !UsableFont(stored, size))
        return false;
    font = stored;
    return true;
}

// Length shared by two stretches, negative when there is a gap between them: 0 to 100 and 80 to
// 130 give 100 - 80 = 20, while 0 to 100 and 130 to 180 give -30. The 64-bit arguments keep sums
// of 32-bit coordinates from overflowing.
int64_t Overlap(int64_t a, int64_t aLength, int64_t b, int64_t bLength)
{
    return std::min(a + aLength, b + bLength) - std::max(a, b);
}

}  // namespace

bool UsableFont(const LogFontA& font, uint32_t storedSize)
{
    // A shorter value would have filled only part of the structure, so the size is tested before a
    // field is looked at.
    if (storedSize != sizeof(LogFontA))
        return false;
    // A negative lfHeight is legal in a LOGFONT, so only its size counts. It is widened first
    // because the lowest 32-bit number has no positive counterpart in 32 bits.
    const int64_t height = std::abs(static_cast<int64_t>(font.lfHeight));
    return height >= 1 && height <= kMaxFontHeight;
}

// Works in three steps: the box around all screens limits the size, each screen is tried for a
// sufficient overlap, and only when none passes is the window moved to the nearest one.
void FitToScreens(WindowPlace& place, const std::vector<platform::ScreenArea>& screens)
{
    if (screens.empty())
        return;
    // The box around all screens: one from 0 to 1920 and one from -1280 to 0 give -1280 to 1920,
    // so a width of up to 3200 is kept.
    int64_t left = screens[0].x, top = screens[0].y;
    int64_t right = left + screens[0].width, bottom = top + screens[0].height;
    for (const platform::ScreenArea& s : screens) {
        left = std::min<int64_t>(left, s.x);
        top = std::min<int64_t>(top, s.y);
        right = std::max<int64_t>(right, int64_t(s.x) + s.width);
        bottom = std::max<int64_t>(bottom, int64_t(s.y) + s.height);
    }
    // std::clamp requires the lower bound not to exceed the upper, so a desktop smaller than the
    // minimum raises the upper bound to the minimum.
    const int64_t width = std::clamp<int64_t>(place.width, kMinPlaceWidth, std::max<int64_t>(kMinPlaceWidth, right - left));
    const int64_t height =
        std::clamp<int64_t>(place.height, kMinPlaceHeight, std::max<int64_t>(kMinPlaceHeight, bottom - top));
    int64_t x = place.x, y = place.y;

    // Enough of the window on some screen, its top edge not above that screen: it stays.
    const platform::ScreenArea* nearest = &screens[0];
    // Negative means that no screen has been measured yet.
    int64_t nearestDistance = -1;
    bool reachable = false;
    for (const platform::ScreenArea& s : screens) {
        if (Overlap(x, width, s.x, s.width) >= kPlaceGrip && Overlap(y, height, s.y, s.height) >= kPlaceGrip &&
            y >= s.y) {
            reachable = true;
            break;
        }
        // The gap between window and screen along each axis, 0 where they overlap or touch; the
        // sum of both is the distance.
        const int64_t dx = std::max<int64_t>({0, s.x - (x + width), x - (int64_t(s.x) + s.width)});
        const int64_t dy = std::max<int64_t>({0, s.y - (y + height), y - (int64_t(s.y) + s.height)});
        const int64_t distance = dx + dy;
        // Strictly less, so of two equally distant screens the first in the list wins.
        if (nearestDistance < 0 || distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &s;
        }
    }
    if (!reachable) {   // onto the nearest screen, as much of it as fits
        const platform::ScreenArea& s = *nearest;
        // On a screen from 0 to 1920, a window 800 wide at x 1890 shows only 30 pixels and is
        // moved to 1920 - 800 = 1120. If the window is larger than the screen, the upper bound
        // falls back to the screen's own edge, so its left and top edges stay visible.
        x = std::clamp<int64_t>(x, s.x, std::max<int64_t>(s.x, int64_t(s.x) + s.width - width));
        y = std::clamp<int64_t>(y, s.y, std::max<int64_t>(s.y, int64_t(s.y) + s.height - height));
    }
    place = WindowPlace{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                        static_cast<int32_t>(height)};
}

SettingsEnvironment SettingsEnvironment::Current()
{
    SettingsEnvironment env;
    env.programDirectory = platform::ProgramDirectory();
    env.screenWidth = platform::ScreenWidth();
    env.screenHeight = platform::ScreenHeight();
    env.highlight = platform::SystemColor(platform::SysColor::Highlight);
    env.highlightText = platform::SystemColor(platform::SysColor::HighlightText);
    env.window = platform::SystemColor(platform::SysColor::Window);
    return env;
}

// The default ResDefFile is a pattern with "*", so the mode is off until a name without one is
// set.
bool ComputeMacroMode(const std::string& resDefFile)
{
    return !resDefFile.empty() && resDefFile.find('*') == std::string::npos;
}

// Numbers are replaced in order and those the text does not reach are left as the caller set them.
// An empty piece still counts as a number: "10,,30" gives 10, 0, 30, and an empty text sets the
// first number to 0.
void ParsePlace(const std::string& text, int32_t* numbers, int count)
{
    size_t start = 0;
    // After a trailing comma start equals the text's size, which substr accepts: "5," sets the
    // second number to 0.
    for (int i = 0; i < count && start <= text.size(); ++i) {
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        numbers[i] = static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10));   // no digits: 0
        if (comma == std::string::npos)
            break;           // fewer numbers: the rest keep their defaults
        start = comma + 1;
    }
}

// Clears every slot first, so a shorter list leaves no earlier IDs behind. Pieces beyond the last
// slot are dropped.
void SplitOwnIds(const std::string& text, std::array<std::string, kOwnIdCount>& ids)
{
    for (std::string& id : ids)
        id.clear();
    if (text.empty())
        return;
    size_t start = 0;
    for (int slot = 0; slot < kOwnIdCount; ++slot) {
        // A plain byte search is enough: the comma's code is never the second byte of a cp932
        // character.
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char field[10] = {};
        CopyCut(field, piece, 8);
        ids[static_cast<size_t>(slot)] = field;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

// Stops at the first empty slot, so the IDs have to be filled from the front without holes.
std::string JoinOwnIds(const std::array<std::string, kOwnIdCount>& ids)
{
    std::string out;
    for (const std::string& id : ids) {
        if (id.empty())
            break;
        if (!out.empty())
            out += ',';
        out += id;
    }
    return out;
}

// "ABC,name,255" has commas at 3 and 8 and gives the ID "ABC", the handle "name" and the colour
// 255. "ABC,name" is accepted too and gets kNoHandleColor.
bool ParseHandleValue(const std::string& text, HandleEntry& entry)
{
    if (text.empty() || text[0] == ',')
        return false;
    // Split at the first two commas, stepping over double-byte characters whole.
    size_t commas[2];
    int found = 0;
    for (size_t i = 0; i < text.size() && found < 2; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte at the very end has no partner and is taken as an ordinary byte.
        if (IsLeadByte(c) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (c == ',')
            commas[found++] = i;
    }
    if (found == 0)
        return false;
    std::string id = text.substr(0, commas[0]);
    std::string handle = found == 2 ? text.substr(commas[0] + 1, commas[1] - commas[0] - 1) : text.substr(commas[0] + 1);
    std::string rest = found == 2 ? text.substr(commas[1] + 1) : std::string();
    // Cleared only after the last refusal, so an entry keeps its contents when false is returned.
    std::memset(&entry, 0, sizeof entry);
    CopyCut(entry.id, id, 8);
    CopyCut(entry.handle, handle, 16);
    // Only an empty third part means no colour; one without digits gives colour 0.
    entry.color = rest.empty() ? kNoHandleColor : static_cast<int32_t>(std::strtol(rest.c_str(), nullptr, 10));
    return true;
}

// A Shell sort on the ID bytes, ascending. Only the first count entries are touched, which lets
// SaveSettings keep an end mark right behind them.
void SortHandles(std::array<HandleEntry, kMaxHandles + 1>& h, int count)
{
    auto swapIfNotBelow = [&h](int a, int b) {
        // Equal IDs are swapped as well, so their order is not preserved. The sort still ends,
        // because j falls by gap after each swap.
        if (std::strcmp(h[static_cast<size_t>(a)].id, h[static_cast<size_t>(b)].id) >= 0) {
            std::swap(h[static_cast<size_t>(a)], h[static_cast<size_t>(b)]);
            return true;
        }
        return false;
    };
    // With two entries the first gap would be (2 - 1) / 2 = 0 and the loop below would not run.
    if (count == 2) {
        swapIfNotBelow(0, 1);
        return;
    }
    // Ten entries are sorted with gaps 4, 2 and 1. From three entries up, halving always arrives
    // at 1, the pass that completes the order.
    for (int gap = (count - 1) / 2; gap > 0; gap /= 2)
        for (int i = gap; i < count; ++i)
            for (int j = i - gap; j >= 0 && swapIfNotBelow(j, j + gap); j -= gap) {
            }
}

void SetDefaults(Settings& s, const SettingsEnvironment& env)
{
    const int w = env.screenWidth, h = env.screenHeight;
    for (const TextValue& v : kFileTexts) s.*v.field = DefaultText(v, env);
    for (std::string& r : s.recentFiles)
        r.clear();
    // Derived from resDefFile, so it has to follow the loop that sets the texts.
    s.macroMode = ComputeMacroMode(s.resDefFile);

    // On a 1024 x 768 screen the main window gets 5, 5, 1019, 713 and the child 5, 50, 1014, 713.
    s.main = WindowPlace{5, 5, w - 5, h - 55};
    s.child = WindowPlace{5, 50, w - 10, h - 55};
    s.onlyOneChild = s.child;
    s.columnMode = 0;
    s.displayOrder = 0;
    s.noticeDisplay = 1;
    for (const DwordValue& v : kAtrSwitches) s.*v.field = DefaultDword(v, env);
    for (const DwordValue& v : kAtrColours) s.*v.field = DefaultDword(v, env);
    s.titleFont = LogFontA{};
    // While this is false the font is left out of the save, so an all-zero font is not stored as
    // if it had been chosen.
    s.titleFontStored = false;
    s.artFont = LogFontA{};
    s.artFontStored = false;

    for (const TextValue& v : kCharTexts) s.*v.field = DefaultText(v, env);
    for (std::string& id : s.ownIds)
        id.clear();
    s.handleTable.handles = {};
    s.handleTable.handleCount = 0;
}

void ReadSettings(Settings& s, const SettingsEnvironment& env)
{
    // Has to come first: the readers below only overwrite, and a key that cannot be opened is
    // passed over.
    SetDefaults(s, env);
    Registry& registry = Registry::Instance();

    if (std::unique_ptr<RegKey> key = registry.CreateKey(kFileKey)) {
        ReadTexts(*key, kFileTexts, s);
        // The mode is not stored itself, and SetDefaults worked it out from the default name, so
        // it is computed again from the name just read.
        s.macroMode = ComputeMacroMode(s.resDefFile);
        for (int n = 0; n < kRecentFileCount; ++n)
            key->QueryString(RecentName(n), 256, s.recentFiles[static_cast<size_t>(n)]);
    } else {
        Tell("レジストリにアクセスできませんでした");
    }

    if (std::unique_ptr<RegKey> key = registry.CreateKey(kAtrKey)) {
        ReadPlace(*key, "Main", s.main);
        ReadPlace(*key, "Child", s.child);
        ReadPlace(*key, "OnlyOneChild", s.onlyOneChild);
        std::string dif;
        if (key->QueryString("Dif", 129, dif)) {
            // Seeded with the defaults, so a text with fewer than three numbers keeps the rest.
            int32_t n[3] = {s.columnMode, s.displayOrder, s.noticeDisplay};
            ParsePlace(dif, n, 3);
            s.columnMode = n[0];
            s.displayOrder = n[1];
            s.noticeDisplay = n[2];
        }
        ReadDwords(*key, kAtrSwitches, s);
        s.titleFontStored = ReadFont(*key, "TitleFont", s.titleFont);
        ReadDwords(*key, kAtrColours, s);
        s.artFontStored = ReadFont(*key, "ArtFont", s.artFont);
    } else {
        Tell("Software\\TORI\\MIRUKA\\Atrにアクセスできませんでした");
    }

    if (std::unique_ptr<RegKey> key = registry.CreateKey(kCharKey)) {
        ReadTexts(*key, kCharTexts, s);
        std::string ids;
        if (key->QueryString("PC-VanID", 129, ids))
            SplitOwnIds(ids, s.ownIds);
        s.handleTable.handleCount = 0;
        // n counts value names and handleCount counts filled entries. A value that cannot be
        // parsed is skipped without a hole: if HandleID01 has no comma, HandleID02 goes into entry
        // 1. The first missing or empty value ends the list, so later numbers are not looked at.
        for (int n = 0; n < kMaxHandles; ++n) {
            std::string value;
            if (!key->QueryString(HandleName(n), 129, value) || value.empty())
                break;
            if (ParseHandleValue(value, s.handleTable.handles[static_cast<size_t>(s.handleTable.handleCount)]))
                ++s.handleTable.handleCount;
        }
    } else {
        Tell("Software\\TORI\\MIRUKA\\Char ﾚｼﾞｽﾄﾘ に ｱｸｾｽ できませんでした");
    }
}

// The blocks limit each key's lifetime: it is flushed and released before the next one is opened.
void SaveSettings(Settings& s)
{
    Registry& registry = Registry::Instance();
    {
        std::unique_ptr<RegKey> key = registry.CreateKey(kFileKey);
        if (!key) {
            Tell("Software\\TORI\\MIRUKA\\Fileﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした");
            return;
        }
        // Goes through pointers so that the members themselves change, and runs before SaveTexts
        // so that the changed texts are the ones written. A path that already holds "*" is left
        // alone.
        for (std::string* path : {&s.inputFile, &s.writeFile})
            if (path->find('*') == std::string::npos)
                WildcardOf(*path);
        SaveTexts(*key, kFileTexts, s);
        for (int n = 0; n < kRecentFileCount; ++n) {
            const std::string& entry = s.recentFiles[static_cast<size_t>(n)];
            if (!entry.empty())
                key->SetString(RecentName(n), entry);
            else
                key->DeleteValue(RecentName(n));
        }
        if (!Written(*key))
            return;
    }
    {
        std::unique_ptr<RegKey> key = registry.CreateKey(kAtrKey);
        if (!key) {
            Tell("Software\\TORI\\MIRUKA\\Atr ﾚｼﾞｽﾄﾘにｱｸｾｽできませんでした");
            return;
        }
        auto place = [](const WindowPlace& p) { return Format("%d,%d,%d,%d", p.x, p.y, p.width, p.height); };
        key->SetString("Main", place(s.main));
        key->SetString("Child", place(s.child));
        key->SetString("OnlyOneChild", place(s.onlyOneChild));
        // The last 0 only fills Format's fourth argument; three numbers are written.
        key->SetString("Dif", Format("%d,%d,%d", s.columnMode, s.displayOrder, s.noticeDisplay, 0));
        SaveDwords(*key, kAtrSwitches, s);
        if (s.titleFontStored)
            key->SetBinary("TitleFont", &s.titleFont, sizeof s.titleFont);
        SaveDwords(*key, kAtrColours, s);
        if (s.artFontStored)
            key->SetBinary("ArtFont", &s.artFont, sizeof s.artFont);
        if (!Written(*key))
            return;
    }
    {
        std::unique_ptr<RegKey> key = registry.CreateKey(kCharKey);
        if (!key) {
            Tell("Software\\TORI\\MIRUKA\\Char ﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした");
            return;
        }
        SaveTexts(*key, kCharTexts, s);
        key->SetString("PC-VanID", JoinOwnIds(s.ownIds));
        // The array has one entry more than kMaxHandles, so there is room for this end mark even
        // when the table is full.
        s.handleTable.handles[static_cast<size_t>(s.handleTable.handleCount)].id[0] = '\0';
        SortHandles(s.handleTable.handles, s.handleTable.handleCount);
        // Runs one past the last handle to reach the end mark. With three handles, HandleID00 to
        // HandleID02 are written and HandleID03 is deleted; reading stops at that gap, so higher
        // numbers left from a longer table are not picked up.
        for (int n = 0; n <= s.handleTable.handleCount && n <= kMaxHandles; ++n) {
            const HandleEntry& e = s.handleTable.handles[static_cast<size_t>(n)];
            if (e.id[0]) {
                char value[64];
                std::snprintf(value, sizeof value, "%s,%s,%ld", e.id, e.handle, static_cast<long>(e.color));
                key->SetString(HandleName(n), value);
            } else {
                key->DeleteValue(HandleName(n));
            }
        }
        // No key follows, so the result changes nothing; a failure has already been reported.
        Written(*key);
    }
}

}  // namespace miruka
