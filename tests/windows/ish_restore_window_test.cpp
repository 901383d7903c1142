// ISH restore (117) driven as a user does: a forum log whose messages carry ISH files,
// the current or marked articles restored into ISHdir, the question for a name that
// exists, and the user's outside library taking over when it is in the program
// directory.
#include <QCoreApplication>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/windows/fresh_home.h"

namespace miruka::testing {
namespace {

// Reads a whole test vector in binary mode, so CRs and high bytes arrive unchanged and a restored
// file can be compared with it byte for byte.
std::string Vector(const std::string& name)
{
    std::ifstream in(std::string(MIRUKA_SHARED_DIR) + "/ish-vectors/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text without CRs and without the given lines (counted from 1).
std::string Body(const std::string& crlf, const std::set<int>& drop = {})
{
    // CRs go because ForumLog puts one before each newline again; one left here would be doubled
    // in the log. Dropping {2} from "a\r\nb\r\nc" gives "a\nc".
    std::string out;
    int number = 1;
    for (size_t at = 0; at < crlf.size(); ++number) {
        size_t end = crlf.find('\n', at);
        // A line reaches past its newline; a last line without one ends with the text.
        end = end == std::string::npos ? crlf.size() : end + 1;
        // A dropped line loses its newline too but still counts, so the numbers in drop refer to
        // the lines of the unshortened text.
        if (drop.count(number) == 0)
            for (size_t i = at; i < end; ++i)
                if (crlf[i] != '\r') out += crlf[i];
        at = end;
    }
    return out;
}

// Each test writes a log with Load, selects or marks articles, runs CM_ISH_RESTORE and then
// compares three things: the files in out_, the scripted message boxes and what is left in the
// program directory. The message boxes are answered by script_, so an answer has to be queued
// before the command that asks.
class IshRestoreWindow : public FreshHome {
protected:
    IshRestoreWindow()
    {
        window_ = std::make_unique<TMyWindow>();
        window_->show();
        QCoreApplication::processEvents();
        // The "/" at the end belongs to the value: file names are appended to it directly, and the
        // messages and the corrected setting are compared with it in this form.
        out_ = Home() + "out/";
        ::mkdir(out_.c_str(), 0700);
    }

    // A forum log of messages 1, 2, 3...: each body is the given text.
    std::string ForumLog(const std::vector<std::string>& bodies)
    {
        std::string text = "- FMIRU  MES( 3):雑談の部屋          -\n";
        for (size_t k = 0; k < bodies.size(); ++k) {
            char head[160];
            // For k = 0 this gives message 00001 from GHC00000, titled ファイル1 and dated 97/05/01.
            std::snprintf(head, sizeof head, "%05zu/00000 GHC%05zu 山田太郎         ファイル%zu\n( 3)   97/05/%02zu 21:00\n\n",
                          k + 1, k, k + 1, k + 1);
            // The added newline makes the next message head start on a line of its own even when
            // the body ends without one.
            text += head + bodies[k] + "\n";
        }
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        const std::string path = Home() + "ISH.LOG";
        WriteFile(path, crlf);
        return path;
    }

    // The count check proves that each body became one article, so positions in the tests match
    // indexes in bodies. The setting is made after the window has loaded the log.
    void Load(const std::vector<std::string>& bodies)
    {
        window_->Load(false, ForumLog(bodies));
        ASSERT_EQ(window_->State().shownCount, static_cast<int>(bodies.size()));
        window_->Config().ishDir = out_;
    }

    // A set, because a directory is listed in no fixed order.
    std::set<std::string> OutNames() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(out_)) names.insert(e.path().filename().string());
        return names;
    }
    // Nothing the restore made is left in the program directory.
    std::set<std::string> TempFiles() const
    {
        // Looks in the program directory, not in out_; rfind at position 0 tests for the "$$$"
        // prefix.
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Home()))
            if (e.path().filename().string().rfind("$$$", 0) == 0) names.insert(e.path().filename().string());
        return names;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> t;
        for (const platform::ModalCall& c : script_.Messages()) t.push_back(c.text);
        return t;
    }

    std::unique_ptr<TMyWindow> window_;
    std::string out_;
};

TEST_F(IshRestoreWindow, TheCurrentArticleIsRestoredWhenNothingIsMarked)
{
    // The ISH file is in the second article, so a restore that took the first one instead would
    // find nothing.
    Load({"ただの本文", Body(Vector("r3000.sjis.ish"))});
    window_->SelectPosition(1);
    window_->Command(CM_ISH_RESTORE);
    EXPECT_EQ(OutNames(), std::set<std::string>{"r3000.bin"});
    EXPECT_EQ(ReadFile(out_ + "r3000.bin"), Vector("r3000.bin"));
    ASSERT_EQ(script_.Messages().size(), 1u);
    // One message sums up the run: the directory first, then a line for each file.
    EXPECT_EQ(Messages()[0], "ISH復元先: " + out_ + "\r\nr3000.bin  3000 bytes  ok");
    EXPECT_EQ(script_.Messages()[0].icon, platform::Icon::Information);
    EXPECT_EQ(TempFiles(), std::set<std::string>{});
    EXPECT_EQ(window_->State().markCounter, 0);
}

