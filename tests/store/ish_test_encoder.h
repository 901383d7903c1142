/*
 * Turns a Jis7File into the text of an ISH file in jis7 coding. Jis7Lines builds the header and
 * the data grid, adds the checksums and passes each 63-byte raw line through PutStoredCrc and then
 * Jis7Text; Jis7Log joins the lines into one text. The checksum has to be written last, because it
 * covers all the other bytes of its line.
 */
#pragma once
// A small jis7 ISH encoder for tests: it makes the inputs the vectors lack (volumes,
// boundary sizes, hostile header names). It is checked against the worked example.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "store/ish_crc.h"

namespace miruka::testing {

// The index must lie in 0 to 90: the 94 printable characters without "#", "." and "`" leave 91.
// Index 0 is "!", 2 is "$" and 90 is "~".
inline char T7(int index)
{
    static const std::string table = [] {
        std::string t;
        for (int b = 0x21; b <= 0x7E; ++b)
            if (b != 0x23 && b != 0x2E && b != 0x60) t += static_cast<char>(b);
        return t;
    }();
    return table[static_cast<size_t>(index)];
}

inline void PutStoredCrc(std::vector<uint8_t>& raw)
{
    // Covers everything but the last two bytes and overwrites those, high byte first; the line
    // must already have its full length.
    const uint16_t crc = IshStoredCrc(raw.data(), raw.size() - 2);
    raw[raw.size() - 2] = static_cast<uint8_t>(crc >> 8);
    raw[raw.size() - 1] = static_cast<uint8_t>(crc);
}

// 63 raw bytes -> 78 characters.
inline std::string Jis7Text(const std::vector<uint8_t>& raw)
{
    // Bits count from the lowest bit of each byte. The line has 504 bits, but 4 * 6 + 37 * 13 asks
    // for 505, so the one bit past the end reads as 0.
    auto bits = [&raw](int position, int width) {
        int v = 0;
        for (int i = 0; i < width; ++i, ++position)
            if (position < 504 && (raw[static_cast<size_t>(position / 8)] >> (position % 8) & 1)) v |= 1 << i;
        return v;
    };
    std::string text;
    for (int i = 0; i < 4; ++i) text += T7(bits(6 * i, 6));
    for (int j = 0; j < 37; ++j) {
        const int v = bits(24 + 13 * j, 13);
        // A 13-bit value is at most 8191 = 90 * 91 + 1, so both digits stay inside the table.
        text += T7(v / 91);
        text += T7(v % 91);
    }
    return text;
}

struct Jis7File {
    std::string nameField = "sample  bin";   // the 11 bytes of the 8.3 field
    std::string bytes;
    // Multi-volume: volume number (0 = single), P, and the whole file's bytes.
    int volume = 0;
    // Used only when volume is not 0, as is the string below; a single file is described by bytes
    // alone.
    uint32_t volumeBytes = 0;
    std::string whole;
};

inline std::vector<uint8_t> Jis7Header(const Jis7File& f)
{
    std::vector<uint8_t> h(63, 0);
    const std::string& whole = f.volume == 0 ? f.bytes : f.whole;
    const uint32_t size = static_cast<uint32_t>(whole.size());
    h[1] = static_cast<uint8_t>(f.volume);
    // Lowest byte first: a size of 16 is written as 10 00 00 00.
    for (int i = 0; i < 4; ++i) h[static_cast<size_t>(2 + i)] = static_cast<uint8_t>(size >> (8 * i));
    h[6] = 63;
    h[8] = 62;
    h[10] = 0x10;
    h[11] = 0x0D;
    // Copies 11 bytes unconditionally, so nameField must hold at least that many.
    std::memcpy(&h[12], f.nameField.data(), 11);
    h[24] = 0x30;
    h[25] = 0x01;
    h[26] = f.volume == 0 ? 0x03 : 0x1F;
    const uint8_t time[] = {0x5C, 0x64, 0x6E, 0x1E, 0x70, 0x81, 0xFF};
    std::memcpy(&h[27], time, sizeof time);
    if (f.volume != 0) {
        const auto* w = reinterpret_cast<const uint8_t*>(whole.data());
        const uint16_t crc = IshStoredCrc(w, whole.size());
        const uint32_t crc32 = IshCrc32(w, whole.size());
        const uint16_t vcrc = IshStoredCrc(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
        // The 16-bit checksums go in high byte first, the 32-bit values below lowest byte first.
        h[34] = static_cast<uint8_t>(crc >> 8);
        h[35] = static_cast<uint8_t>(crc);
        for (int i = 0; i < 4; ++i) {
            h[static_cast<size_t>(36 + i)] = static_cast<uint8_t>(crc32 >> (8 * i));
            h[static_cast<size_t>(40 + i)] = static_cast<uint8_t>(f.volumeBytes >> (8 * i));
        }
        h[44] = static_cast<uint8_t>(vcrc >> 8);
        h[45] = static_cast<uint8_t>(vcrc);
    }
    PutStoredCrc(h);
    return h;
}

// The text lines of one file (or volume): the header three times, then per block its
// data lines, the vertical and the diagonal line. No banner or title lines.
inline std::vector<std::string> Jis7Lines(const Jis7File& f)
{
    constexpr int L = 63, n = 61, perLine = 60;
    std::vector<std::string> lines(3, Jis7Text(Jis7Header(f)));
    std::vector<uint8_t> stream(f.bytes.begin(), f.bytes.end());
    // The file's CRC is part of the stream and is added before the padding. So 58 bytes still fit
    // into one line, 59 need a second, and an empty file still gets one.
    const uint16_t crc = IshStoredCrc(stream.data(), stream.size());
    stream.push_back(static_cast<uint8_t>(crc >> 8));
    stream.push_back(static_cast<uint8_t>(crc));
    while (stream.size() % perLine != 0) stream.push_back(0);
    const size_t dataLines = stream.size() / perLine;
    for (size_t first = 0; first < dataLines; first += perLine) {
        // A block takes up to 60 data lines; the last one may have fewer.
        const size_t k = std::min<size_t>(perLine, dataLines - first);
        // The grid: rows 1...n of n bytes, virtual rows past k, row n the vertical line.
        std::vector<std::vector<uint8_t>> grid(n + 1, std::vector<uint8_t>(n, 0));
        // Rows past k get their number too. They are not written out, but their numbers enter the
        // diagonal sums.
        for (int r = 1; r < n; ++r) grid[r][0] = static_cast<uint8_t>(r);
        for (size_t r = 1; r <= k; ++r)
            std::memcpy(&grid[r][1], &stream[(first + r - 1) * perLine], perLine);
        grid[n][0] = n;
        for (int c = 1; c < n; ++c) {
            unsigned sum = 0;
            for (int r = 1; r < n; ++r) sum += grid[r][c];
            // The negated sum makes every column add up to 0 modulo 256: data bytes 1 and 2 give
            // 253.
            grid[n][c] = static_cast<uint8_t>(-sum);
        }
        std::vector<uint8_t> diagonal(L, 0);
        diagonal[0] = L;
        for (int r = 1; r <= n; ++r)
            for (int c = 0; c < n; ++c) {
                // The difference can be negative and % keeps the sign, hence the second step: row
                // 61, column 0 gives -59, then 2. Cells with result 0, such as row 2, column 0,
                // are in no sum, since byte 0 holds the line number.
                const int d = ((c - r + 2) % n + n) % n;
                if (d != 0) diagonal[static_cast<size_t>(d)] = static_cast<uint8_t>(diagonal[static_cast<size_t>(d)] - grid[r][c]);
            }
        // Works on a copy, so the grid stays intact. Rows grow from 61 to 63 bytes to make room
        // for the CRC; the diagonal already has them, with its sums ending at byte 60.
        auto emit = [&lines](std::vector<uint8_t> raw) {
            raw.resize(L);
            PutStoredCrc(raw);
            lines.push_back(Jis7Text(raw));
        };
        for (size_t r = 1; r <= k; ++r) emit(grid[r]);
        emit(grid[n]);
        emit(diagonal);
    }
    return lines;
}

inline std::string Jis7Log(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

}  // namespace miruka::testing
