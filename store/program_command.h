#pragma once
// The command lines of the outside programs, for the title window and the article
// windows alike: the editor ("%s %s %s": the editor, the line parameter, the file),
// the response editor, and the registered software ("%s %s": the program, the
// file). A program is started without a shell: the setting, the user's own text, is
// split into words (blanks separate, double quotes group), and every file name or
// parameter built from a log is an argument of its own, whatever it holds.
#include <string>
#include <vector>

#include "store/command_words.h"

namespace miruka {

// A setting holding "*" names no program (the default "*" of a fresh setting).
bool ProgramNotSet(const std::string& setting);

// The editor's line parameter: "%s%ld" with EditPara and the line, or empty when
// EditPara is empty.
std::string EditorLineParameter(const std::string& editPara, long line);

struct ProgramCommandLine {
    std::vector<std::string> arguments;   // the program's words, then its arguments
    std::string text;                      // the line as the user would type it
};

// The editor on `file`. The parameter (EditPara and a number) is split into words like
// the setting it comes from; an empty one adds no argument (the text keeps its two
// blanks). The file is one argument.
ProgramCommandLine EditorCommandLine(const std::string& resEditor, const std::string& parameter,
                                     const std::string& file);
// The response editor on `file`: "%s %s%d %s" with the editor, EditPara and the
// response line number when EditPara is set, else "%s %s" (no parameter at all).
ProgramCommandLine ResponseEditorCommandLine(const std::string& resEditor, const std::string& editPara,
                                             long lineNumber, const std::string& file);
// The registered software on `file`.
ProgramCommandLine SoftCommandLine(const std::string& softName, const std::string& file);

// The editor setting takes a chosen file unless its name holds "MIRUKA" (with case):
// the program itself is never its own editor.
bool AcceptableEditor(const std::string& path);

// A directory setting (ISHdir, Resumdir) after its input dialog: "/" appended unless it
// is empty or already ends with one.
std::string DirectorySettingOf(const std::string& typed);

}  // namespace miruka
