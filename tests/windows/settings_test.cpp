// Settings in the registry file: defaults, what the first exit writes, the reading
// rules (sizes, names ignoring case, place strings, own IDs, the handle table) and
// the messages of keys that cannot be opened.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/windows/fresh_home.h"
#include "titlewin/settings.h"

namespace miruka::testing {
namespace {

// Most tests follow one path: they put a registry file into the fresh home or leave it out, call
// ReadSettings through Read(), perhaps change the Settings and call SaveSettings, then check the
// file again and the message boxes recorded in script_. The registry object is a single instance
// that outlives one read, so loops that write a new file for each case call ResetForTest first.
// FitToScreens, SplitOwnIds, ParseHandleValue and SortHandles are also called directly, without a
// registry file.
const char kFile[] = "Software\\TORI\\MIRUKA\\File";
const char kAtr[] = "Software\\TORI\\MIRUKA\\Atr";
const char kChar[] = "Software\\TORI\\MIRUKA\\Char";

class SettingsFile : public FreshHome {
protected:
    // Fixed screen size and colours make the expected defaults computable: the main window's 1275
    // by 969 is 1280 - 5 by 1024 - 55, and the child's width of 1270 is 1280 - 10.
    SettingsEnvironment Env() const
    {
        SettingsEnvironment env;
        env.programDirectory = Home();
        env.screenWidth = 1280;
        env.screenHeight = 1024;
        env.highlight = platform::Rgb(0, 0, 128);
        env.highlightText = platform::Rgb(255, 255, 255);
        env.window = platform::Rgb(255, 255, 255);
        return env;
    }
    // A registry file holding the given lines under one key.
    void Keys(const std::string& body) { WriteRegistry(u8"Windows Registry Editor Version 5.00\n\n" + body); }
    Settings Read()
    {
        Settings s;
        ReadSettings(s, Env());
        return s;
    }
    // Counts what is in the file, not what is in memory. A missing key and a key without values
    // both give 0.
    int ValueCount(const char* key)
    {
        platform::RegistryData d = Parsed();
        platform::RegKeyData* k = d.Find(key);
        return k ? static_cast<int>(k->values.size()) : 0;
    }
};

TEST_F(SettingsFile, AUserWithoutKeysGetsEveryDefault)
{
    Settings s = Read();
    // Missing keys are the normal state of a new user, so they must not bring up a message box.
    EXPECT_TRUE(script_.Calls().empty());
    EXPECT_EQ(s.inputFile, Home() + "*.*");
    EXPECT_EQ(s.writeFile, Home() + "*.*");
    EXPECT_NE(s.resEditor.find('*'), std::string::npos);    // no editor
    EXPECT_NE(s.softName.find('*'), std::string::npos);     // no registered software
    EXPECT_EQ(s.resumDir, "\\");                            // not absolute: no resume files
    EXPECT_EQ(s.lineTopper, ">");
    EXPECT_EQ(s.pageMark, "￣");
    EXPECT_EQ(s.handleTable.handleCount, 0);
    EXPECT_FALSE(s.macroMode);
    EXPECT_EQ(s.main.x, 5);
    EXPECT_EQ(s.main.width, 1275);
    EXPECT_EQ(s.main.height, 969);
    EXPECT_EQ(s.child.y, 50);
    EXPECT_EQ(s.child.width, 1270);
    EXPECT_EQ(s.noDispFlagbtn, 11u);
    EXPECT_EQ(s.noDispFlagbtn2, 8u);
    // This default is the highlight colour passed in by Env(), not a constant of the settings.
    EXPECT_EQ(s.actBarColor, platform::Rgb(0, 0, 128));
    EXPECT_EQ(s.tab, 8u);
    EXPECT_FALSE(s.titleFontStored);
    EXPECT_FALSE(s.artFontStored);
}

TEST_F(SettingsFile, TheFirstExitWritesEveryValueButFontsEmptyRecentsAndHandles)
{
    Settings s = Read();
    SaveSettings(s);
    // Exact counts catch a value added or dropped by the save; for the Atr key the names checked
    // below are only a part of the 25.
    EXPECT_EQ(ValueCount(kFile), 11);
    EXPECT_EQ(ValueCount(kAtr), 25);
    EXPECT_EQ(ValueCount(kChar), 3);
    for (const char* name : {"InputFile", "WriteFile", "ResEditor", "EditPara", "SoftName", "WebExe", "ResProfile",
                             "ResDefFile", "Resumdir", "ISHdir", "LogCutFile"})
        EXPECT_TRUE(HasValue(kFile, name)) << name;
    for (const char* name : {"Main", "Child", "OnlyOneChild", "Dif", "MakeBAKfile", "Tab", "TitleColor", "ArtColor"})
        EXPECT_TRUE(HasValue(kAtr, name)) << name;
    EXPECT_FALSE(HasValue(kAtr, "TitleFont"));
    EXPECT_FALSE(HasValue(kAtr, "ArtFont"));
    EXPECT_FALSE(HasValue(kFile, "MenuInput00"));
    EXPECT_FALSE(HasValue(kChar, "HandleID00"));
    EXPECT_EQ(StringValue(kAtr, "Dif"), "0,0,1");
    EXPECT_EQ(StringValue(kChar, "PC-VanID"), "");
    // The exact spelling written for the backup switch.
    EXPECT_NE(ReadFile(RegistryPath()).find("\"MakeBAKfile\"=dword:00000001"), std::string::npos);
}

TEST_F(SettingsFile, ThreeRecentFilesWriteTheFirstThreeAndDeleteTheRest)
{
    std::string body = u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\File]\n";
    // Numbers below 10 get a leading zero, so the names run from MenuInput00 to MenuInput11.
    for (int n = 0; n < 12; ++n)
        body += "\"MenuInput" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "\"=\"/old/" + std::to_string(n) + ".LOG\"\n";
    Keys(body);
    Settings s = Read();
    // Shows that the last of the twelve was really read before the list is shortened.
    EXPECT_EQ(s.recentFiles[11], "/old/11.LOG");
    s.recentFiles = {"/a/C.LOG", "/a/B.LOG", "/a/A.LOG"};
    SaveSettings(s);
    EXPECT_EQ(StringValue(kFile, "MenuInput00"), "/a/C.LOG");
    EXPECT_EQ(StringValue(kFile, "MenuInput02"), "/a/A.LOG");
    // These nine names were in the file before the save, so their absence proves that they were
    // deleted and not merely left unwritten.
    for (int n = 3; n < 12; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "MenuInput%02d", n);
        EXPECT_FALSE(HasValue(kFile, name)) << name;
    }
}

