#pragma once
// The header line of an ISH file (raw line 0): what is encoded, how, and under which
// name. Multi-byte fields are little-endian except the CRCs, which are stored high
// byte first.
#include <cstdint>
#include <string>

#include "store/ish_line.h"

namespace miruka {

struct IshHeader {
    uint8_t raw[kIshMaxRawLength] = {};
    int rawLength = 0;       // 63 (jis7 coded) or 69 (jis8 coded)
    IshMode mode = IshMode::kJis7;
    int volume = 0;          // 0 for a single volume, else 1...volumes
    uint32_t size = 0;       // bytes of the whole file
    std::string name;        // base "." extension from the 8.3 field, bytes as written
    uint8_t os = 0;
    uint8_t flags = 0;       // 0: no timestamp
    uint32_t dosTime = 0;    // MS-DOS date and time, local time of the encoding machine
    int32_t zoneWest = 0;    // seconds west of UTC of the encoding machine
    // Multi-volume files only.
    uint16_t wholeCrc = 0;   // stored CRC of the whole file
    uint32_t wholeCrc32 = 0;
    uint32_t volumeBytes = 0;  // P: file bytes in every volume but the last
    uint16_t volumeCrc = 0;

    // Volumes of the whole file (1 for a single volume) and the bytes this one carries.
    uint32_t Volumes() const;
    uint32_t VolumeLength() const;
    bool SameHeader(const IshHeader& other) const;
};

// Reads the fields of a checked header line; false when it is not usable (unknown
// mode, a line length that does not fit the mode, impossible volume fields).
bool ParseIshHeader(const uint8_t* raw, int rawLength, IshHeader* header);

// The file's modification time in seconds since 1970 (UTC). False when the header
// carries none or an impossible date. The encoding machine's zone is used when the
// header gives one; otherwise the time is read as local time here.
bool IshHeaderTime(const IshHeader& header, int64_t* utc);

}  // namespace miruka
