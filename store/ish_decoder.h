#pragma once
// Finds and decodes every ISH file in a text (a log or an extract of articles).
//
// The text is cut into candidate lines at LF with every control byte removed; a valid
// header starts a file, the lines that decode in its mode are gathered into blocks,
// lost lines are rebuilt from the check lines, and the file CRC decides whether the
// file came out whole. Volumes of one file are put together wherever they stand in
// the text. Nothing here writes a file (see ish_output.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/ish_header.h"

namespace miruka {

struct IshFile {
    IshHeader header;          // the header of the file (of its first volume)
    std::string name;          // the name the header gives, not yet made safe as a path
    uint32_t size = 0;         // the bytes the header announces
    bool whole = false;        // the bytes are the file, its CRCs checked
    std::string bytes;         // the file when whole, else empty
    int repairedLines = 0;     // data lines rebuilt from the check lines
    std::string failure;       // why it is not whole
    std::string warning;       // whole, but something is worth telling
    bool hasTime = false;
    int64_t modified = 0;      // seconds since 1970, UTC
};

std::vector<IshFile> DecodeIsh(std::string_view text);

// "ok", "repaired N" or "failed: REASON".
std::string IshStatusText(const IshFile& file);

}  // namespace miruka