TEST_F(SettingsFile, PathsWithoutWildcardAreSavedAsPatterns)
{
    struct Case { const char* name; const char* inMemory; const char* saved; };
    // The directory up to the last slash is kept and the name before the extension becomes *:
    // "/log/A.LOG" gives "/log/" + "*" + ".LOG".
    const Case kCases[] = {
        {"a file becomes its directory, * and its extension", "/log/A.LOG", "/log/*.LOG"},
        {"a pattern is saved unchanged", "/log/*.TXT", "/log/*.TXT"},
        {"a name without extension gets *.*", "/out/REPORT", "/out/*.*"},
    };
    for (const Case& c : kCases) {
        // The file saved by the previous case is still there, but both paths are overwritten
        // before the save, so the cases do not affect each other.
        Settings s = Read();
        s.inputFile = c.inMemory;
        s.writeFile = c.inMemory;
        SaveSettings(s);
        EXPECT_EQ(StringValue(kFile, "InputFile"), c.saved) << c.name;
        EXPECT_EQ(StringValue(kFile, "WriteFile"), c.saved) << c.name;
        EXPECT_EQ(s.inputFile, c.saved) << c.name;   // the value in memory changes too
    }
}

TEST_F(SettingsFile, ReadingRules)
{
    // EditPara has 12 characters; the 13th byte is the terminating null, which counts towards the
    // size of a registry string.
    Keys(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\File]\n"
         u8"\"EditPara\"=\"-n123456789X\"\n"                 // 13 bytes: larger than 12, missing
         u8"\"ResDefFile\"=\"/home/me/MACRO.TXT\"\n"
         u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Atr]\n"
         u8"\"MAKEBAKFILE\"=dword:00000000\n"
         u8"\"Main\"=\"-20,5,800,600\"\n"
         u8"\"Child\"=\" 7, x9,+12\"\n"                      // blanks, a piece without digits, a short list
         u8"\"Tab\"=dword:00000004\n"
         u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Char]\n"
         u8"\"PC-VanID\"=\"AB12345,CD67890\"\n"
         u8"\"LINETOPPER\"=\"》\"\n");
    Settings s = Read();
    EXPECT_EQ(s.editPara, "");
    // The body holds no value for the mode itself; it follows from ResDefFile naming MACRO.TXT.
    EXPECT_TRUE(s.macroMode);
    // The first exit writes 1 for this switch, so 0 shows that the value was found under its
    // upper-case name.
    EXPECT_EQ(s.makeBakFile, 0u);
    EXPECT_EQ(s.main.x, -20);
    EXPECT_EQ(s.main.height, 600);
    EXPECT_EQ(s.child.x, 7);
    // The piece " x9" is present but does not start with a number, so it counts as 0; the 9 behind
    // the letter is not picked up. A piece that is absent is treated differently, as the height
    // below shows.
    EXPECT_EQ(s.child.y, 0);
    EXPECT_EQ(s.child.width, 12);
    EXPECT_EQ(s.child.height, 1024 - 55);   // missing number: its default
    EXPECT_EQ(s.tab, 4u);
    EXPECT_EQ(s.ownIds[0], "AB12345");
    EXPECT_EQ(s.ownIds[1], "CD67890");
    EXPECT_EQ(s.ownIds[2], "");
    EXPECT_EQ(s.lineTopper, "》");

    // A negative x is saved and read back unchanged; the backup switch keeps one value.
    SaveSettings(s);
    EXPECT_EQ(StringValue(kAtr, "Main"), "-20,5,800,600");
    EXPECT_EQ(Read().main.x, -20);
    // The file held MAKEBAKFILE while the save writes MakeBAKfile. The save has to replace the old
    // entry whatever its case, or two values would compete at the next read.
    int backupValues = 0;
    // Kept in a local variable because the loop reaches the values through the pointer that Find
    // returns; a temporary could be destroyed before the loop runs.
    platform::RegistryData saved = Parsed();
    for (const auto& v : saved.Find(kAtr)->values)
        backupValues += platform::SameName(v.name, "MakeBAKFile");
    EXPECT_EQ(backupValues, 1);
}

