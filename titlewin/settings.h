#pragma once
// The settings of the title window and the article windows, kept in the registry
// keys "Software\TORI\MIRUKA\File", "...\Atr" and "...\Char", each value named by its
// registry value name. Read once when the title window is built, saved as a whole
// when it closes (and before an outside program is started on a log). Texts are cp932.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/text/handle_table.h"
#include "platform/gdi.h"

namespace miruka {

using platform::Colorref;
using platform::LogFontA;

constexpr int kRecentFileCount = 12;
constexpr int kOwnIdCount = 5;

struct WindowPlace {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// What the defaults depend on: P (ends with "/"), the primary screen, system colours.
struct SettingsEnvironment {
    std::string programDirectory;
    int screenWidth = 1024;
    int screenHeight = 768;
    Colorref highlight = 0, highlightText = 0, window = 0;

    static SettingsEnvironment Current();
};

struct Settings {
    // "File"
    std::string inputFile, writeFile, resEditor, editPara, softName, webExe, resProfile, resDefFile;
    std::string resumDir, ishDir, logCutFile;
    std::array<std::string, kRecentFileCount> recentFiles;   // MenuInput00 .. 11
    bool macroMode = false;

    // "Atr"
    WindowPlace main, child, onlyOneChild;
    int32_t columnMode = 0, displayOrder = 0, noticeDisplay = 1;   // Dif
    uint32_t makeBakFile = 1, logCutDisp = 1, logCutOk = 0, xish = 0, toolBar = 1;
    uint32_t dispForum = 1, dispId = 1, dispYymm = 1, dispTime = 1;
    uint32_t noDispFlagbtn = 11, noDispFlagbtn2 = 8;
    Colorref actBarColor = 0, actTextColor = 0, pageMarkColor = 0;
    uint32_t editorFormALine = 1, editorUpPosition = 1, tab = 8;
    Colorref titleColor = 0;
    LogFontA titleFont{};
    bool titleFontStored = false;
    Colorref titleBkColor = 0, artBkColor = 0, artColor = 0;
    LogFontA artFont{};
    bool artFontStored = false;

    // "Char"
    std::string lineTopper, pageMark;
    std::array<std::string, kOwnIdCount> ownIds;     // PC-VanID, slots 1 to 5
    HandleTable handleTable;    // HandleID00 ...
};

// Every value at its default.
void SetDefaults(Settings& s, const SettingsEnvironment& env);

// Reads the three keys in the fixed order. A key that cannot be opened shows its
// message (an OK box without caption) and leaves every value of the key at its default.
void ReadSettings(Settings& s, const SettingsEnvironment& env);

// Writes the three keys; a key that cannot be opened shows its message and ends the
// save (the keys already written stay written), and so does a key whose writing fails
// (the message "設定ﾌｧｲﾙ書き込みに失敗" and the file's path, caption "MIRUKA"). InputFile and WriteFile become
// patterns in memory too; the handle table is sorted by ID.
void SaveSettings(Settings& s);

// Parts of the reading rules, also used by the commands that edit these values.
void ParsePlace(const std::string& text, int32_t* numbers, int count);
void SplitOwnIds(const std::string& text, std::array<std::string, kOwnIdCount>& ids);
std::string JoinOwnIds(const std::array<std::string, kOwnIdCount>& ids);
// One HandleIDnn value into an entry; false when it is skipped (no "," or starting with ",").
bool ParseHandleValue(const std::string& text, HandleEntry& entry);
void SortHandles(std::array<HandleEntry, kMaxHandles + 1>& handles, int count);
bool ComputeMacroMode(const std::string& resDefFile);

// The smallest window a restored place keeps, and how much of it stays on a screen.
constexpr int kMinPlaceWidth = 100;
constexpr int kMinPlaceHeight = 80;
constexpr int kPlaceGrip = 40;
// A window place made to fit the screens where a window is restored from it (the
// screens may have changed since it was saved, or it was written by hand): at most as large as the desktop,
// at least the minimum, and with at least kPlaceGrip pixels of it on a screen below
// that screen's top edge: a window partly off an edge stays where it is, one that
// cannot be reached is moved onto the nearest screen. With no screen it is unchanged.
void FitToScreens(WindowPlace& place, const std::vector<platform::ScreenArea>& screens);

// A font value taller than this (or of height 0) breaks the title list: it counts as missing.
constexpr int32_t kMaxFontHeight = 128;
// A stored LOGFONTA that may be used: exactly 60 bytes, 1 <= |height| <= kMaxFontHeight.
bool UsableFont(const LogFontA& font, uint32_t storedSize);

}  // namespace miruka
