#pragma once
// Restoring the ISH files of a text into a directory: each file decoded, written under
// its plain name when it came out whole, and reported in one line. miruka-cli ish and
// the title window's ISH restore both run this.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/ish_output.h"

namespace miruka {

struct IshRestored {
    std::string name;     // the name in the directory (or that it would have had)
    uint32_t size = 0;    // the bytes the header announces
    bool written = false;
    std::string status;   // "ok", "repaired N", "failed: REASON"
    std::string warning;  // written, but with something to tell
};

// Asked when a file of that name exists already in the directory.
using IshNameTakenRule = std::function<IshExisting(const std::string& name)>;

std::vector<IshRestored> RestoreIshFiles(std::string_view text, const std::string& directory,
                                         const IshNameTakenRule& whenTaken);

// "NAME<TAB>BYTES<TAB>STATUS"
std::string IshRestoredLine(const IshRestored& file);

}  // namespace miruka