TEST_F(IshRestoreWindow, MarkedArticlesAreRestoredTogetherAndFailuresNamed)
{
    Load({Body(Vector("r300.jis7.ish")), "ただの本文", Body(Vector("r9239.nkana.ish"), {11}),
          Body(Vector("r3000.jis8.ish"), {5, 6, 7})});
    // Position 1, the plain text, stays unmarked. The loop ends on position 3, so restoring the
    // other two files shows that the marks count and not only the current article.
    for (int position : {0, 2, 3}) {
        window_->SelectPosition(position);
        window_->Command(CM_MARK);
    }
    ASSERT_EQ(window_->State().markCounter, 3);
    window_->Command(CM_ISH_RESTORE);
    // The file that failed leaves nothing in the directory, not even a partial one.
    EXPECT_EQ(OutNames(), (std::set<std::string>{"r300.bin", "r9239.bin"}));
    EXPECT_EQ(ReadFile(out_ + "r9239.bin"), Vector("r9239.bin"));
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "ISH復元先: " + out_ + "\r\nr300.bin  300 bytes  ok\r\nr9239.bin  9239 bytes  repaired 1"
                             "\r\nr3000.bin  3000 bytes  failed: block 1 of 1 cannot be repaired (3 data lines lost)");
    // One failure among the files is enough to turn the icon from Information to Warning.
    EXPECT_EQ(script_.Messages()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(window_->State().markCounter, 0) << "the extract took the marks";
}

TEST_F(IshRestoreWindow, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    Load({Body(Vector("r300.sjis.ish"))});
    // Contents unlike the vector show whether the old file was kept or replaced.
    WriteFile(out_ + "r300.bin", "mine");
    script_.Answer(platform::IdNo);
    window_->Command(CM_ISH_RESTORE);
    // At least one, since the question comes first and other messages may follow it.
    ASSERT_GE(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, "「r300.bin」は既にあります。\r\n上書きしますか？\r\n\r\n"
                                          "いいえ: 新しい名前 (r300.bin.1 など) で保存します");
    EXPECT_EQ(script_.Messages()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(ReadFile(out_ + "r300.bin"), "mine");
    EXPECT_EQ(ReadFile(out_ + "r300.bin.1"), Vector("r300.bin"));

    // With Yes the file is written under its own name, and the r300.bin.1 of the first run stays
    // as it was.
    script_.Answer(platform::IdYes);
    window_->Command(CM_ISH_RESTORE);
    EXPECT_EQ(ReadFile(out_ + "r300.bin"), Vector("r300.bin"));
    EXPECT_EQ(OutNames(), (std::set<std::string>{"r300.bin", "r300.bin.1"}));
}

TEST_F(IshRestoreWindow, ADirectorySettingNamingAFileKeepsItsDirectory)
{
    Load({Body(Vector("r300.nkana.ish"))});
    // The last part is cut off although no OUT.TXT exists, and the shortened directory is written
    // back to the setting.
    window_->Config().ishDir = out_ + "OUT.TXT";
    window_->Command(CM_ISH_RESTORE);
    EXPECT_EQ(window_->Config().ishDir, out_);
    EXPECT_EQ(OutNames(), std::set<std::string>{"r300.bin"});

    // Here the last part is an existing directory, so it is kept and only gains its "/".
    window_->Config().ishDir = out_.substr(0, out_.size() - 1);   // no "/" at the end
    window_->Command(CM_ISH_RESTORE);
    EXPECT_EQ(window_->Config().ishDir, out_);
}

TEST_F(IshRestoreWindow, AnArticleWithoutIshSaysSo)
{
    Load({"ただの本文"});
    window_->Command(CM_ISH_RESTORE);
    ASSERT_EQ(Messages(), std::vector<std::string>{"ISHﾌｧｲﾙが見つかりません"});
    EXPECT_EQ(OutNames(), std::set<std::string>{});
}

TEST_F(IshRestoreWindow, TheUsersOutsideLibraryIsCalledFromTheProgramDirectory)
{
    Load({Body(Vector("r300.jis7.ish"))});
    // The library has to be in place before the command runs; its presence in the program
    // directory is what turns the restore over to it.
    std::filesystem::copy_file(MIRUKA_FAKE_ISH_LIBRARY, Home() + "libish32.so");
    window_->Command(CM_ISH_RESTORE);
    const std::string calls = ReadFile(Home() + "library-calls.txt");
    // The first line of the record holds the arguments: the temporary file's path, a space, then
    // the switches with the target directory.
    const std::string first = calls.substr(0, calls.find('\n'));
    EXPECT_EQ(first.rfind(Home() + "$$$.tmp", 0), 0u) << first;
    EXPECT_EQ(first.substr(first.find(' ')), " /q /f=" + out_);
    // The rest of the record shows that the temporary file still existed during the call and that
    // a window was passed.
    EXPECT_EQ(calls.substr(first.size()), "\nfile there\nwindow\n");
    EXPECT_TRUE(script_.Messages().empty()) << "the library shows what it does";
    EXPECT_EQ(OutNames(), std::set<std::string>{});
    EXPECT_EQ(TempFiles(), std::set<std::string>{}) << "the temporary file is deleted afterwards";
}

TEST_F(IshRestoreWindow, ALibraryInTheCurrentDirectoryIsNotUsed)
{
    Load({Body(Vector("r300.jis7.ish"))});
    const std::string cwd = Home() + "cwd/";
    ::mkdir(cwd.c_str(), 0700);
    std::filesystem::copy_file(MIRUKA_FAKE_ISH_LIBRARY, cwd + "libish32.so");
    // The current directory belongs to the whole process, so it is put back right after the
    // command, before the results are checked.
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
    window_->Command(CM_ISH_RESTORE);
    ASSERT_EQ(::chdir(old), 0);
    EXPECT_FALSE(std::filesystem::exists(Home() + "library-calls.txt"));
    EXPECT_EQ(OutNames(), std::set<std::string>{"r300.bin"}) << "the own decoder ran";
}

}  // namespace
}  // namespace miruka::testing
