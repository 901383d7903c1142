#pragma once
// The message of a log that cannot be opened, naming it, so that a user who handed
// several names knows which one it was.
#include <string>

namespace miruka {

// "Could not open" and, after a blank line, the name as it is shown (cp932).
std::string CouldNotOpenText(const std::string& fileName);

}  // namespace miruka
