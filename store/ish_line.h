#pragma once
// ISH lines: the four codings of a raw line as printable text, and their decoding.
//
// A raw line is L bytes: a sequence number, L-3 payload bytes and the stored CRC of
// the first L-2 bytes. Each mode turns it into one text line of its own alphabet;
// decoding reads the first characters of a candidate line (what follows them is
// ignored) and gives the raw bytes only when every character fits its position,
// every group is in range and the CRC checks.
#include <cstdint>
#include <string_view>

namespace miruka {

enum class IshMode { kJis7, kJis8, kShiftJis, kNonKana };

struct IshModeInfo {
    IshMode mode;
    uint8_t code;         // header byte 11
    int rawLength;        // L
    int textLength;       // characters (bytes) of one coded line
    const char* name;     // as the banner names the mode
};

constexpr int kIshMaxRawLength = 73;

const IshModeInfo& IshModeOf(IshMode mode);
// The mode a header's mode code selects; nullptr for an unknown code.
const IshModeInfo* IshModeByCode(uint8_t code);

// Decodes a candidate line in `coding` into raw (IshModeOf(coding).rawLength bytes).
bool DecodeIshLine(IshMode coding, std::string_view text, uint8_t* raw);

// A header copy: a line beginning with '!' (jis7 coded) or '#' (jis8 coded) whose raw
// line checks and has sequence number 0. Returns its raw length (63 or 69), else 0.
int DecodeIshHeaderLine(std::string_view text, uint8_t* raw);

}  // namespace miruka
