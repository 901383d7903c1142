// ISH restore (117): the marked articles, or the current one when none is marked, go
// through the output chooser into a private temporary file; the user's outside ISH
// library gets it when there is one, else the program's own decoder restores the
// files into ISHdir.
#include <algorithm>

#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/ish_library.h"
#include "platform/modal.h"
#include "store/file_steps.h"
#include "store/ish_restore.h"
#include "store/regular_file.h"
#include "titlewin/my_window.h"
#include "titlewin/text/ish_directory.h"

namespace miruka {

namespace {

const char kCaption[] = "MIRUKA";
// The output chooser writes a file whose name holds "$$$.tmp" without its dialog.
const char kTempPrefix[] = "$$$.tmp";

// One line per file: its name, its size and how it came out.
std::string RestoreReport(const std::string& directory, const std::vector<IshRestored>& files)
{
    std::string text = "ISH復元先: " + directory;
    for (const IshRestored& f : files) {
        text += "\r\n" + f.name + "  " + std::to_string(f.size) + " bytes  " + f.status;
        if (!f.warning.empty()) text += " (" + f.warning + ")";
    }
    return text;
}

}  // namespace

bool TMyWindow::IshCommand(int id)
{
    struct Entry {
        int id;
        void (*run)(TMyWindow&);
    };
    static const Entry kCommands[] = {
        {CM_ISH_RESTORE, [](TMyWindow& w) { if (w.TitlesShown()) w.IshRestore(); }},
    };
    const Entry* entry = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const Entry& e) { return e.id == id; });
    if (entry == std::end(kCommands)) return false;
    entry->run(*this);
    return true;
}

void TMyWindow::IshRestore()
{
    toolbar_.HideTip();
    settings_.ishDir = IshRestoreDirectory(settings_.ishDir);
    const std::string directory = settings_.ishDir;

    // Made exclusively, user-only, in the program directory: never at a name another
    // user could foresee.
    const std::string temp = platform::CreatePrivateTemp(std::string(), kTempPrefix);
    if (temp.empty()) {
        platform::MessageBox(this, "Could not create open", kCaption, platform::Icon::Error);
        return;
    }
    std::string output = temp;
    if (ChooseOutputAndWrite(output, false, false, 0) &&
        !platform::CallIshLibrary(this, IshLibraryCommandLine(temp, directory))) {
        // The temporary file is gone before any question or report is shown.
        std::string text;
        ReadRegularFile(temp, text);
        RemoveFile(temp);
        std::vector<IshRestored> files;
        {
            platform::WaitCursor wait(this);
            files = RestoreIshFiles(text, directory, [this](const std::string& name) {
                const std::string question = "「" + name + "」は既にあります。\r\n上書きしますか？\r\n\r\n"
                                             "いいえ: 新しい名前 (" + name + ".1 など) で保存します";
                return platform::MessageBox(this, question, kCaption, platform::Icon::Question,
                                            platform::Buttons::YesNo) == platform::IdYes
                           ? IshExisting::kReplace
                           : IshExisting::kNewName;
            });
        }
        bool allWritten = !files.empty();
        for (const IshRestored& f : files) allWritten = allWritten && f.written;
        const std::string report = files.empty() ? std::string("ISHﾌｧｲﾙが見つかりません") : RestoreReport(directory, files);
        platform::MessageBox(this, report, kCaption, allWritten ? platform::Icon::Information : platform::Icon::Warning);
    }
    RemoveFile(temp);
    RepaintStatusLine();
}

}  // namespace miruka
