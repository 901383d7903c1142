// Response files from a macro file: the response title and the reply prefixes, the "$"
// macros, the numbered names, the title line and its dialog, the recipients, and log
// texts that try to steer a response file's path.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "artwin/text/macro_file.h"
#include "artwin/text/response_file.h"
#include "artwin/text/response_title.h"
#include "store/text_utils.h"
#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

struct TitleCase {
    const char* name;
    const char* title;
    // Decides whether a full-width blank ends the title: it does below 40, and from 40 on it is
    // kept.
    int kind;
    const char* want;
};
// A prefix is taken off once, so "RE#1RE:abc" keeps its second "RE:". Counting starts from an
// unnumbered prefix as one, which makes "Re:" into "RE^2:". When a title contains "$8", each "$"
// in it becomes a blank, so the "$1" in that row changes too. The last title has 43 bytes and
// loses its final three.
const TitleCase kTitleCases[] = {
    {"a numbered reply counts one up", "RE^3:Hello", 2, "RE^4:Hello"},
    {"a first reply becomes the second", "Re:Hello", 2, "RE^2:Hello"},
    {"a comment prefix is numbered as Co", "co:abc", 2, "Co^2:abc"},
    {"a reference after the colon loses its prefix", "RE:#123 Hello", 2, " Hello"},
    {"a reference by digits loses its prefix", "RE12 Hello", 2, " Hello"},
    {"a prefix right behind a removed one stays", "RE#1RE:abc", 2, "RE:abc"},
    {"the quoted part after > is kept", "tanaka>hello", 2, "hello"},
    {"a title ending with > is kept whole", "tanaka>", 2, "tanaka>"},
    {"a full-width word ends the title below kind 40", "週末の予定　佐藤", 2, "週末の予定"},
    {"from kind 40 the full-width blank stays", "週末の予定　佐藤", 40, "週末の予定　佐藤"},
    {"a leading full-width blank is dropped", "　予定", 2, "予定"},
    {"dollar signs of a $8 title become blanks", "x$8y$1", 2, "x 8y 1"},
    {"cut to 40 bytes", "0123456789012345678901234567890123456789ABC", 2, "0123456789012345678901234567890123456789"},
};

TEST(ResponseTitleTest, SevenStepsOfTheTitleRule)
{
    for (const TitleCase& c : kTitleCases) EXPECT_EQ(ResponseTitle(c.title, c.kind), c.want) << c.name;
}

// The counterpart to the title rule: QuoteName returns the part up to and including the ">", which
// ResponseTitle drops.
TEST(ResponseTitleTest, QuoteName)
{
    EXPECT_EQ(QuoteName("tanaka>hello"), "tanaka>");
    EXPECT_EQ(QuoteName("Re: tanaka>hello"), "tanaka>") << "reply prefix and leading blank dropped";
    EXPECT_EQ(QuoteName(">hello"), "");
    EXPECT_EQ(QuoteName("no quote"), "");
    // 17 letters stand before the ">", one over the limit, and the result is empty rather than
    // cut.
    EXPECT_EQ(QuoteName("abcdefghijklmnopq>x"), "") << "longer than 16 bytes";
}

struct PartCase {
    const char* name;
    const char* text;
    const char* want;
};
// Separators, control bytes and dots at the start each become "_", while later dots stay:
// "../../x" turns its first three characters into "___", keeps "..", and ends in "_x". The literal
// with control bytes is split because "b" is a hex digit and would otherwise be read as part of
// the \x7f escape. In the row with byte 0x5C, that byte is a backslash in value but the second
// half of a character, so replacing byte by byte would break the text.
const PartCase kPartCases[] = {
    {"a climb out of the directory", "../../x", "___.._x"},
    {"an absolute path", "/etc/passwd", "_etc_passwd"},
    {"a backslash path", "..\\x", "___x"},
    {"control bytes", "a\x01\x1f\x7f" "b", "a___b"},
    {"a hidden name", ".profile", "_profile"},
    {"a trail byte 0x5C stays in its character", "ソフト", "ソフト"},
    {"plain text", "FGALAXY", "FGALAXY"},
};

TEST(ResponseFileTest, LogTextsBecomeOneHarmlessNamePart)
{
    for (const PartCase& c : kPartCases) EXPECT_EQ(SafeNamePart(c.text), c.want) << c.name;
}