TEST_F(SettingsFile, OwnIds)
{
    std::array<std::string, kOwnIdCount> ids;
    SplitOwnIds("", ids);
    // Empty slots add no commas: five empty IDs join to an empty string.
    EXPECT_EQ(JoinOwnIds(ids), "");
    SplitOwnIds("A1,B2,C3,D4,E5,F6", ids);
    EXPECT_EQ(ids[4], "E5");
    // There are five slots, so the sixth ID, F6, is dropped.
    EXPECT_EQ(JoinOwnIds(ids), "A1,B2,C3,D4,E5");
    SplitOwnIds("LONGID12345", ids);
    EXPECT_EQ(ids[0], "LONGID12");   // kept within its slot
}

// A value that is present but unusable does not end the table, while a gap in the numbers does.
// HandleID01 has no comma and is skipped without using an entry, so HandleID02 lands at index 1;
// HandleID03 is missing, so HandleID04 is never reached.
TEST_F(SettingsFile, HandleTableIsReadUpToTheFirstMissingValue)
{
    Keys(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Char]\n"
         u8"\"HandleID00\"=\"ABC12345,たろう,255\"\n"
         u8"\"HandleID01\"=\"XYZ\"\n"
         u8"\"HandleID02\"=\"DEF00001,はなこ\"\n"
         u8"\"HandleID04\"=\"GHI00002,じろう,1\"\n");
    Settings s = Read();
    ASSERT_EQ(s.handleTable.handleCount, 2);
    EXPECT_STREQ(s.handleTable.handles[0].id, "ABC12345");
    EXPECT_STREQ(s.handleTable.handles[0].handle, "たろう");
    EXPECT_EQ(s.handleTable.handles[0].color, 255);
    EXPECT_STREQ(s.handleTable.handles[1].id, "DEF00001");
    EXPECT_STREQ(s.handleTable.handles[1].handle, "はなこ");
    // The value ends after the handle; a missing colour gets its own marker, so that it differs
    // from a stored colour.
    EXPECT_EQ(s.handleTable.handles[1].color, kNoHandleColor);
}

