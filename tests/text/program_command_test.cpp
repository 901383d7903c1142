#include "store/program_command.h"

#include <gtest/gtest.h>

namespace miruka {
namespace {

using Words = std::vector<std::string>;

TEST(ProgramCommand, EditorLinesAreArgumentVectors)
{
    struct Case {
        const char* editor;
        const char* editPara;
        long line;
        const char* file;
        Words arguments;
        const char* text;
    };
    const Case cases[] = {
        // EditPara -l, the article starting at line 120.
        {"/usr/bin/vi", "-l", 120, "/log/A.LOG", {"/usr/bin/vi", "-l120", "/log/A.LOG"}, "/usr/bin/vi -l120 /log/A.LOG"},
        // An empty EditPara: no argument for it, two blanks in the line.
        {"/usr/bin/vi", "", 120, "/log/A.LOG", {"/usr/bin/vi", "/log/A.LOG"}, "/usr/bin/vi  /log/A.LOG"},
        // The setting's own words and quotes; a file with blanks and shell characters
        // stays one argument.
        {"\"/opt/my editor/ed\" --wait", "+", 7, "/log/a b;rm -rf $HOME.LOG",
         {"/opt/my editor/ed", "--wait", "+7", "/log/a b;rm -rf $HOME.LOG"},
         "\"/opt/my editor/ed\" --wait +7 /log/a b;rm -rf $HOME.LOG"},
        // A parameter with a blank in EditPara gives two words.
        {"emacs", "-n +", 3, "x.log", {"emacs", "-n", "+3", "x.log"}, "emacs -n +3 x.log"},
    };
    for (const Case& c : cases) {
        const ProgramCommandLine line = EditorCommandLine(c.editor, EditorLineParameter(c.editPara, c.line), c.file);
        EXPECT_EQ(line.arguments, c.arguments) << c.text;
        EXPECT_EQ(line.text, c.text);
    }
}

TEST(ProgramCommand, TheResponseEditorJoinsTheLineNumberToEditPara)
{
    const ProgramCommandLine with = ResponseEditorCommandLine("vi", "-c +", 5, "/res/a b.txt");
    EXPECT_EQ(with.arguments, (Words{"vi", "-c", "+5", "/res/a b.txt"}));
    EXPECT_EQ(with.text, "vi -c +5 /res/a b.txt");
    // Without EditPara the line has no parameter and one blank.
    const ProgramCommandLine without = ResponseEditorCommandLine("vi", "", 5, "/res/a.txt");
    EXPECT_EQ(without.arguments, (Words{"vi", "/res/a.txt"}));
    EXPECT_EQ(without.text, "vi /res/a.txt");
}

TEST(ProgramCommand, RegisteredSoftwareGetsTheLogAsOneArgument)
{
    const ProgramCommandLine line = SoftCommandLine("/usr/bin/tool -x", "/log/my log.LOG");
    EXPECT_EQ(line.arguments, (Words{"/usr/bin/tool", "-x", "/log/my log.LOG"}));
    EXPECT_EQ(line.text, "/usr/bin/tool -x /log/my log.LOG");
}

TEST(ProgramCommand, SettingRules)
{
    EXPECT_TRUE(ProgramNotSet("*"));
    EXPECT_TRUE(ProgramNotSet("/usr/bin/*"));
    EXPECT_FALSE(ProgramNotSet("/usr/bin/vi"));
    // The program's own name is refused with its case only.
    EXPECT_FALSE(AcceptableEditor("/opt/MIRUKA/bin/vi"));
    EXPECT_FALSE(AcceptableEditor("/usr/bin/MIRUKA"));
    EXPECT_TRUE(AcceptableEditor("/home/miruka/bin/vi"));
    EXPECT_EQ(DirectorySettingOf(""), "");
    EXPECT_EQ(DirectorySettingOf("/ish"), "/ish/");
    EXPECT_EQ(DirectorySettingOf("/ish/"), "/ish/");
}

}  // namespace
}  // namespace miruka
