// Platform services: cp932 and file names at the screen, private temporary files, processes,
// timers, the clipboard, and the font and colour records.
#include <QFont>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop.h"
#include "platform/process.h"
#include "platform/text.h"
#include "tests/platform/platform_home.h"

namespace miruka::testing {
namespace {

// Exercises the platform layer piece by piece, each test on the fresh home directory that
// PlatformHome sets up. Plain literals hold cp932 bytes, as the program's own texts do, while u8
// literals are UTF-8, and several checks depend on that difference. The modal tests queue their
// answers on the inherited script_ and then read back what was asked, so no window waits for a
// person.
class Platform : public PlatformHome {};

TEST_F(Platform, Cp932AtTheScreen)
{
    EXPECT_EQ(platform::ToScreen("ﾀｲﾄﾙ一覧～\\"), QString::fromUtf8(u8"ﾀｲﾄﾙ一覧～\\"));
    // A lead byte cut off at the end is not swallowed.
    EXPECT_EQ(platform::ToScreen(std::string("A\x82", 2)).size(), 2);

    struct Case { const char* name; const char16_t* typed; const char* cp932; bool ok; };
    // One character that cannot be converted refuses the whole text, so the "a" before it is not
    // delivered either. The real question mark shows that a "?" in the result is not taken for a
    // failed conversion.
    const Case kCases[] = {
        {"plain", u"abcあ", "abcあ", true},
        {"wave dash folds to the full-width tilde", u"\u301C", "～", true},
        {"minus sign folds", u"\u2212", "－", true},
        {"yen sign becomes the backslash", u"\u00A5", "\\", true},
        {"cent sign folds", u"\u00A2", "￠", true},
        {"a character without a cp932 form is refused", u"a\u00E9", "", false},
        {"a real question mark stays", u"?", "?", true},
    };
    for (const Case& c : kCases) {
        std::string out;
        EXPECT_EQ(platform::FromScreen(QString::fromUtf16(c.typed), out), c.ok) << c.name;
        EXPECT_EQ(out, c.cp932) << c.name;
    }
}

TEST_F(Platform, PrivateTemporaryFiles)
{
    std::string temp = platform::CreatePrivateTemp("", "$$$");
    ASSERT_FALSE(temp.empty());
    // An empty directory argument means the home directory, and rfind from position 0 tests only
    // the start of the path.
    EXPECT_EQ(temp.rfind(Home() + "$$$", 0), 0u);
    struct stat st;
    ASSERT_EQ(stat(temp.c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The first file still exists, so a second call has to find another name.
    EXPECT_NE(platform::CreatePrivateTemp("", "$$$"), temp);
}

TEST_F(Platform, FileNamesAtTheScreen)
{
    EXPECT_EQ(platform::FileNameToScreen(u8"ログ.LOG"), QString::fromUtf8(u8"ログ.LOG"));
    // The same name as cp932 bytes has to look the same on screen as the UTF-8 one above. The way
    // back from the screen gives UTF-8.
    EXPECT_EQ(platform::FileNameToScreen("ログ.LOG"), QString::fromUtf8(u8"ログ.LOG")) << "cp932 bytes";
    EXPECT_EQ(platform::FileNameFromScreen(QString::fromUtf8(u8"ログ.LOG")), std::string(u8"ログ.LOG"));
    char32_t bad = 0;
    std::string out;
    // The optional last argument receives the character that could not be converted.
    EXPECT_FALSE(platform::FromScreen(QString::fromUtf8(u8"caf\u00E9"), out, &bad));
    EXPECT_EQ(bad, 0xE9u);
}

TEST_F(Platform, ProgramsStartWithoutAShell)
{
    // Quotes keep the blank inside the first word and are removed, and the two blanks before +5 do
    // not produce an empty word.
    EXPECT_EQ(CommandWords("\"/opt/my editor/ed\" -n  +5"),
              (std::vector<std::string>{"/opt/my editor/ed", "-n", "+5"}));
    // A file name with shell characters is one argument and is never interpreted.
    std::string out = Home() + "out $(touch pwned); 'q'.log";
    pid_t pid = platform::StartProgram("/bin/sh -c 'true'", {});
    ASSERT_GT(pid, 0);
    platform::WaitProgram(pid);
    // The name goes in through the argument list and is not split into words, although it contains
    // blanks and quotes.
    pid = platform::StartProgram("touch", {out});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(platform::WaitProgram(pid), 0);
    EXPECT_TRUE(FileExists(out));
    // Had a shell run the embedded command, its file would have appeared in the working directory.
    EXPECT_FALSE(FileExists("pwned"));
    EXPECT_EQ(platform::StartProgram(Home() + "no-such-program", {}), -1);
}

TEST_F(Platform, TimersById)
{
    std::vector<int> fired;
    // The callback refers to the very object being constructed, which works because it runs only
    // later, from the event loop. Killing its own id there turns a repeating timer into one that
    // fires once.
    platform::Timers timers([&](int id) {
        fired.push_back(id);
        if (id == 789)
            timers.Kill(789);
    });
    timers.Set(789, 5);
    timers.Set(790, 5);
    // Killed before the event loop has run, so it has no chance to fire despite its equal
    // interval.
    timers.Kill(790);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fired.empty(); }, 1000));
    // 30 ms is six intervals of 5 ms, enough for 789 to show up again if the kill had not worked.
    QTest::qWait(30);
    EXPECT_EQ(fired, std::vector<int>{789});
    EXPECT_FALSE(timers.Running(789));
}

TEST_F(Platform, ScriptedChoosersAndBeeps)
{
    platform::ModalAnswer typed;
    typed.text = "あいう";
    script_.Answer(typed);
    std::string text = "old";
    // The limit is 5 bytes and the answer has 6. A cut at 5 would split the third character, so
    // two characters, 4 bytes, remain.
    EXPECT_TRUE(platform::InputText(nullptr, "頁マーク入力", "頁ﾏｰｸ(2ｶﾗﾑ迄）を入力下さい", text, 5));
    EXPECT_EQ(text, "あい");                               // cut before half a character
    EXPECT_FALSE(platform::InputText(nullptr, "c", "p", text, 5));   // empty script: cancel
    EXPECT_EQ(text, "あい");
    platform::Colorref color = 7;
    // The script is still empty, so the choice counts as cancelled and the colour keeps its value.
    EXPECT_FALSE(platform::ChooseColor(nullptr, color));
    EXPECT_EQ(color, 7u);
    // Unlike the choosers, a message box without a scripted answer returns Yes here.
    EXPECT_EQ(platform::MessageBox(nullptr, "q", "MIRUKA", platform::Icon::Question, platform::Buttons::YesNoCancel),
              platform::IdYes);
    platform::Beep();
    EXPECT_EQ(script_.Beeps(), 1);
    // Two text inputs, the colour and the message box make four. The beep is counted separately.
    ASSERT_EQ(script_.Calls().size(), 4u);
    EXPECT_EQ(script_.Calls()[0].caption, "頁マーク入力");
    EXPECT_EQ(script_.Calls()[0].text, "頁ﾏｰｸ(2ｶﾗﾑ迄）を入力下さい");
    EXPECT_EQ(script_.Calls()[2].kind, platform::ModalKind::Color);
}

TEST_F(Platform, ClipboardAndWaitCursor)
{
    platform::SetClipboardText("引用＞テキスト");
    EXPECT_EQ(platform::ClipboardText(), "引用＞テキスト");
    {
        platform::WaitCursor wait;
        EXPECT_TRUE(platform::WaitCursor::Showing());
        wait.Restore();
        EXPECT_FALSE(platform::WaitCursor::Showing());
        wait.Resume();
        EXPECT_TRUE(platform::WaitCursor::Showing());
    }
    EXPECT_FALSE(platform::WaitCursor::Showing());
}

TEST_F(Platform, FontAndColourRecords)
{
    // Red sits in the lowest byte: 1 + 2 * 256 + 3 * 65536 is 0x030201.
    EXPECT_EQ(platform::Rgb(1, 2, 3), 0x030201u);
    EXPECT_EQ(platform::FromQColor(platform::ToQColor(0x00C08040u)), 0x00C08040u);
    platform::LogFontA f{};
    // A negative height gives the character size in pixels, so -16 becomes a pixel size of 16 and
    // has to come back as -16.
    f.lfHeight = -16;
    f.lfWeight = 700;
    std::strcpy(f.lfFaceName, "IPAGothic");
    QFont q = platform::ToQFont(f);
    EXPECT_EQ(q.pixelSize(), 16);
    EXPECT_TRUE(q.bold());
    platform::LogFontA back = platform::FromQFont(q);
    EXPECT_EQ(back.lfHeight, -16);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_STREQ(back.lfFaceName, "IPAGothic");
}

}  // namespace
}  // namespace miruka::testing
