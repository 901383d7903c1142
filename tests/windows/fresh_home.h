#pragma once
// The platform's fresh home, with the program globals of the windows pointed at it.
#include "tests/platform/platform_home.h"
#include "titlewin/my_window.h"

namespace miruka::testing {

class FreshHome : public PlatformHome {
protected:
    FreshHome() { Globals().programDirectory = platform::ProgramDirectory(); }
};

}  // namespace miruka::testing