TEST_F(SettingsFile, HandleValueSplitting)
{
    struct Case { const char* name; const char* value; bool taken; const char* id; const char* handle; int color; };
    // Lengths are counted in bytes, two for each kana. Eight kana fill the 16 bytes exactly. With
    // a leading "1" they need 17, and a cut at 16 would split the last one, so the handle ends
    // after 1 + 7 * 2 = 15 bytes.
    const Case kCases[] = {
        {"no comma is skipped", "XYZ", false, "", "", 0},
        {"a leading comma is skipped", ",name,1", false, "", "", 0},
        {"the rest after the second comma is the colour", "ID1,name,12,34", true, "ID1", "name", 12},
        {"ID cut to 8 bytes", "ABCDEFGHIJ,n,5", true, "ABCDEFGH", "n", 5},
        {"handle cut to 16 bytes without half a character", "ID2,あいうえおかきく,5", true, "ID2", "あいうえおかきく", 5},
        {"handle cut before a double-byte character", "ID3,1あいうえおかきく,5", true, "ID3", "1あいうえおかき", 5},
    };
    for (const Case& c : kCases) {
        // A zeroed entry for each case keeps text of the previous one from showing through.
        HandleEntry e{};
        ASSERT_EQ(ParseHandleValue(c.value, e), c.taken) << c.name;
        // After a refusal only the return value is checked; the content of the entry is not part
        // of the rule.
        if (!c.taken)
            continue;
        EXPECT_STREQ(e.id, c.id) << c.name;
        EXPECT_STREQ(e.handle, c.handle) << c.name;
        EXPECT_EQ(e.color, c.color) << c.name;
    }
}

TEST_F(SettingsFile, HandleTableIsSavedSortedById)
{
    // HandleID00 is missing, so reading stops at once and OLD never enters the table. Its number
    // lies above the seven entries saved below, so it would survive a save that only overwrites.
    Keys(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Char]\n"
         u8"\"HandleID07\"=\"OLD,old,1\"\n");
    Settings s = Read();
    // BB occurs twice: the sort must keep both entries, side by side.
    const char* ids[] = {"MM", "BB", "ZZ", "AA", "QQ", "BB", "CC"};
    s.handleTable.handleCount = 0;
    for (const char* id : ids) {
        // The old count is the index of the new entry, and the increment then includes it.
        HandleEntry& e = s.handleTable.handles[static_cast<size_t>(s.handleTable.handleCount++)];
        std::strcpy(e.id, id);
        std::strcpy(e.handle, "h");
        e.color = 3;
    }
    SaveSettings(s);
    const char* sorted[] = {"AA", "BB", "BB", "CC", "MM", "QQ", "ZZ"};
    for (int n = 0; n < 7; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "HandleID%02d", n);
        EXPECT_EQ(StringValue(kChar, name), std::string(sorted[n]) + ",h,3") << name;
    }
    EXPECT_FALSE(HasValue(kChar, "HandleID07"));

    // Two entries: one compare and swap.
    std::array<HandleEntry, kMaxHandles + 1> two{};
    std::strcpy(two[0].id, "B");
    std::strcpy(two[1].id, "A");
    SortHandles(two, 2);
    EXPECT_STREQ(two[0].id, "A");
}

