#pragma once
// The platform's fresh home, with the program globals of the windows pointed at it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <string>
#include <vector>

#include "artwin/response_editor.h"
#include "dialogs/multi_open_dlg.h"
#include "tests/platform/platform_home.h"
#include "titlewin/my_window.h"

namespace miruka::testing {

class FreshHome : public PlatformHome {
protected:
    FreshHome() { Globals().programDirectory = platform::ProgramDirectory(); }

    // The next file dialog (600) answered by typing `name` in its pattern box and Enter.
    void AnswerFileDialog(const std::string& name)
    {
        platform::ModalAnswer typed;
        typed.fill = [name](QDialog& d) {
            auto& dialog = static_cast<TMultiOpenDlg&>(d);
            dialog.TypePatternAndEnter(name);
            return dialog.result();
        };
        script_.Answer(typed);
    }
    // Runs the event loop until the response editor has ended (10 s at most); false
    // when it still runs.
    static bool WaitForEditorEnd()
    {
        QElapsedTimer t;
        t.start();
        while (ResponseEditor::Instance().Running() && t.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        QCoreApplication::processEvents();
        return !ResponseEditor::Instance().Running();
    }
    // The lines of a text (what a stand-in program wrote, one argument a line).
    static std::vector<std::string> LinesOf(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0, end;
        while ((end = text.find('\n', start)) != std::string::npos) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
};

}  // namespace miruka::testing
