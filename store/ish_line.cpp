// The character tables of the four ISH codings and the decoding of one line.
#include "store/ish_line.h"

#include <array>
#include <cstring>

#include "store/ish_crc.h"

namespace miruka {

namespace {

const IshModeInfo kModes[] = {
    {IshMode::kJis7, 0x0D, 63, 78, "jis7"},
    {IshMode::kJis8, 0x08, 69, 79, "jis8"},
    {IshMode::kShiftJis, 0x0F, 73, 78, "shift_jis"},
    {IshMode::kNonKana, 0x0E, 69, 79, "non-kana"},
};

// The jis8 alphabet: its order is the encoder's, not the bytes' (index 7 is 3F).
const uint8_t kT8[128] = {
    0x23, 0x25, 0x26, 0x27, 0x29, 0x2B, 0x2C, 0x3F, 0x2F, 0x32, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
    0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4B, 0x4C,
    0x4E, 0x4F, 0x52, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x61, 0x62,
    0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x70, 0x71, 0x72, 0x73,
    0x74, 0x75, 0x76, 0x78, 0x79, 0x7A, 0x7C, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9,
    0xAA, 0xAB, 0xAC, 0xAE, 0xAF, 0xB0, 0xB1, 0xB2, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB,
    0xBC, 0xBD, 0xBE, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC,
    0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE,
};

struct ByteRange { uint8_t first, last; };

// jis7: 21-7E without 23 '#', 2E '.' and 60 '`' (91 entries).
const ByteRange kT7Ranges[] = {{0x21, 0x22}, {0x24, 0x2D}, {0x2F, 0x5F}, {0x61, 0x7E}};
// shift_jis single and lead bytes (182 entries).
const ByteRange kTS1Ranges[] = {{0x40, 0x5F}, {0x61, 0x7E}, {0x27, 0x2F}, {0x89, 0x97}, {0x30, 0x30},
                                {0x99, 0x9F}, {0xA1, 0xDF}, {0xE0, 0xE9}, {0x31, 0x3F}};
// Trail bytes of shift_jis and non-kana (182 entries).
const ByteRange kTS2Ranges[] = {{0x40, 0x5F}, {0x61, 0x7E}, {0x80, 0x9F}, {0xA1, 0xF8}};
// non-kana: jis7 followed by the 32 lead bytes (123 entries).
const ByteRange kTNRanges[] = {{0x21, 0x22}, {0x24, 0x2D}, {0x2F, 0x5F}, {0x61, 0x7E},
                               {0x89, 0x97}, {0x99, 0x9F}, {0xE0, 0xE9}};

// Byte -> index, -1 for a byte outside the alphabet.
using Inverse = std::array<int16_t, 256>;

template <size_t N>
Inverse InverseOfRanges(const ByteRange (&ranges)[N])
{
    Inverse inv;
    inv.fill(-1);
    int16_t index = 0;
    for (const ByteRange& r : ranges)
        for (int b = r.first; b <= r.last; ++b) inv[b] = index++;
    return inv;
}

Inverse InverseOfTable(const uint8_t* table, int size)
{
    Inverse inv;
    inv.fill(-1);
    for (int i = 0; i < size; ++i) inv[table[i]] = static_cast<int16_t>(i);
    return inv;
}

const Inverse kInvT7 = InverseOfRanges(kT7Ranges);
const Inverse kInvT8 = InverseOfTable(kT8, 128);
const Inverse kInvTS1 = InverseOfRanges(kTS1Ranges);
const Inverse kInvTS2 = InverseOfRanges(kTS2Ranges);
const Inverse kInvTN = InverseOfRanges(kTNRanges);

int Index(const Inverse& inv, char c) { return inv[static_cast<uint8_t>(c)]; }

bool IsLeadByte(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xE9); }

// The raw bytes as one LSB-first bit stream; groups are written at their stream
// position and bits past the line's end (pad bits) are dropped.
class BitSink {
public:
    BitSink(uint8_t* raw, int bytes) : raw_(raw), bits_(bytes * 8) { std::memset(raw, 0, bytes); }
    void Put(int position, int width, uint32_t value)
    {
        for (int i = 0; i < width; ++i, ++position)
            if (position < bits_ && ((value >> i) & 1u) != 0) raw_[position / 8] |= static_cast<uint8_t>(1u << (position % 8));
    }

private:
    uint8_t* raw_;
    int bits_;
};

// Four 6-bit characters (bytes 0-2), then 37 pairs of 13-bit groups: hi*91+lo.
bool DecodeJis7(std::string_view t, uint8_t* raw)
{
    BitSink sink(raw, 63);
    for (int i = 0; i < 4; ++i) {
        const int x = Index(kInvT7, t[i]);
        if (x < 0 || x > 63) return false;
        sink.Put(6 * i, 6, static_cast<uint32_t>(x));
    }
    for (int j = 0; j < 37; ++j) {
        const int hi = Index(kInvT7, t[4 + 2 * j]), lo = Index(kInvT7, t[5 + 2 * j]);
        if (hi < 0 || lo < 0) return false;
        const int v = hi * 91 + lo;
        if (v > 0x1FFF) return false;
        sink.Put(24 + 13 * j, 13, static_cast<uint32_t>(v));
    }
    return true;
}

// 79 characters of 7 bits each.
bool DecodeJis8(std::string_view t, uint8_t* raw)
{
    BitSink sink(raw, 69);
    for (int i = 0; i < 79; ++i) {
        const int x = Index(kInvT8, t[i]);
        if (x < 0) return false;
        sink.Put(7 * i, 7, static_cast<uint32_t>(x));
    }
    return true;
}

// A 7-bit first character, 38 groups of 15 bits as pairs of symbols (s1*182+s2), and
// a 7-bit last character. The symbols of characters 1-77 are single or lead bytes
// (TS1) except right after a lead byte, where they are trail bytes (TS2).
bool DecodeShiftJis(std::string_view t, uint8_t* raw)
{
    BitSink sink(raw, 73);
    const int first = Index(kInvT8, t[0]);
    if (first < 0) return false;
    sink.Put(0, 7, static_cast<uint32_t>(first));

    int symbols[77];
    bool trail = false;
    for (int i = 1; i <= 76; ++i) {
        const uint8_t b = static_cast<uint8_t>(t[i]);
        const int s = trail ? kInvTS2[b] : kInvTS1[b];
        if (s < 0) return false;
        trail = !trail && IsLeadByte(b);
        symbols[i] = s;
    }
    for (int j = 0; j < 38; ++j) {
        const int v = symbols[1 + 2 * j] * 182 + symbols[2 + 2 * j];
        if (v > 0x7FFF) return false;
        sink.Put(7 + 15 * j, 15, static_cast<uint32_t>(v));
    }
    // The encoder moves a lead byte in the last place up by 40 so that the line
    // never ends in half a character.
    uint8_t last = static_cast<uint8_t>(t[77]);
    int s;
    if (trail) {
        s = kInvTS2[last];
    } else {
        if (last >= 0xC9 && last <= 0xDF) last = static_cast<uint8_t>(last - 0x40);
        else if (IsLeadByte(last)) return false;
        s = kInvTS1[last];
    }
    if (s < 0 || s > 127) return false;
    sink.Put(577, 7, static_cast<uint32_t>(s));
    return true;
}

// Byte 0 as one jis7 character, then units of 7 bits per character: an ASCII pair
// (14 bits, 123*x+y), an ASCII character with a lead byte and its trail (21 bits), or
// a kanji (14 bits, 11193+182*lead+trail); the tail after 76 or 77 characters holds
// the remaining 12 or 5 bits.
bool DecodeNonKana(std::string_view t, uint8_t* raw)
{
    BitSink sink(raw, 69);
    const int first = Index(kInvT7, t[0]);
    if (first < 0) return false;
    sink.Put(0, 8, static_cast<uint32_t>(first));

    int m = 0;   // characters consumed after character 0; the stream is at bit 8 + 7*m
    while (m <= 75) {
        const int x = Index(kInvTN, t[1 + m]);
        if (x < 0) return false;
        if (x < 91) {
            const int y = Index(kInvTN, t[2 + m]);
            if (y < 0) return false;
            sink.Put(8 + 7 * m, 14, static_cast<uint32_t>(123 * x + y));
            m += 2;
            if (y >= 91) {
                const int w = Index(kInvTS2, t[1 + m]);
                if (w < 0 || w > 127) return false;
                sink.Put(8 + 7 * m, 7, static_cast<uint32_t>(w));
                m += 1;
            }
        } else {
            const int trail = Index(kInvTS2, t[2 + m]);
            if (trail < 0) return false;
            const int v = 11193 + 182 * (x - 91) + trail;
            if (v > 0x3FFF) return false;
            sink.Put(8 + 7 * m, 14, static_cast<uint32_t>(v));
            m += 2;
        }
    }
    if (m == 76) {
        const int hi = Index(kInvT7, t[77]), lo = Index(kInvT7, t[78]);
        if (hi < 0 || lo < 0 || hi * 91 + lo > 0x1FFF) return false;
        sink.Put(8 + 7 * m, 13, static_cast<uint32_t>(hi * 91 + lo));
    } else if (m == 77) {
        const int v = Index(kInvT7, t[78]);
        if (v < 0 || v > 31) return false;
        sink.Put(8 + 7 * m, 5, static_cast<uint32_t>(v));
    }
    return true;
}

}  // namespace

