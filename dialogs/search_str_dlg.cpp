/*
 * Confirms a search text through either of two buttons, which differ only in the flag they store
 * in the caller's variable before calling the inherited Confirm(). The constructor adds the
 * buttons to the base dialog and adapts them to the prompt. The flag is held by reference, so the
 * caller's variable must outlive the dialog.
 */
#include "dialogs/search_str_dlg.h"

#include <QPushButton>

#include "platform/help_viewer.h"

namespace miruka {

namespace {
const int kSearchHelpTopic = 19000;
}

TSearchStrDlg::TSearchStrDlg(QWidget* parent, const std::string& caption, const std::string& prompt,
                             std::string& result, bool& searchCurrentFiles)
    : TLineTopperDlg(parent, kResourceId, caption, prompt, result), searchCurrentFiles_(searchCurrentFiles)
{
    QPushButton* current = AddButton(703, "現用ﾌｧｲﾙ(&A)", 6, 45, 55, 16);
    QPushButton* chosen = AddButton(704, "ﾌｧｲﾙ選択(&F)", 62, 45, 55, 16);
    QPushButton* cancel = AddButton(2, "ｷｬﾝｾﾙ(&C)", 118, 45, 55, 16);
    QPushButton* help = AddButton(785, "&HELP", 174, 45, 55, 16);
    connect(current, &QPushButton::clicked, this, [this] { ConfirmWithCurrentFiles(); });
    connect(chosen, &QPushButton::clicked, this, [this] { ConfirmWithChosenFiles(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(help, &QPushButton::clicked, this, [] { platform::HelpViewer::Instance().ShowTopic(kSearchHelpTopic); });
    current->setDefault(true);
    if (Prompt().compare(0, 2, "再") == 0) {
        // With 703 greyed out, 704 takes over as the default button; confirming through it still
        // stores false in the flag.
        current->setEnabled(false);
        chosen->setText(QStringLiteral("&O K"));
        chosen->setDefault(true);   // Enter confirms the narrowing
    }
}

void TSearchStrDlg::ConfirmWithCurrentFiles()
{
    searchCurrentFiles_ = true;
    Confirm();
}

void TSearchStrDlg::ConfirmWithChosenFiles()
{
    searchCurrentFiles_ = false;
    Confirm();
}

}  // namespace miruka
