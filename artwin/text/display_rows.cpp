#include "artwin/text/display_rows.h"

#include <cstdint>
#include <cstring>

#include "store/file_facts.h"
#include "store/line_classifier.h"
#include "store/mfile.h"
#include "store/text_utils.h"

namespace miruka {

const char kOmissionRow[] = "    <<<  表示省略  >>>";
const char kOverflowRow[] = "    <<<   表示行数Over   >>>";

namespace {

// Room for a line of the reader with every tab expanded (a tab moves to column 81 at
// most, then one column each), and the wrapped bytes carried over from the line before.
constexpr size_t kExpandedBytes = 4 * kMaxLineBytes;

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// The bytes of the line end at the end of `line`: CR LF, a lone LF, or the CR of a
// line whose LF comes in the next read.
size_t LineEndBytes(const std::string& line)
{
    const size_t n = line.size();
    if (n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n') return 2;
    if (n >= 1 && (line[n - 1] == '\n' || line[n - 1] == '\r')) return 1;
    return 0;
}

// Where a line is wrapped: after 80 bytes, or after 79 when the 80th byte is the first
// byte of a double-byte character.
size_t WrapPoint(const std::string& line)
{
    std::string head = line.substr(0, kRowBytes + 1);
    CutAtWidth(head.data(), kRowBytes);
    return std::strlen(head.c_str());
}

bool IsLineEndOnly(const std::string& line) { return line == "\r\n" || line == "\n"; }

// A line of one control or 8-bit byte and its line end shows as one blank.
bool IsSingleOddByte(const std::string& line)
{
    if (line.size() < 2 || LineEndBytes(line) != line.size() - 1) return false;
    const unsigned char c = static_cast<unsigned char>(line[0]);
    return c < 31 || c > 127;
}

class RowBuilder {
public:
    RowBuilder(const Article& a, const RowSettings& settings) : a_(a), settings_(settings) {}

    DisplayRows Build(MFile& reader)
    {
        rows_.rows.reserve(64);
        rowLimit_ = a_.lineCount;
        const std::string heading = HeadingRow(a_, settings_.forumName);
        if (!heading.empty()) {
            Keep(heading);
            ++rowLimit_;
        }
        const char* piece = nullptr;
        int n = 0;
        for (int j = 0; (n = reader.NextLine(piece)) > 0; ++j) {
            if (rows_.Count() >= kMaxDisplayRows) {
                rows_.rows[kMaxDisplayRows - 1] = kOverflowRow;
                break;
            }
            if (rows_.Count() > rowLimit_) break;
            if (!Line(std::string(piece, static_cast<size_t>(n)), j)) break;
        }
        rows_.flags.assign(rows_.rows.size(), 'N');
        return std::move(rows_);
    }

private:
    // One line of the reader; false when the article's text ends before it.
    bool Line(std::string raw, int j)
    {
        // A NUL byte ends the line as the text helpers see it.
        raw.resize(std::strlen(raw.c_str()));
        char expanded[kExpandedBytes];
        ExpandTabs(expanded, raw.c_str(), settings_.tabWidth);
        std::string line = expanded;

        if (carried_) {
            line = a_.kind > 50 && carriedFromAt_ ? std::string() : carry_ + line;
            carry_.clear();
            carried_ = false;
        }
        const bool cut = Wrap(line);
        if (IsSingleOddByte(line)) line = " ";
        if ((a_.kind == 40 || a_.kind == 41) && IsLineEndOnly(line)) headerState_ = 1;

        for (int h = 0; h < 2; ++h) {
            const int hitLine = h == 0 ? a_.hitLine : a_.prevHitLine;
            if (j != hitLine) continue;
            HitRow& hit = rows_.hits[h];
            hit.row = rows_.Count();
            hit.column = (h == 0 ? a_.hitColumn : a_.prevHitColumn) + (cut ? 1 : 0);
            hit.length = h == 0 ? a_.hitLength : a_.prevHitLength;
        }
        if (j == a_.hitLine || j == a_.prevHitLine) {
            if (EncodedBlockTest(line.c_str(), a_.kind, insideBlock_) == 2) {
                insideBlock_ = true;
                omissionPending_ = true;
            }
            Keep(line);
            return true;
        }
        return Classified(line);
    }

    // Cuts a line whose text (without its line end) is longer than a row; the rest
    // waits for the next line. True when the line was cut.
    bool Wrap(std::string& line)
    {
        const size_t text = line.size() - LineEndBytes(line);
        if (text <= static_cast<size_t>(kRowBytes)) return false;
        const size_t at = WrapPoint(line);
        carry_ = line.substr(at);
        carried_ = true;
        carriedFromAt_ = StartsWith(line, "@@@");
        line.resize(at);
        return true;
    }

    bool Classified(const std::string& line)
    {
        int lineClass = ClassifyLine(line.c_str(), a_.kind, headerState_);
        if (lineClass == 7) {
            headerState_ = 2;
            lineClass = 0;
        } else if (lineClass == 8) {
            headerState_ = 0;
            lineClass = 0;
        }
        switch (lineClass) {
        case 0:
            switch (EncodedBlockTest(line.c_str(), a_.kind, insideBlock_)) {
            case 2: insideBlock_ = true; omissionPending_ = true; break;
            case 3: insideBlock_ = false; break;
            case 1: Drop(); return true;
            default: break;
            }
            Keep(line);
            return true;
        case 1:
        case 4:
            Drop();
            return true;
        case 2:
            return false;
        case 3:
            dropNextEnded_ = true;
            ++rowLimit_;
            return true;
        case 5:
            Keep(std::string());
            return true;
        case 6:
            if (!rows_.rows.empty()) rows_.rows.pop_back();
            return true;
        default:
            Keep(line);
            return true;
        }
    }

    void Drop()
    {
        if (!omissionPending_) return;
        rows_.rows.emplace_back(kOmissionRow);
        omissionPending_ = false;
    }

    // A kept line becomes the next row without its line end.
    void Keep(std::string line)
    {
        const size_t end = LineEndBytes(line);
        if (dropNextEnded_ && end > 0) {
            dropNextEnded_ = false;
            return;
        }
        line.resize(line.size() - end);
        rows_.rows.push_back(std::move(line));
    }

    const Article& a_;
    const RowSettings& settings_;
    DisplayRows rows_;
    int rowLimit_ = 0;
    int headerState_ = 0;
    bool insideBlock_ = false;
    bool omissionPending_ = false;
    bool dropNextEnded_ = false;
    std::string carry_;
    bool carried_ = false;
    bool carriedFromAt_ = false;
};

}  // namespace

int MacroCategoryOfKind(int kind, int current)
{
    if (kind < 10) return 0;
    if (kind < 30) return 10;
    if (kind < 40) return 20;
    if (kind < 50) return 40;
    if (kind < 60) return 30;
    return current;
}

std::string HeadingRow(const Article& a, const std::string& forumName)
{
    if (a.kind == 5 || a.kind == 6 || a.kind == 18) return std::string(a.title, strnlen(a.title, sizeof a.title));
    if (a.kind == 12 || a.kind == 13 || a.kind > 50) return "《　" + forumName + "　》";
    return std::string();
}

bool LoadDisplayRows(const std::string& fileName, const Article& a, const RowSettings& settings, DisplayRows& rows)
{
    rows = DisplayRows{};
    MFile reader(fileName, a.offset, a.length);
    if (!reader.IsValid()) return false;
    // The reader cuts a range at the end of the file; a log shortened since the load
    // no longer holds the article. (The last article of a log without a final line end
    // reaches two bytes beyond it: the line end the reader adds.)
    const FileFacts log = FactsOf(fileName);
    const int64_t end = static_cast<int64_t>(a.offset) + a.length + 1;
    if (!log.exists || log.size + 2 < end) return false;
    rows = RowBuilder(a, settings).Build(reader);
    return true;
}

}  // namespace miruka
