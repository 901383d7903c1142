#pragma once
// The log-cut definition file: which forums go into which output files. Each line is
//   KEY=OUT  or  KEY=SUB=OUT
// where OUT may hold one field between two "$": "YM" splits by year and month, a
// number n by blocks of n message numbers (at least 100). Lines starting with "/" and
// empty lines are comments; lines without "=" or starting with it are ignored.
#include <string>
#include <string_view>
#include <vector>

namespace miruka {

constexpr int kDefinitionLineBytes = 255;   // a line, without its line end
constexpr int kDefinitionPartBytes = 127;   // KEY, SUB, and all after the first "="
constexpr int kCutOutputBytes = 81;         // OUT

// How a line splits its articles; the values are GroupForLogCut's modes.
enum LogCutMode : int {
    kCutWhole = 0,       // one group
    kCutBlocks = 1,      // blocks of message numbers
    kCutYearMonth = 2,   // year digit and month
};

struct LogCutLine {
    int lineNumber = 0;     // 1-based place in the file
    std::string key;        // "$NAME" exact forum name, "?" codes starting with SUB, else a name prefix
    std::string sub;        // code prefix, may be empty
    std::string out;        // the output file, "$" field and all
    int mode = kCutWhole;
    int blockSize = 0;      // kCutBlocks
    std::string prefix;     // OUT before and after its "$" field
    std::string suffix;
};

// Why a line was refused: it does not fit the limits above or is not text.
enum class DefinitionProblem { LineTooLong, PartTooLong, OutputTooLong, NotText };

struct RefusedLine {
    int lineNumber = 0;
    DefinitionProblem problem = DefinitionProblem::LineTooLong;
};

struct LogCutDefinition {
    std::vector<LogCutLine> lines;       // in file order
    std::vector<RefusedLine> refused;    // in file order
};

enum class LineVerdict { Used, Comment, Ignored, Refused };

// One line without its line end.
LineVerdict ParseDefinitionLine(std::string_view text, int lineNumber, LogCutLine& line, RefusedLine& refused);

// Reads the file; false when it cannot be opened. A line longer than the buffers is
// refused as a whole (never read on as further lines); reading stops at a Ctrl-Z.
bool ReadLogCutDefinition(const std::string& path, LogCutDefinition& definition);

// The output file of a group: OUT itself, or PREFIX, the three-digit group number
// ("%03d" of the year-month value, or of value × n / 100 for blocks) and SUFFIX.
std::string GroupOutputName(const LogCutLine& line, int groupValue);

// The message for a refused line (cp932).
std::string RefusedLineMessage(const RefusedLine& refused);
// One text for all refused lines: the first `shown` messages and the number of the rest.
std::string RefusedLinesMessage(const std::vector<RefusedLine>& refused, size_t shown = 5);

}  // namespace miruka