TEST_F(SettingsFile, FontsAreStoredOnlyWhenChosen)
{
    Settings s = Read();
    // The save goes by this flag, not by the content of the font, so a filled font without the
    // flag would not be stored.
    s.titleFontStored = true;
    s.titleFont.lfHeight = -16;
    std::strcpy(s.titleFont.lfFaceName, "IPAGothic");
    SaveSettings(s);
    Settings back = Read();
    EXPECT_TRUE(back.titleFontStored);
    EXPECT_EQ(back.titleFont.lfHeight, -16);
    EXPECT_STREQ(back.titleFont.lfFaceName, "IPAGothic");
    EXPECT_FALSE(back.artFontStored);
}

TEST_F(SettingsFile, ADamagedFileGivesTheMessagesAndDefaults)
{
    WriteRegistry("\x01\x02\xFF not a registry file");
    Settings s = Read();
    std::vector<platform::ModalCall> m = script_.Messages();
    // One message for each of the three keys, in the order in which they are read: File, Atr,
    // Char. A failure at one key does not stop the reading of the next.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text, "レジストリにアクセスできませんでした");
    EXPECT_EQ(m[1].text, "Software\\TORI\\MIRUKA\\Atrにアクセスできませんでした");
    EXPECT_EQ(m[2].text, "Software\\TORI\\MIRUKA\\Char ﾚｼﾞｽﾄﾘ に ｱｸｾｽ できませんでした");
    for (const auto& call : m) {
        EXPECT_EQ(call.caption, "");
        EXPECT_EQ(call.buttons, platform::Buttons::Ok);
    }
    EXPECT_EQ(s.inputFile, Home() + "*.*");
    EXPECT_EQ(s.lineTopper, ">");
    // The unreadable file is kept under another name, which leaves room for the save below to
    // write a good one.
    EXPECT_TRUE(FileExists(RegistryPath() + ".damaged"));
    SaveSettings(s);
    EXPECT_EQ(StringValue(kChar, "LineTopper"), ">");
}

TEST_F(SettingsFile, AKeyThatCannotBeOpenedEndsTheSave)
{
    struct Case { const char* key; const char* message; bool fileWritten, atrWritten, charWritten; };
    // The save goes through the keys in the order File, Atr, Char and stops at the first that
    // fails, so the keys before the damaged one are written and the later ones are not. The texts
    // are compared exactly; their spacing differs from key to key.
    const Case kCases[] = {
        {"File", "Software\\TORI\\MIRUKA\\Fileﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした", false, false, false},
        {"Atr", "Software\\TORI\\MIRUKA\\Atr ﾚｼﾞｽﾄﾘにｱｸｾｽできませんでした", true, false, false},
        {"Char", "Software\\TORI\\MIRUKA\\Char ﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした", true, true, false},
    };
    for (const Case& c : kCases) {
        // Without the reset the registry object could still hold the state of the previous case's
        // damaged file.
        platform::Registry::Instance().ResetForTest();
        WriteRegistry("");
        // The settings must be read while the file is still good; a read of the damaged key would
        // show a message of its own.
        Settings s = Read();
        script_.Clear();
        // Another instance leaves the key damaged before this one saves.
        Keys(std::string(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\") + c.key + "]\n\"Main\"=broken\n");
        SaveSettings(s);
        std::vector<platform::ModalCall> m = script_.Messages();
        ASSERT_EQ(m.size(), 1u) << c.key;
        EXPECT_EQ(m[0].text, c.message) << c.key;
        EXPECT_EQ(m[0].caption, "") << c.key;
        EXPECT_EQ(HasValue(kFile, "InputFile"), c.fileWritten) << c.key;
        EXPECT_EQ(HasValue(kAtr, "Tab"), c.atrWritten) << c.key;
        EXPECT_EQ(HasValue(kChar, "LineTopper"), c.charWritten) << c.key;
    }
}

