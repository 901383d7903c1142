/*
 * Turns the raw bytes of a decoded header line into an IshHeader and answers questions about it.
 * ParseIshHeader comes first: it checks mode and line length, reads the fields through the
 * byte-order helpers and rejects volume fields the arithmetic cannot handle. Volumes, VolumeLength
 * and IshHeaderTime work on those fields alone, while SameHeader compares the kept raw bytes.
 */
#include "store/ish_header.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace miruka {

namespace {

uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

constexpr uint8_t kFlagZone = 0x02;

// Bytes 12-22: the base name padded with blanks to 8 bytes, the extension to 3; a
// long base runs on into the extension field.
std::string NameOf(const uint8_t* field)
{
    auto part = [](const uint8_t* p, int width) {
        std::string s;
        for (int i = 0; i < width && p[i] != ' ' && p[i] != 0; ++i) s += static_cast<char>(p[i]);
        return s;
    };
    const std::string base = part(field, 8), extension = part(field + 8, 3);
    return extension.empty() ? base : base + "." + extension;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so a leap day falls at the end of a year and January and
    // February belong to the one before. 1970-01-01 becomes year 1969 with yoe 369, doy 306 and
    // doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

uint32_t IshHeader::Volumes() const
{
    if (volume == 0) return 1;
    // Rounds up, in 64 bits so the sum cannot wrap: 100000 bytes at 30000 per volume make 4
    // volumes.
    return static_cast<uint32_t>((static_cast<uint64_t>(size) + volumeBytes - 1) / volumeBytes);
}

uint32_t IshHeader::VolumeLength() const
{
    if (volume == 0) return size;
    // Needs volume <= Volumes(), which ParseIshHeader ensures; otherwise size - start would wrap.
    // Of those 100000 bytes, volume 4 starts at 90000 and carries 10000.
    const uint64_t start = static_cast<uint64_t>(volume - 1) * volumeBytes;
    return static_cast<uint32_t>(std::min<uint64_t>(volumeBytes, size - start));
}

bool IshHeader::SameHeader(const IshHeader& other) const
{
    return rawLength == other.rawLength && std::memcmp(raw, other.raw, static_cast<size_t>(rawLength)) == 0;
}

bool ParseIshHeader(const uint8_t* raw, int rawLength, IshHeader* h)
{
    const IshModeInfo* mode = IshModeByCode(raw[11]);
    if (mode == nullptr || Le16(raw + 6) != static_cast<uint32_t>(mode->rawLength)) return false;
    *h = IshHeader{};
    std::memcpy(h->raw, raw, static_cast<size_t>(rawLength));
    h->rawLength = rawLength;
    h->mode = mode->mode;
    h->volume = raw[1];
    h->size = Le32(raw + 2);
    h->name = NameOf(raw + 12);
    h->os = raw[24];
    h->flags = raw[26];
    h->dosTime = Le32(raw + 27);
    const uint32_t zone = raw[31] | raw[32] << 8 | raw[33] << 16;
    // Sign-extends the 24-bit value: bytes 70 81 FF give 0xFF8170, which becomes -32400, nine
    // hours east of UTC.
    h->zoneWest = static_cast<int32_t>(zone & 0x800000u ? zone | 0xFF000000u : zone);
    if (h->volume != 0) {
        h->wholeCrc = Be16(raw + 34);
        h->wholeCrc32 = Le32(raw + 36);
        h->volumeBytes = Le32(raw + 40);
        h->volumeCrc = Be16(raw + 44);
        // The zero test must stand before Volumes(), which divides by volumeBytes. *h is already
        // overwritten when this fails.
        if (h->volumeBytes == 0 || h->size == 0 || static_cast<uint32_t>(h->volume) > h->Volumes()) return false;
    }
    return true;
}

bool IshHeaderTime(const IshHeader& h, int64_t* utc)
{
    if (h.flags == 0) return false;
    const uint32_t t = h.dosTime;
    const int year = 1980 + static_cast<int>(t >> 25);
    const unsigned month = (t >> 21) & 15, day = (t >> 16) & 31;
    const int hour = (t >> 11) & 31, minute = (t >> 5) & 63, second = static_cast<int>(t & 31) * 2;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return false;
    // A zone beyond 16 hours either way counts as unknown, and the time is then read as local.
    const bool zoneKnown = (h.flags & kFlagZone) != 0 && h.zoneWest >= -16 * 3600 && h.zoneWest <= 16 * 3600;
    if (zoneKnown) {
        *utc = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second + h.zoneWest;
        return true;
    }
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = static_cast<int>(month) - 1;
    local.tm_mday = static_cast<int>(day);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // No real time here can be -1, as the year is at least 1980.
    if (when == static_cast<std::time_t>(-1)) return false;
    *utc = static_cast<int64_t>(when);
    return true;
}

}  // namespace miruka