// A private directory with a macro file and an article built field by field.
class MacroRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name into this array, so it cannot be a constant.
        char pattern[] = "/tmp/miruka_macro_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The closing slash lets the tests append file names directly, and marks the path as a
        // directory in item lines.
        dir_ = std::string(pattern) + "/";
        InitArticle(article_, 2, 1, 0, 0);
        // The number is padded with blanks on the left to 9 characters, and $4 is expected to
        // print it without them.
        std::snprintf(article_.number, sizeof article_.number, "%9s", "21");
        std::snprintf(article_.id, sizeof article_.id, "%s", "GHX01234");
        std::snprintf(article_.handle, sizeof article_.handle, "%s", "佐藤　一郎");
        std::snprintf(article_.title, sizeof article_.title, "%s", "RE:通信ソフトの設定");
        std::snprintf(in_.forum.code, sizeof in_.forum.code, "%s", "FPCUG");
        std::snprintf(in_.forum.name, sizeof in_.forum.name, "%s", "パソコン通信雑談");
        in_.forum.number = 4;
        // A pointer and not a copy, so a test may change article_ right up to its Run.
        in_.article = &article_;
        in_.lineTopper = ">";
        in_.rows = {"ログの取り方を", "教えてください。"};
        // A fixed moment, 3 May 1997 at 09:04:07, so that the date and time macros have known
        // results.
        in_.clock = MacroClock{1997, 5, 3, 9, 4, 7, 5};
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Replaces macro.def on each call. Binary mode keeps the CRLF line ends as the test wrote
    // them.
    std::string WriteMacro(const std::string& text)
    {
        const std::string path = dir_ + "macro.def";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(path, text)) << path;
        return text;
    }

    // Stands in for the dialogs: it answers from a prepared list and records what it was asked, so
    // a test can check both.
    struct Prompts : ResponsePrompts {
        std::vector<std::string> answers;   // entries, one per dialog; "" cancels
        std::vector<std::string> proposed;
        std::vector<int> overflows;
        bool acceptOverflow = true;
        std::vector<std::string> errors;
        bool EditTitle(std::string& title) override
        {
            proposed.push_back(title);
            // An empty answer is not removed from the list, so every later dialog is cancelled as
            // well. A list that has run out cancels too.
            if (answers.empty() || answers.front().empty()) return false;
            title = answers.front();
            answers.erase(answers.begin());
            return true;
        }
        bool AcceptTitleOverflow(int excess) override
        {
            overflows.push_back(excess);
            return acceptOverflow;
        }
        void ShowError(const char* message) override { errors.push_back(message); }
    };

    // Writes the macro file anew and runs one item of it. Response files from earlier runs in the
    // same test stay, which the numbering and append tests rely on.
    MacroRunResult Run(const std::string& macro, int number)
    {
        return RunMacroItem(WriteMacro(macro), number, in_, prompts_);
    }

    std::string dir_;
    Article article_{};
    MacroArticle in_;
    Prompts prompts_;
};

TEST_F(MacroRunTest, NumberedFilesInTheDirectoryOfTheItemLine)
{
    // With resfile=0 the item line names a directory, and the file is called after the forum code
    // with a number behind it.
    const std::string macro = "resfile=0\r\n#03 'ResMsg'=" + dir_ + "\r\nbody\r\n";
    const MacroRunResult first = Run(macro, 3);
    ASSERT_TRUE(first.written);
    // No extension in the name: none is added, not even a lone "." (a different file).
    EXPECT_EQ(first.path, dir_ + "FPCUG1");
    EXPECT_TRUE(first.newFile);
    EXPECT_EQ(Read(first.path), "body\r\n");
    const MacroRunResult second = Run(macro, 3);
    // FPCUG1 exists after the first run, so the next free number is 2.
    EXPECT_EQ(second.path, dir_ + "FPCUG2");
}