// A font value of `bytes` bytes whose height is `height`, in the file's hex form.
std::string FontValue(const char* name, int32_t height, size_t bytes = sizeof(LogFontA))
{
    // Zeroed first, so that every byte of the text below is determined, including those after the
    // face name.
    LogFontA f{};
    f.lfHeight = height;
    std::strcpy(f.lfFaceName, "IPAGothic");
    std::string text = std::string("\"") + name + "\"=hex:";
    // `bytes` may be smaller than the structure, which cuts the value short, or larger, which
    // fills it up with zeros.
    for (size_t i = 0; i < bytes; ++i) {
        char hex[4];
        // The bytes are read as unsigned so that each one prints as two digits: on a little-endian
        // machine a height of -16 gives f0,ff,ff,ff. A sign-extended byte would need eight digits
        // and be cut by the buffer.
        std::snprintf(hex, sizeof hex, "%02x", i < sizeof f ? reinterpret_cast<const unsigned char*>(&f)[i] : 0);
        text += (i ? "," : "") + std::string(hex);
    }
    return text + "\n";
}

TEST_F(SettingsFile, AFontOfTheWrongSizeOrAnAbsurdHeightCountsAsMissing)
{
    struct Case { const char* name; int32_t height; size_t bytes; bool stored; };
    // Both signs are valid heights, within kMaxFontHeight either way. INT32_MIN has no positive
    // counterpart in 32 bits, so a check that simply negates the height would overflow. A value
    // one byte short is refused as firmly as one of five bytes.
    const Case kCases[] = {
        {"a chosen font", -16, 60, true},
        {"a cell height", 20, 60, true},
        {"the tallest that is kept", -kMaxFontHeight, 60, true},
        {"height 1000", 1000, 60, false},
        {"height -1000", -1000, 60, false},
        {"height 0 gives no line height", 0, 60, false},
        {"the most negative height", INT32_MIN, 60, false},
        {"five bytes where 60 belong", -16, 5, false},
        {"59 bytes", -16, 59, false},
    };
    for (const Case& c : kCases) {
        platform::Registry::Instance().ResetForTest();
        Keys(std::string(u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Atr]\n") + FontValue("TitleFont", c.height, c.bytes) +
             FontValue("ArtFont", c.height, c.bytes));
        Settings s = Read();
        EXPECT_EQ(s.titleFontStored, c.stored) << c.name;
        EXPECT_EQ(s.artFontStored, c.stored) << c.name;
        // A refused font must leave nothing behind: the height stays 0 even when the stored value
        // held 1000.
        EXPECT_EQ(s.titleFont.lfHeight, c.stored ? c.height : 0) << c.name;
        // Unlike a key that cannot be opened, a bad font value is passed over without a message.
        EXPECT_TRUE(script_.Messages().empty()) << c.name;
    }
}

// FitToScreens needs only a place and a list of screens, so no home directory or registry file is
// set up.
TEST(WindowPlaces, ARestoredPlaceFitsTheScreensThatExist)
{
    struct Case { const char* name; WindowPlace stored; std::vector<platform::ScreenArea> screens; WindowPlace want; };
    const std::vector<platform::ScreenArea> one = {{0, 0, 1280, 1024}};
    // Side by side these span 3200 by 1080, the area that the two-screen cases are measured
    // against.
    const std::vector<platform::ScreenArea> two = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    const int32_t most = INT32_MAX, least = INT32_MIN;
    // The size is brought between the minimum and the whole screen area, and the position follows
    // from the result: x 1275 with width 800 moves to 1280 - 800 = 480, and x 4000 on two screens
    // to 3200 - 800 = 2400. A window partly off the left edge stays, but one above the top edge is
    // moved down. With the largest numbers x + width does not fit in 32 bits.
    const Case kCases[] = {
        {"partly off the left edge stays", {-20, 5, 800, 600}, one, {-20, 5, 800, 600}},
        {"larger than the screen", {0, 0, 20000, 20000}, one, {0, 0, 1280, 1024}},
        {"negative sizes", {5, 5, -300, -2000000000}, one, {5, 5, kMinPlaceWidth, kMinPlaceHeight}},
        {"far off screen", {-5000, -5000, 800, 600}, one, {0, 0, 800, 600}},
        {"beyond the right edge", {1275, 100, 800, 600}, one, {480, 100, 800, 600}},
        {"above the top edge", {100, -30, 800, 600}, one, {100, 0, 800, 600}},
        {"the largest numbers", {most, most, most, most}, one, {0, 0, 1280, 1024}},
        {"the smallest numbers", {least, least, least, least}, one, {0, 0, kMinPlaceWidth, kMinPlaceHeight}},
        {"on the second screen stays", {1500, 100, 800, 600}, two, {1500, 100, 800, 600}},
        {"where a third screen was", {4000, 100, 800, 600}, two, {2400, 100, 800, 600}},
        {"as large as both screens", {0, 0, 3200, 1080}, two, {0, 0, 3200, 1080}},
        {"no screen: as it was", {-5000, 5, 20000, 600}, {}, {-5000, 5, 20000, 600}},
    };
    for (const Case& c : kCases) {
        // FitToScreens changes the place itself, so it works on a copy of the table's entry.
        WindowPlace p = c.stored;
        FitToScreens(p, c.screens);
        // Comparing all four numbers at once makes a failure print the whole place.
        EXPECT_EQ(std::vector<int32_t>({p.x, p.y, p.width, p.height}),
                  std::vector<int32_t>({c.want.x, c.want.y, c.want.width, c.want.height}))
            << c.name;
    }
}

