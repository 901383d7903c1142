// The title list report and the RAM ranking of the title window, appended to a file
// chosen with the output chooser.
#include <string>
#include <vector>

#include "platform/modal.h"
#include "store/article_base.h"
#include "store/cp932_text.h"
#include "titlewin/my_window.h"
#include "titlewin/text/ram_ranking_report.h"
#include "titlewin/text/title_list_report.h"

namespace miruka {

namespace {

const char kCaption[] = "MIRUKA";

}  // namespace

bool TMyWindow::ReportCommand(int id)
{
    struct Entry {
        int id;
        int reportKind;
    };
    static const Entry kCommands[] = {
        {CM_TITLE_REPORT, kReportTitleList},
        {CM_RANKING_REPORT, kReportRamRanking},
    };
    for (const Entry& e : kCommands) {
        if (e.id != id) continue;
        if (TitlesShown()) ChooseOutputAndWrite(settings_.writeFile, false, false, e.reportKind);
        return true;
    }
    return false;
}

bool TMyWindow::WriteReport(int reportKind, const std::string& path)
{
    ReportStatus status;
    if (reportKind == kReportTitleList) {
        std::vector<std::string> names;
        for (const std::string& file : state_.loadedFiles) names.push_back(FileNameText(file));
        status = WriteTitleListReport(path, *state_.store, state_.totalCount, names, LineSettings());
    } else {
        platform::WaitCursor wait(this);
        const Article* current = state_.store->At(state_.currentPosition);
        const uint32_t serial = current != nullptr ? current->serial : 0;
        status = WriteRamRanking(path, *state_.store, state_.totalCount);
        // The ranking sorted the store by ID: back into the display order.
        Resort(settings_.displayOrder, current != nullptr ? state_.store->FindBySerial(serial) : 0);
        Refill();
    }
    if (status != ReportStatus::Written)
        platform::MessageBox(this, ReportStatusMessage(status), kCaption, platform::Icon::Error);
    return status == ReportStatus::Written;
}

}  // namespace miruka
