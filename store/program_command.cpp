/*
 * Builds the command lines as two parallel forms of the same settings: a list of words to start
 * the program with, and one plain string of the whole line. The response editor's line goes
 * through the editor's or the software's builder, depending on whether a line parameter is set.
 */
#include "store/program_command.h"

namespace miruka {

bool ProgramNotSet(const std::string& setting)
{
    return setting.find('*') != std::string::npos;
}

std::string EditorLineParameter(const std::string& editPara, long line)
{
    if (editPara.empty()) return std::string();
    // Joined without a blank, so "+" and 12 give "+12", while "-l " and 12 give "-l 12", which
    // EditorCommandLine later splits in two.
    return editPara + std::to_string(line);
}

ProgramCommandLine EditorCommandLine(const std::string& resEditor, const std::string& parameter,
                                     const std::string& file)
{
    ProgramCommandLine line;
    line.arguments = CommandWords(resEditor);
    for (std::string& word : CommandWords(parameter)) line.arguments.push_back(std::move(word));
    line.arguments.push_back(file);
    // Nothing is quoted here, so a file name with a blank can't be told apart in the text; only
    // the arguments keep it whole.
    line.text = resEditor + " " + parameter + " " + file;
    return line;
}

ProgramCommandLine ResponseEditorCommandLine(const std::string& resEditor, const std::string& editPara,
                                             long lineNumber, const std::string& file)
{
    // An empty parameter would add no argument here but leave two blanks in the text, hence the
    // other builder.
    if (!editPara.empty()) return EditorCommandLine(resEditor, EditorLineParameter(editPara, lineNumber), file);
    return SoftCommandLine(resEditor, file);
}

ProgramCommandLine SoftCommandLine(const std::string& softName, const std::string& file)
{
    ProgramCommandLine line;
    line.arguments = CommandWords(softName);
    line.arguments.push_back(file);
    line.text = softName + " " + file;
    return line;
}

bool AcceptableEditor(const std::string& path)
{
    return path.find("MIRUKA") == std::string::npos;
}

std::string DirectorySettingOf(const std::string& typed)
{
    // The empty test comes first because back() needs a character, and "/" alone would name the
    // root directory.
    if (typed.empty() || typed.back() == '/') return typed;
    return typed + "/";
}

}  // namespace miruka
