/*
 * Builds the whole report as one string and hands it to the file in a single write. ShownIndexes
 * picks the articles and ColumnText supplies the middle column, so the report follows the list's
 * column mode. The date is an argument of the text builder, and WriteTitleListReport supplies
 * today's.
 */
#include "titlewin/text/title_list_report.h"

#include <cstring>

#include "titlewin/text/title_list_rules.h"

namespace miruka {

namespace {

// The last five characters of the nine-character number, right-aligned in five.
std::string NumberColumn(const Article& a)
{
    // Reading stops at the array's size, so a number filling it without a terminator is fine.
    // "123456789" gives "56789", and "42" gets three blanks in front.
    std::string number(a.number, strnlen(a.number, sizeof a.number));
    if (number.size() > 5) number.erase(0, number.size() - 5);
    if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
    return number;
}

std::string TitleColumn(const Article& a)
{
    std::string title(a.title, strnlen(a.title, sizeof a.title));
    // The width counts bytes, and a title over 58 bytes stays whole.
    if (title.size() < 58) title.append(58 - title.size(), ' ');
    return title;
}

}  // namespace

std::string TitleListReport(const ArticleBase& store, int total, const std::vector<std::string>& loadedFiles,
                            const TitleLineSettings& settings, const std::string& date)
{
    const std::string logName =
        loadedFiles.size() > 1 ? std::string("ﾏﾙﾁﾌｧｲﾙ") : loadedFiles.empty() ? std::string() : loadedFiles.front();
    std::string text = "【 " + logName + " タイトルリスト 】　- " + date + " -\r\n";
    for (int index : ShownIndexes(store, total)) {
        // The dereference relies on ShownIndexes returning no index whose article is missing.
        const Article& a = *store.At(index);
        text += NumberColumn(a) + " " + ColumnText(store, a, settings) + "  " + TitleColumn(a) + "\r\n";
    }
    text += "\r\n";
    return text;
}

ReportStatus WriteTitleListReport(const std::string& path, const ArticleBase& store, int total,
                                  const std::vector<std::string>& loadedFiles, const TitleLineSettings& settings)
{
    ReportFile file(path);
    if (!file.IsOpen()) return ReportStatus::CannotOpen;
    file.Write(TitleListReport(store, total, loadedFiles, settings, ReportDate()));
    return file.Close();
}

}  // namespace miruka