const IshModeInfo& IshModeOf(IshMode mode) { return kModes[static_cast<int>(mode)]; }

const IshModeInfo* IshModeByCode(uint8_t code)
{
    for (const IshModeInfo& m : kModes)
        if (m.code == code) return &m;
    return nullptr;
}

bool DecodeIshLine(IshMode coding, std::string_view text, uint8_t* raw)
{
    const IshModeInfo& info = IshModeOf(coding);
    if (static_cast<int>(text.size()) < info.textLength) return false;
    bool decoded = false;
    switch (coding) {
    case IshMode::kJis7: decoded = DecodeJis7(text, raw); break;
    case IshMode::kJis8: decoded = DecodeJis8(text, raw); break;
    case IshMode::kShiftJis: decoded = DecodeShiftJis(text, raw); break;
    case IshMode::kNonKana: decoded = DecodeNonKana(text, raw); break;
    }
    return decoded && IshCrc16(raw, static_cast<size_t>(info.rawLength)) == kIshCrcResidue;
}

int DecodeIshHeaderLine(std::string_view text, uint8_t* raw)
{
    if (text.empty()) return 0;
    IshMode coding;
    if (text[0] == '!') coding = IshMode::kJis7;
    else if (text[0] == '#') coding = IshMode::kJis8;
    else return 0;
    if (!DecodeIshLine(coding, text, raw) || raw[0] != 0) return 0;
    return IshModeOf(coding).rawLength;
}

}  // namespace miruka
