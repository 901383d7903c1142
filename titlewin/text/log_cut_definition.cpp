/*
 * Turns the bytes of a definition file into parsed lines and names the output of each group.
 * ReadLogCutDefinition gathers a line, strips its line end and hands it to ParseDefinitionLine,
 * whose verdict decides whether it joins the used lines, joins the refused ones or is dropped.
 * ParseOutputField splits OUT around its "$" field, and GroupOutputName later puts a group number
 * in that place. The refused lines keep their number and reason for the message functions.
 */
#include "titlewin/text/log_cut_definition.h"

#include <cstdio>
#include <cstdlib>

#include "store/regular_file.h"

namespace miruka {

namespace {

// Text lines hold no control bytes but the tab (the second byte of a double-byte
// character is never below 0x40).
bool IsText(std::string_view text)
{
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t') return false;
        if (u == 0x7F) return false;
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The "$" field of OUT: mode, block size, prefix and suffix. False when the field is
// neither "YM" nor a number. An OUT with fewer than two "$" has no field.
bool ParseOutputField(LogCutLine& line)
{
    const size_t open = line.out.find('$');
    const size_t close = open == std::string::npos ? std::string::npos : line.out.find('$', open + 1);
    if (close == std::string::npos) {
        line.mode = kCutWhole;
        return true;
    }
    // "LOG$YM$.TXT" gives the prefix "LOG", the field "YM" and the suffix ".TXT". A third "$"
    // stays in the suffix.
    const std::string field = line.out.substr(open + 1, close - open - 1);
    line.prefix = line.out.substr(0, open);
    line.suffix = line.out.substr(close + 1);
    if (field.size() == 2 && (field[0] == 'Y' || field[0] == 'y') && (field[1] == 'M' || field[1] == 'm')) {
        line.mode = kCutYearMonth;
        return true;
    }
    if (!field.empty() && IsDigit(field[0])) {
        long n = 0;
        // The bound ends the loop once n has nine digits, so it stays below 1000000000 and fits an
        // int. A number ends at its first non-digit: "500X" counts as 500.
        for (size_t i = 0; i < field.size() && IsDigit(field[i]) && n < 100000000L; ++i) n = n * 10 + (field[i] - '0');
        line.mode = kCutBlocks;
        // "$50$" becomes blocks of 100. GroupOutputName divides by 100, so smaller blocks could
        // give two groups one name.
        line.blockSize = n < 100 ? 100 : static_cast<int>(n);
        return true;
    }
    return false;
}

LineVerdict Refuse(RefusedLine& refused, int lineNumber, DefinitionProblem problem)
{
    refused.lineNumber = lineNumber;
    refused.problem = problem;
    return LineVerdict::Refused;
}

}  // namespace

LineVerdict ParseDefinitionLine(std::string_view text, int lineNumber, LogCutLine& line, RefusedLine& refused)
{
    // Clears what an earlier line left in the caller's object.
    line = LogCutLine{};
    line.lineNumber = lineNumber;
    // Tested before the length and the bytes, so a comment is not refused for either.
    if (text.empty() || text[0] == '/') return LineVerdict::Comment;
    if (text.size() > static_cast<size_t>(kDefinitionLineBytes))
        return Refuse(refused, lineNumber, DefinitionProblem::LineTooLong);
    if (!IsText(text)) return Refuse(refused, lineNumber, DefinitionProblem::NotText);

    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) return LineVerdict::Ignored;
    const std::string_view key = text.substr(0, equals);
    const std::string_view rest = text.substr(equals + 1);
    // The limit on the rest covers SUB, the second "=" and OUT together.
    if (key.size() > static_cast<size_t>(kDefinitionPartBytes) || rest.size() > static_cast<size_t>(kDefinitionPartBytes))
        return Refuse(refused, lineNumber, DefinitionProblem::PartTooLong);

    std::string_view sub, out = rest;
    const size_t second = rest.find('=');
    // "A=B=C" gives SUB "B" and OUT "C". In "A==C" the second "=" comes first in the rest, so SUB
    // is empty and OUT is "=C".
    if (second != std::string_view::npos && second != 0) {
        sub = rest.substr(0, second);
        out = rest.substr(second + 1);
    }
    if (out.empty()) return LineVerdict::Ignored;
    if (out.size() > static_cast<size_t>(kCutOutputBytes))
        return Refuse(refused, lineNumber, DefinitionProblem::OutputTooLong);