TEST_F(MacroRunTest, ExpandsTheMacrosOfABodyLine)
{
    // The title contains "$1" and backquotes, which have to reach the file unchanged.
    std::snprintf(article_.title, sizeof article_.title, "%s", "RE:題名$1`x`");
    // $j is the forum code without its first letter, $h the handle up to the full-width blank, $YY
    // and $Y the year in four and two digits. The title brings its own numbered prefix, so the
    // "RE: " typed before $8 is replaced. In "$x$" the unknown macro keeps its letter and loses
    // the dollar, and the dollar at the line end vanishes. $b writes each quoted row with the line
    // topper in front.
    const std::string macro = "resfile=2\r\n#03 'ResMsg'=out.txt=4\r\n"
                              "$1|$j|$2|$3|$4|$6|$9|$h|$YY/$Y/$M/$D $m $W $w $th:$tm:$ts\r\n"
                              "RE: $8\r\n$x$\r\n$b\r\n";
    SetFixedToday(1997, 5, 3);
    const MacroRunResult r = Run(macro, 3);
    // Reset before the first ASSERT, which could leave the test early with the fixed date still
    // set for later tests.
    SetFixedToday(0, 0, 0);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.path, dir_ + "out.txt") << "a relative path is the macro file's directory";
    EXPECT_EQ(r.lineNumber, 4);
    EXPECT_EQ(Read(r.path),
              "FPCUG|PCUG|4|GHX01234|21|パソコン通信雑談|佐藤　一郎|佐藤|1997/97/05/03 May Sat 土 09:04:07\r\n"
              "RE^2:題名$1`x`\r\n"
              "x\r\n"
              ">ログの取り方を\r\n>教えてください。\r\n")
        << "the title's own $ sequences are not expanded again";
}

TEST_F(MacroRunTest, HostileForumCodeAndIdStayInTheDirectory)
{
    std::snprintf(in_.forum.code, sizeof in_.forum.code, "%s", "../../x");
    char id[] = "a/\x01\x7f" "b";
    // sizeof id includes the closing zero, so the copied ID is terminated. The literal is split to
    // keep "b" out of the hex escape.
    std::memcpy(article_.id, id, sizeof id);
    const MacroRunResult byFolder = Run("resfile=0\r\n#03 'x'=" + dir_ + "\r\nq\r\n", 3);
    ASSERT_TRUE(byFolder.written);
    // The code becomes "___.._x". Its last dot counts as the start of an extension, so the 1 goes
    // in between "___." and "._x".
    EXPECT_EQ(byFolder.path, dir_ + "___.1._x") << "the number goes before the folder's own extension";
    const MacroRunResult byId = Run("resfile=2\r\n#03 'x'=" + dir_ + "$3-$1.txt\r\nq\r\n", 3);
    ASSERT_TRUE(byId.written);
    // With resfile=2 the macros in the path are expanded, and each value is cleaned on its own:
    // the slash and the two control bytes of the ID give "a___b".
    EXPECT_EQ(byId.path, dir_ + "a___b-___.._x.txt");
}

TEST_F(MacroRunTest, AResponseFileIsNeverOpenedThroughALink)
{
    const std::string outside = dir_ + "outside.txt";
    FILE* f = std::fopen(outside.c_str(), "wb");
    std::fputs("keep\n", f);
    std::fclose(f);
    // The link points to an existing ordinary file, so following it would succeed and add the body
    // to that file.
    ASSERT_EQ(symlink(outside.c_str(), (dir_ + "res.txt").c_str()), 0);
    const MacroRunResult r = Run("resfile=2\r\n#03 'x'=res.txt\r\nq\r\n", 3);
    EXPECT_FALSE(r.written);
    ASSERT_EQ(prompts_.errors.size(), 1u);
    EXPECT_STREQ(prompts_.errors[0].c_str(), kResponseFileUnopened);
    EXPECT_EQ(Read(outside), "keep\n");
}