TEST_F(SettingsFile, ASaveThatCannotBeWrittenIsToldAndKeepsTheOldFile)
{
    Settings s = Read();
    SaveSettings(s);
    const std::string before = ReadFile(RegistryPath());
    // If the first save had written nothing, the later comparison with the old content would prove
    // nothing.
    ASSERT_FALSE(before.empty());
    s.lineTopper = "|";
    s.tab = 4;
    script_.Clear();

    // A full disk: no write of the new file gets past its first bytes.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the size limit; ignored, it lets
    // the write fail with an error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, because an unprivileged process may raise that one again but
    // not a lowered hard limit.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveSettings(s);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    std::vector<platform::ModalCall> m = script_.Messages();
    ASSERT_EQ(m.size(), 1u) << "told once; the save ends there";
    EXPECT_EQ(m[0].text, "設定ﾌｧｲﾙ書き込みに失敗\r\n" + RegistryPath());
    EXPECT_EQ(m[0].caption, "MIRUKA");
    EXPECT_EQ(m[0].icon, platform::Icon::Warning);
    // The old content must survive byte for byte, so the save may not cut or overwrite the
    // existing file before the new one is complete.
    EXPECT_EQ(ReadFile(RegistryPath()), before);

    script_.Clear();
    SaveSettings(s);   // room again: the next save writes everything
    EXPECT_TRUE(script_.Messages().empty());
    EXPECT_EQ(StringValue(kChar, "LineTopper"), "|");
}

TEST_F(SettingsFile, ARegistryFileThatIsNotAnOrdinaryFileGivesTheKeyMessages)
{
    alarm(30);   // a FIFO that still blocks ends this test program
    // Opening a FIFO for reading normally waits for a writer, so the settings code has to notice
    // the file type instead of simply opening it.
    ASSERT_EQ(::mkfifo(RegistryPath().c_str(), 0600), 0);
    Settings s = Read();
    std::vector<platform::ModalCall> m = script_.Messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text, "レジストリにアクセスできませんでした");
    EXPECT_EQ(m[1].text, "Software\\TORI\\MIRUKA\\Atrにアクセスできませんでした");
    EXPECT_EQ(m[2].text, "Software\\TORI\\MIRUKA\\Char ﾚｼﾞｽﾄﾘ に ｱｸｾｽ できませんでした");
    EXPECT_EQ(s.lineTopper, ">");

    script_.Clear();
    SaveSettings(s);
    m = script_.Messages();
    // The File key comes first in a save and already fails, so the other two keys are not tried
    // and bring no message.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Software\\TORI\\MIRUKA\\Fileﾚｼﾞｽﾄﾘ に ｱｸｾｽできませんでした");
    struct stat st {};
    // Looks at the directory entry without opening it, which could block here, and would show a
    // symbolic link as such.
    ASSERT_EQ(::lstat(RegistryPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "never replaced";
    // Cancels the pending alarm, which would otherwise end the program during a later test.
    alarm(0);
}

}  // namespace
}  // namespace miruka::testing
