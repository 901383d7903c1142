/*
 * Writes a store's resume file after ruling out the cases where none is wanted or the path does
 * not fit. Each outcome has its own status, so the caller can choose the message.
 */
#include "titlewin/text/resume_write.h"

#include "titlewin/text/resume_place.h"

namespace miruka {

const char kResumePathTooLongMessage[] = "ﾚｼﾞｭｰﾑの利用は出来ません\r\nﾌｧｲﾙの長さを80ｶﾗﾑ以下でお願いします";
const char kResumeWriteFailedMessage[] = "ﾚｼﾞｭｰﾑﾌｧｲﾙ書き込みに失敗\r\nﾃﾞｨﾚｸﾄﾘ設定を見直してください";

ResumeWrite WriteResume(ArticleBase& store, const std::string& logPath, const std::string& resumDir,
                        const ResumeView& view, std::string* written)
{
    if (store.Count() == 0) return ResumeWrite::kOff;
    // With resume files off, a long path is no reason for a message.
    const std::string directory = ResumeDirectory(resumDir, logPath);
    if (directory.empty()) return ResumeWrite::kOff;
    if (logPath.size() > static_cast<size_t>(kResumePathLimit)) return ResumeWrite::kPathTooLong;
    const std::string file = ResumeFileName(directory, logPath);
    // The header has to be filled before SaveResume stores it with the articles.
    FillResumeHeader(store, logPath, view);
    if (store.SaveResume(file) != 1) return ResumeWrite::kFailed;
    // Set only on success; the caller may pass null.
    if (written) *written = file;
    return ResumeWrite::kWritten;
}

}  // namespace miruka
