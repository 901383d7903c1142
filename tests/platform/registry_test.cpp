// The registry file: exact bytes, names ignoring case, the size rule, merging with
// another instance, a save broken between write and rename, a damaged file.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "tests/platform/platform_home.h"

namespace miruka::testing {
namespace {

using platform::RegKey;
using platform::Registry;

// The subkey path as RegKey callers give it; in the file the same key stands under the
// HKEY_CURRENT_USER root, as the hand-written texts below show.
const char kKey[] = "Software\\TORI\\MIRUKA\\File";

class RegistryFile : public PlatformHome {
protected:
    // Counts in a newly parsed copy of the file, not through an open RegKey, so it sees what was
    // really saved. A missing key and a key without values both give 0. The pointer k leads into
    // d, so d has to live until the count is taken.
    int ValueCount()
    {
        platform::RegistryData d = Parsed();
        platform::RegKeyData* k = d.Find(kKey);
        return k ? static_cast<int>(k->values.size()) : 0;
    }
};

TEST_F(RegistryFile, ValuesKeepTypeAndExactBytes)
{
    struct Case { const char* name; std::string text; };
    // Narrow literals here are cp932 bytes and u8 literals are UTF-8: callers pass cp932, while
    // the file holds UTF-8 wherever the text converts.
    const Case kTexts[] = {
        {"Path", "C:\\LOG\\A.LOG"},
        {"Kanji", "あいう～①"},
        {"NotUtf8", std::string("\x82\xA0\xFD", 3)},   // no UTF-8 form: kept as hex(1)
        {"Quote", "say \"hi\""},
        {"Empty", ""},
        {"検索文字列Str00", "値"},   // a value name of its own in cp932
    };
    // The bytes not listed are zero, so the value holds many NULs and would come back short if it
    // were handled as a string.
    const unsigned char blob[60] = {0xF2, 0xFF, 0xFF, 0xFF, 1, 2, 3};
    {
        // No Flush() is called here: the test relies on the key saving its changes when the scope
        // ends. The second key below then reads what was stored.
        std::unique_ptr<RegKey> key = Registry::Instance().CreateKey(kKey);
        ASSERT_TRUE(key);
        for (const Case& c : kTexts)
            key->SetString(c.name, c.text);
        key->SetDword("Number", 0xFFFFFFECu);
        key->SetBinary("Font", blob, sizeof blob);
    }
    std::unique_ptr<RegKey> key = Registry::Instance().CreateKey(kKey);
    for (const Case& c : kTexts) {
        std::string out;
        EXPECT_TRUE(key->QueryString(c.name, 256, out)) << c.name;
        EXPECT_EQ(out, c.text) << c.name;
        // The type has to be String for "NotUtf8" too, although the file spells that value as
        // hex(1).
        EXPECT_EQ(key->Get(c.name)->type, platform::RegType::String) << c.name;
    }
    uint32_t number = 0;
    EXPECT_TRUE(key->QueryDword("Number", number));
    // 0xFFFFFFEC is 2^32 - 20, so the 32 bits read as a signed number give -20; negative settings
    // survive the unsigned DWORD.
    EXPECT_EQ(static_cast<int32_t>(number), -20);
    unsigned char back[60] = {};
    EXPECT_TRUE(key->Query("Font", back, sizeof back));
    EXPECT_EQ(0, memcmp(back, blob, sizeof blob));
    // The file stays readable: the path and the kanji are plain text.
    std::string file = ReadFile(RegistryPath());
    // The file doubles each backslash, and the C++ literal doubles it again, hence four here for
    // one in the value.
    EXPECT_NE(file.find(u8"\"Path\"=\"C:\\\\LOG\\\\A.LOG\""), std::string::npos);
    EXPECT_NE(file.find(u8"\"Kanji\"=\"あいう～①\""), std::string::npos) << file;
    // 82 a0 alone would be a valid cp932 character; the lone fd prevents the conversion. The
    // trailing 00 is the string's terminator, which belongs to the stored bytes.
    EXPECT_NE(file.find("\"NotUtf8\"=hex(1):82,a0,fd,00"), std::string::npos);
}

TEST_F(RegistryFile, NamesMatchIgnoringCaseAndLargerCountsAsMissing)
{
    WriteRegistry(u8"Windows Registry Editor Version 5.00\n\n"
                  u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\File]\n"
                  u8"\"EDITPARA\"=\"12345678901\"\n"
                  u8"\"Long\"=\"123456789012\"\n");
    std::unique_ptr<RegKey> key = Registry::Instance().CreateKey(kKey);
    // The preset text shows whether a query touched its output. A failed one must leave it alone,
    // so callers can put their default there beforehand.
    std::string out = "default";
    EXPECT_TRUE(key->QueryString("EditPara", 12, out));       // 11 bytes and the NUL fit 12
    EXPECT_EQ(out, "12345678901");
    out = "default";
    EXPECT_FALSE(key->QueryString("long", 12, out));          // 13 bytes do not
    EXPECT_EQ(out, "default");
}

TEST_F(RegistryFile, ADoubleByteCharacterMatchesOnlyItself)
{
    // "ア" is 83 41 and "ヂ" 83 61: their second bytes differ only as "A" and "a" do.
    {
        // Folding case byte by byte would turn 61 into 41 inside the second character. Both names
        // would then be the same, and "second" would replace "first".
        std::unique_ptr<RegKey> key = Registry::Instance().CreateKey(kKey);
        key->SetString("アStr00", "first");
        key->SetString("ヂStr00", "second");
    }
    std::unique_ptr<RegKey> key = Registry::Instance().CreateKey(kKey);
    std::string out;
    EXPECT_TRUE(key->QueryString("アstr00", 256, out));
    EXPECT_EQ(out, "first");
    EXPECT_TRUE(key->QueryString("ヂSTR00", 256, out));
    EXPECT_EQ(out, "second");
    EXPECT_EQ(ValueCount(), 2);
    EXPECT_FALSE(platform::SameName("ア", "ヂ"));
    // Half-width kana are single bytes above 7F in cp932. They must not be taken for the first
    // half of a pair, or the letters after them would no longer be folded.
    EXPECT_TRUE(platform::SameName("ｱｰﾃｨｸﾙ検索SetSelNum", "ｱｰﾃｨｸﾙ検索SETSELNUM"));
}

TEST_F(RegistryFile, SavingMergesWhatAnotherInstanceWroteMeanwhile)
{
    // Both keys are opened before either writes, so "mine" cannot have seen "Theirs" at opening.
    // Its Flush() has to add its own change to the file's present contents instead of writing back
    // what it knew.
    std::unique_ptr<RegKey> mine = Registry::Instance().CreateKey(kKey);
    std::unique_ptr<RegKey> theirs = Registry::Instance().CreateKey(kKey);
    theirs->SetString("Theirs", "1");
    // Deleting a value that does not exist must not make the following save fail.
    theirs->DeleteValue("Gone");
    ASSERT_TRUE(theirs->Flush());
    mine->SetString("Mine", "2");
    ASSERT_TRUE(mine->Flush());
    EXPECT_EQ(StringValue(kKey, "Theirs"), "1");
    EXPECT_EQ(StringValue(kKey, "Mine"), "2");
}

TEST_F(RegistryFile, ASaveKilledBetweenWriteAndRenameLeavesTheOldFile)
{
    {
        std::unique_ptr<RegKey> key = Registry::Instance().CreateKey(kKey);
        key->SetString("InputFile", "/old/*.LOG");
    }
    const std::string before = ReadFile(RegistryPath());
    // The save dies in a child process, so the hook's _exit() does not end the test program. The
    // hook is also set in the child's memory only, which leaves the parent's later saves
    // undisturbed.
    pid_t child = fork();
    if (child == 0) {
        Registry::SetSaveHookForTest([] { _exit(42); });   // dies with the new file written aside
        std::unique_ptr<RegKey> key = Registry::Instance().CreateKey(kKey);
        key->SetString("InputFile", "/new/*.LOG");
        key->SetString("Added", std::string(4000, 'x'));
        key->Flush();
        // Reached only if the hook never ran; status 0 instead of 42 then fails the parent's
        // check. _exit() also keeps the child from running on into the parent's part of the test.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42);
    EXPECT_EQ(ReadFile(RegistryPath()), before);
    // Counts the files written aside in the home directory. rfind() with position 0 can match only
    // at the start of the name, so it is a prefix test; a directory that cannot be opened counts
    // as 0.
    auto leftovers = [this] {
        int n = 0;
        if (DIR* d = opendir(Home().c_str())) {
            while (dirent* e = readdir(d))
                n += std::string(e->d_name).rfind(".registry.reg.", 0) == 0;
            closedir(d);
        }
        return n;
    };
    EXPECT_EQ(leftovers(), 1);   // the new contents, never renamed

    // The next save goes through whole.
    {
        std::unique_ptr<RegKey> key = Registry::Instance().CreateKey(kKey);
        key->SetString("InputFile", "/new/*.LOG");
    }
    EXPECT_EQ(StringValue(kKey, "InputFile"), "/new/*.LOG");
    EXPECT_TRUE(Parsed().damagedKeys.empty());
    // The abandoned file of the killed save is gone as well, not just the one this save wrote.
    EXPECT_EQ(leftovers(), 0);
}

TEST_F(RegistryFile, DamagedKeyFailsOnceAndIsKeptAside)
{
    const std::string damaged = u8"Windows Registry Editor Version 5.00\n\n"
                                u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\File]\n"
                                u8"\"InputFile\"=\"/logs/*.LOG\"\n"
                                u8"[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\Char]\n"
                                u8"\"LineTopper\"=dword:zz\n";
    WriteRegistry(damaged);
    EXPECT_TRUE(Registry::Instance().CreateKey(kKey));
    // "zz" is no hexadecimal number, so only this key is damaged. The first opening reports it by
    // returning null, and the next one succeeds.
    EXPECT_FALSE(Registry::Instance().CreateKey("Software\\TORI\\MIRUKA\\Char"));
    EXPECT_TRUE(Registry::Instance().CreateKey("Software\\TORI\\MIRUKA\\Char"));   // once only
    EXPECT_EQ(ReadFile(RegistryPath() + ".damaged"), damaged);
    EXPECT_EQ(StringValue(kKey, "InputFile"), "/logs/*.LOG");   // the good key stays
}

TEST_F(RegistryFile, BinaryGarbageDamagesEveryKey)
{
    // The length is given because the text starts with a NUL and would otherwise be empty: four
    // escaped bytes and the seven letters of "garbage" make 11.
    WriteRegistry(std::string("\x00\x01\xFF\xFEgarbage", 11));
    // The failure is counted for each key separately: both names fail once although neither can be
    // found in the file, and then the first one opens.
    EXPECT_FALSE(Registry::Instance().CreateKey(kKey));
    EXPECT_FALSE(Registry::Instance().CreateKey("Software\\TORI\\MIRUKA\\Atr"));
    EXPECT_TRUE(Registry::Instance().CreateKey(kKey));
    EXPECT_TRUE(FileExists(RegistryPath() + ".damaged"));
}

// A registry file that reaches no further than the program's start: a FIFO nobody
// writes, a directory, a link pointing nowhere, a device.
struct UnusableCase {
    const char* name;
    // Creates the object and tells whether that worked; the path must be free beforehand.
    std::function<bool(const std::string& path)> make;
    mode_t type;   // what stays at the path
};

// Reading the FIFO would wait for a writer, and reading /dev/zero would never reach an end, so the
// kind of file must be checked before its contents are read.
const UnusableCase kUnusable[] = {
    {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, S_IFIFO},
    {"a directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }, S_IFDIR},
    {"a link pointing nowhere", [](const std::string& p) { return ::symlink("/no/such/registry.reg", p.c_str()) == 0; },
     S_IFLNK},
    {"a link to a device", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }, S_IFLNK},
};

TEST_F(RegistryFile, AFileThatIsNotAnOrdinaryFileOpensNoKeyAndIsNeverReplaced)
{
    alarm(30);   // a FIFO that still blocks ends this test program
    for (const UnusableCase& c : kUnusable) {
        // Clears what the previous case left: unlink() removes a FIFO or a link, rmdir() a
        // directory. The call that does not suit fails without effect, so the results are ignored.
        const std::string file = RegistryPath();
        ::unlink(file.c_str());
        ::rmdir(file.c_str());
        ASSERT_TRUE(c.make(file)) << c.name;
        Registry::Instance().ResetForTest();
        EXPECT_FALSE(Registry::Instance().CreateKey(kKey)) << c.name;
        EXPECT_FALSE(Registry::Instance().CreateKey(kKey)) << c.name << ": every time, not once";
        // Writing has to fail too, since a rename onto the path would replace a link or FIFO with
        // an ordinary file.
        EXPECT_FALSE(Registry::Instance().Commit(kKey, {{"InputFile", platform::RegValue{platform::RegType::Dword, "1234"}}}))
            << c.name;
        struct stat st {};
        // lstat() looks at the link itself; stat() would fail on the dangling link and report a
        // device for the other.
        ASSERT_EQ(::lstat(file.c_str(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.name << ": left as it was";
        EXPECT_FALSE(FileExists(file + ".damaged")) << c.name << ": nothing damaged to keep aside";
    }
    // Cancels the timer, which would otherwise kill a later test.
    alarm(0);
}

TEST_F(RegistryFile, TheFileIsParsedOnceAndAgainOnlyWhenItChanged)
{
    std::string text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\TORI\\MIRUKA\\File]\n";
    // The decimal digits are read back as hexadecimal: i = 19999 writes dword:10019999, which is
    // 0x10019999.
    for (int i = 0; i < 20000; ++i)
        text += "\"Value" + std::to_string(i) + "\"=dword:" + std::to_string(10000000 + i) + "\n";
    text += "\"VALUE7\"=dword:00000007\n";   // the same name again: the later line wins
    WriteRegistry(text);

    Registry& registry = Registry::Instance();
    // Counts are compared with this start value because the registry object is shared with the
    // tests that ran before.
    const int before = registry.ParseCount();
    uint32_t v = 0;
    // Three of these keys are not in the file; opening them must not cause another parse either.
    for (const char* key : {"Software\\TORI\\MIRUKA\\File", "Software\\TORI\\MIRUKA\\Atr",
                            "Software\\TORI\\MIRUKA\\Char", "Software\\TORI\\MIRUKA\\MultiOpenDlg"})
        ASSERT_TRUE(registry.CreateKey(key)) << key;
    EXPECT_EQ(registry.ParseCount(), before + 1);

    std::unique_ptr<RegKey> key = registry.CreateKey(kKey);
    EXPECT_TRUE(key->QueryDword("value19999", v));
    EXPECT_EQ(v, 0x10019999u);
    EXPECT_TRUE(key->QueryDword("Value7", v));
    EXPECT_EQ(v, 7u);

    // Another instance writes a file of the same size: it is read anew.
    std::string other = text;
    // Changes Value0, the first match. Old and new text are both 14 characters, so the file size
    // cannot give the change away.
    other.replace(other.find("dword:10000000"), 14, "dword:10000099");
    WriteRegistry(other);
    EXPECT_TRUE(registry.CreateKey(kKey)->QueryDword("Value0", v));
    EXPECT_EQ(v, 0x10000099u);
    EXPECT_EQ(registry.ParseCount(), before + 2);

    // A save of our own is remembered as it was written.
    key = registry.CreateKey(kKey);
    key->SetDword("Value1", 1);
    ASSERT_TRUE(key->Flush());
    // Value1 was 0x10000001 in the file, so 1 can only come from the save just made.
    EXPECT_TRUE(registry.CreateKey(kKey)->QueryDword("VALUE1", v));
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(registry.ParseCount(), before + 2) << "the file was as last read: neither the merge nor the next open parses it";
}

}  // namespace
}  // namespace miruka::testing
