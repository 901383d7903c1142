#pragma once
// Parser context fields used only by the nifty recognisers.

namespace miruka {

struct NiftyContext {
    int unused = 0;
};

}  // namespace miruka