TEST_F(MacroRunTest, AnExistingFileIsAppendedAndItsLinesCounted)
{
    const std::string path = dir_ + "res.txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("one\r\ntwo\r\n", f);
    std::fclose(f);
    const MacroRunResult r = Run("resfile=2\r\n#03 'x'=res.txt=1\r\nthree\r\n", 3);
    ASSERT_TRUE(r.written);
    EXPECT_FALSE(r.newFile);
    EXPECT_EQ(r.lineNumber, 3);
    EXPECT_EQ(Read(path), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(MacroRunTest, TitleModeZeroPadsToTheHandleColumn)
{
    const MacroRunResult r =
        Run("resfile=2\r\n#03 'x'=t.txt\r\nhandle=佐藤=60\r\ntitle=タイトル=0\r\n$T|\r\n", 3);
    ASSERT_TRUE(r.written);
    const std::string text = Read(r.path);
    // The title may take the handle column less 3, here 60 - 3 = 57 bytes. It has 8, gets 49
    // blanks and then one more. The full-width blank takes two bytes, which puts the handle at
    // offset 60.
    const std::string title = std::string("タイトル") + std::string(57 - 8, ' ') + " ";
    EXPECT_EQ(text, title.substr(0, 58) + "　佐藤|\r\n");
    // Mode 0 writes the title without a dialog.
    EXPECT_TRUE(prompts_.proposed.empty());
}

TEST_F(MacroRunTest, TitleDialogCancelRemovesANewFileAndRestoresAnOldOne)
{
    // "before" stands ahead of the title line, so text has already been produced when the dialog
    // is cancelled and has to be undone. Mode 1 opens the dialog, and the empty answer list
    // cancels it.
    const std::string macro = "resfile=2\r\n#03 'x'=t.txt\r\nbefore\r\ntitle=$8=1\r\nafter\r\n";
    const MacroRunResult cancelled = Run(macro, 3);
    EXPECT_FALSE(cancelled.written);
    // The file did not exist before this run, so nothing of it may remain.
    EXPECT_FALSE(PathTaken(dir_ + "t.txt"));
    ASSERT_EQ(prompts_.proposed.size(), 1u);
    EXPECT_EQ(prompts_.proposed[0], "RE^2:通信ソフトの設定");

    FILE* f = std::fopen((dir_ + "t.txt").c_str(), "wb");
    std::fputs("earlier answer\r\n", f);
    std::fclose(f);
    // The same cancel with a file that had text before: only the new part goes.
    EXPECT_FALSE(Run(macro, 3).written);
    EXPECT_EQ(Read(dir_ + "t.txt"), "earlier answer\r\n") << "the user's earlier text is kept";
}

TEST_F(MacroRunTest, TitleBeyondTheHandleColumnAsksAndAsksAgain)
{
    // The first entry is too long for handle column 13 and the second fits. With the overflow
    // refused, the dialog must open again.
    prompts_.answers = {"0123456789012345", "short"};
    prompts_.acceptOverflow = false;
    const MacroRunResult r = Run("resfile=2\r\n#03 'x'=t.txt\r\nhandle=h=13\r\ntitle=t=1\r\n$T\r\n", 3);
    ASSERT_TRUE(r.written);
    ASSERT_EQ(prompts_.overflows.size(), 1u);
    // Column 13 leaves 13 - 3 = 10 bytes for the title, and the entry has 16, so it is 6 over.
    EXPECT_EQ(prompts_.overflows[0], 6);
    EXPECT_EQ(prompts_.proposed[1], "0123456789012345") << "the dialog comes back with the entry";
    // "short" is padded to 10 bytes, followed by one blank, the full-width blank and the handle.
    EXPECT_EQ(Read(r.path), "short      　h\r\n");
}

TEST_F(MacroRunTest, RecipientsWriteOneLinePerAddressWithoutOwnIds)
{
    article_.kind = 1;
    // Sender and receiver headings each start an address, and the indented lines carry further
    // receivers. The document name line gives none.
    const char* const lines[] = {"発信者：GHX01234      佐藤", "受信者：KJP55501      田中", "        MNQ00777",
                                 "        ABC00001", "文書名：予定"};
    for (const char* l : lines) in_.recipients.Collect(l, 1, article_.id);
    // Written in lower case to show that the user's own IDs are matched ignoring case: ABC00001
    // must not appear in the file.
    in_.ownIds = {"abc00001"};
    const MacroRunResult r = Run("resfile=2\r\n#03 'x'=m.txt=2\r\nTO:$3;\r\n", 3);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(Read(r.path), "TO:GHX01234;\r\nTO:KJP55501;\r\nTO:MNQ00777;\r\n");
    // The item line gives 2, and the one body line becomes three, which adds two more: 2 + 2 = 4.
    EXPECT_EQ(r.lineNumber, 4);
}

TEST_F(MacroRunTest, MailCollectsFromAndReplyTo)
{
    RecipientList list;
    list.Collect("From: Taro <taro@example.jp>", 11, "X");
    list.Collect("Reply-To: list@example.jp (list)", 11, "X");
    // A sender line after the reply address must not replace it, while the reply address did
    // replace the sender read first.
    list.Collect("From: other@example.jp", 11, "X");
    ASSERT_EQ(list.Addresses().size(), 1u);
    EXPECT_EQ(list.Addresses()[0], "list@example.jp");
    const std::vector<std::string> to = ResponseRecipients(list, 11, {});
    // The collected address stays bare. The prefix is added only when the recipients are made for
    // kind 11.
    EXPECT_EQ(to[0], "INET:list@example.jp");
}

TEST_F(MacroRunTest, UnreadableMacroFileAndMissingItem)
{
    const MacroRunResult none = RunMacroItem(dir_ + "missing.def", 3, in_, prompts_);
    // A file that cannot be read is flagged and reported once.
    EXPECT_TRUE(none.macroFileUnreadable);
    ASSERT_EQ(prompts_.errors.size(), 1u);
    EXPECT_STREQ(prompts_.errors[0].c_str(), kMacroFileUnreadable);
    // The file has item 4 but not item 3, so nothing is written and no response file is created.
    EXPECT_FALSE(Run("#04 'x'=a.txt\r\nq\r\n", 3).written);
    EXPECT_FALSE(PathTaken(dir_ + "a1.txt"));
}

TEST_F(MacroRunTest, ForumLinesChooseTheFolder)
{
    // All three names are prefixes of the forum name. The longest one wins, and it stands in the
    // middle so that neither the first nor the last match would pass.
    const std::string macro = "resfile=0\r\nforum=パソ=short\r\nforum=パソコン=longer\r\nforum=パ=shorter\r\n"
                              "#02 'x'=" + dir_ + "\r\nq\r\n";
    const MacroRunResult r = Run(macro, 2);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.path, dir_ + "longer1");
}

TEST_F(MacroRunTest, MailItemLooksOnlyAtTheMailForumLine)
{
    // The first forum line would match the forum name, but item 3 must pass over it and take the
    // mail line. The article is still kind 2, so the item number alone decides.
    const std::string macro = "resfile=0\r\nforum=パソ=short\r\nforum=メール=mail\r\n"
                              "#03 'x'=" + dir_ + "\r\nq\r\n";
    const MacroRunResult r = Run(macro, 3);
    ASSERT_TRUE(r.written);
    EXPECT_EQ(r.path, dir_ + "mail1");
}

TEST_F(MacroRunTest, LabelsOfACategory)
{
    // Category 10 covers items 11 to 20, so #11 fills label 0, #13 label 2, and #03 belongs
    // elsewhere. Items without a line get default names. The quotes protect the "=" inside a
    // label.
    const std::string file = WriteMacro("#11 'Forum'=a\r\n#13 'Mail=x'=b\r\n#03 'Other'=c\r\n");
    MacroLabels labels;
    RefreshMacroLabels(file, 10, labels);
    EXPECT_EQ(labels.category, 10);
    EXPECT_EQ(labels.labels[0], "Forum");
    EXPECT_EQ(labels.labels[1], "ResMsg");
    EXPECT_EQ(labels.labels[2], "Mail=x");
    EXPECT_EQ(labels.labels[9], "Res10");

    // The same category again: the labels are read again only when the file changed.
    WriteMacro("#11 'Edited'=a\r\n");
    // Moves the change time far ahead and leaves the access time alone. Two writes in quick
    // succession could carry the same time, and the edit would go unnoticed.
    struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
    RefreshMacroLabels(file, 10, labels);
    EXPECT_EQ(labels.labels[0], "Edited");
    // Item 13 is gone from the file, so its label falls back to the default instead of keeping
    // "Mail=x".
    EXPECT_EQ(labels.labels[2], "Mail");
}

TEST_F(MacroRunTest, AMacroFileThatIsNoOrdinaryFileIsUnreadableAndNeverWaitedFor)
{
    const std::string fifo = dir_ + "macro.fifo";
    // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const MacroRunResult r = RunMacroItem(fifo, 2, in_, prompts_);
    EXPECT_TRUE(r.macroFileUnreadable);
    ASSERT_EQ(prompts_.errors.size(), 1u);
    EXPECT_EQ(prompts_.errors[0], kMacroFileUnreadable);
    MacroLabels labels;
    RefreshMacroLabels(fifo, 0, labels);
    // The labels of an unreadable file are the defaults.
    EXPECT_EQ(labels.labels[0], "Msg");
}

}  // namespace
}  // namespace miruka::testing
