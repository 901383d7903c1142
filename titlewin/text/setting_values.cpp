#include "titlewin/text/setting_values.h"

#include "store/text_utils.h"

namespace miruka {

void ParseExcludedIds(const std::string& typed, std::array<std::string, kOwnIdCount>& ids)
{
    std::string text = typed.substr(0, typed.find(' '));
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(c)) {
            ++i;    // the trail byte of a double-byte character is no letter
            continue;
        }
        if (c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 'a' + 'A');
    }
    for (std::string& id : ids) id.clear();
    size_t start = 0;
    int slot = 0;
    while (slot < kOwnIdCount && start < text.size()) {
        const size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // An empty piece ("A,,B") takes no slot: the saved list ends at its first empty ID.
        if (!piece.empty()) ids[static_cast<size_t>(slot++)] = CutWhole(piece, 8);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

std::string PageMarkOf(const std::string& typed)
{
    std::string mark = CutWhole(typed, 2);
    if (mark.size() == 1) mark += ' ';
    return mark;
}

}  // namespace miruka
