#pragma once
// The title list report: a heading with the log's name and today's date, then one line
// per shown title in list order, appended to a text file.
#include <string>
#include <vector>

#include "store/article_base.h"
#include "titlewin/text/report_file.h"
#include "titlewin/text/title_line.h"

namespace miruka {

// The report's text for the shown titles among the first `total` articles.
// `loadedFiles` are the loaded logs' names as text (the heading names the first, or
// "ﾏﾙﾁﾌｧｲﾙ" when there are more); `date` is the heading's "YY/MM/DD".
std::string TitleListReport(const ArticleBase& store, int total, const std::vector<std::string>& loadedFiles,
                            const TitleLineSettings& settings, const std::string& date);

// Appends the report, dated today, to `path`.
ReportStatus WriteTitleListReport(const std::string& path, const ArticleBase& store, int total,
                                  const std::vector<std::string>& loadedFiles, const TitleLineSettings& settings);

}  // namespace miruka
