#pragma once
// Parser context fields used only by the pcvan recognisers.

namespace miruka {

struct PcvanContext {
    int unused = 0;
};

}  // namespace miruka