    line.key = std::string(key);
    line.sub = std::string(sub);
    line.out = std::string(out);
    // The parts are already filled in when the field is bad, so the verdict alone tells whether
    // the line counts.
    return ParseOutputField(line) ? LineVerdict::Used : LineVerdict::Ignored;
}

bool ReadLogCutDefinition(const std::string& path, LogCutDefinition& definition)
{
    definition = LogCutDefinition{};
    std::FILE* file = OpenRegularStream(path);   // a FIFO or a device is no definition file
    if (file == nullptr) return false;

    // Only the first bytes of a line are kept: enough to know it is too long. A line
    // too long for any buffer is refused as a whole unless it is a comment.
    constexpr size_t kKept = kDefinitionLineBytes + 1;
    std::string text;
    size_t length = 0;       // the bytes of the line read so far, kept or not
    bool lastWasCr = false;
    int lineNumber = 0;
    auto finishLine = [&]() {
        ++lineNumber;
        // The CR was counted as it was read. A line of 255 bytes with CR LF has length 256 and is
        // cut back to 255, which still fits.
        const size_t contentLength = length - (lastWasCr ? 1 : 0);
        if (text.size() > contentLength) text.resize(contentLength);
        LogCutLine line;
        RefusedLine refused;
        LineVerdict verdict;
        // A line this long has at least one kept byte, so text[0] exists. An overlong comment goes
        // on to the parser, which needs just its first byte.
        if (contentLength > static_cast<size_t>(kDefinitionLineBytes) && text[0] != '/') {
            refused = {lineNumber, DefinitionProblem::LineTooLong};
            verdict = LineVerdict::Refused;
        } else {
            verdict = ParseDefinitionLine(text, lineNumber, line, refused);
        }
        if (verdict == LineVerdict::Used) definition.lines.push_back(std::move(line));
        if (verdict == LineVerdict::Refused) definition.refused.push_back(refused);
        text.clear();
        length = 0;
        lastWasCr = false;
    };
    char buffer[65536];
    size_t n;
    bool atEnd = false;
    while (!atEnd && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            // Further along a line the same byte is a control byte like others, and IsText refuses
            // the line for it.
            if (c == '\x1A' && length == 0) {   // a DOS end-of-file mark
                // The break leaves the inner loop alone; this flag stops the reading as well.
                atEnd = true;
                break;
            }
            if (c == '\n') {
                finishLine();
                continue;
            }
            if (text.size() < kKept) text.push_back(c);
            ++length;
            lastWasCr = c == '\r';
        }
    }
    // A last line without a line end still counts. After a line end or the end mark the length is
    // 0, so no empty line is added.
    if (length > 0) finishLine();
    std::fclose(file);
    return true;
}

std::string GroupOutputName(const LogCutLine& line, int groupValue)
{
    if (line.mode == kCutWhole) return line.out;
    // Block 3 of size 500 gives 3 * 500 / 100 = 15, written "015". The cast comes before the
    // product, so it is worked out as a long. Numbers above 999 keep all their digits.
    const long number = line.mode == kCutBlocks ? static_cast<long>(groupValue) * line.blockSize / 100 : groupValue;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03ld", number);
    return line.prefix + digits + line.suffix;
}

std::string RefusedLineMessage(const RefusedLine& refused)
{
    const char* why = "";
    switch (refused.problem) {
    case DefinitionProblem::LineTooLong: why = "255ﾊﾞｲﾄを越えます"; break;
    case DefinitionProblem::PartTooLong: why = "ｷｰか出力先が127ﾊﾞｲﾄを越えます"; break;
    case DefinitionProblem::OutputTooLong: why = "出力ﾌｧｲﾙ名が81ﾊﾞｲﾄを越えます"; break;
    case DefinitionProblem::NotText: why = "文字でないﾊﾞｲﾄを含みます"; break;
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "ﾛｸﾞｶｯﾄ定義 %d行目: %s", refused.lineNumber, why);
    return buf;
}

std::string RefusedLinesMessage(const std::vector<RefusedLine>& refused, size_t shown)
{
    std::string text;
    for (size_t i = 0; i < refused.size() && i < shown; ++i) text += RefusedLineMessage(refused[i]) + "\r\n";
    // With 7 refused lines and 5 shown, this line reports the other 2.
    if (refused.size() > shown) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "ほか %zu行\r\n", refused.size() - shown);
        text += buf;
    }
    if (!text.empty()) text += "これらの行は使いません";
    return text;
}

}  // namespace miruka
