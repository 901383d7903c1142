#pragma once
// Parser context fields used only by the nifty recognisers.

namespace miruka {

struct NiftyContext {
    // A conference table of contents has filled its article's fields (the first
    // table line does that; the detector of the table's heading clears it).
    bool tocSeen = false;
};

}  // namespace miruka
