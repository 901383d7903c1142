#pragma once
// The outside ISH library a user may have: "libish32.so" with the entry point
//   extern "C" void Ish(void* window, const char* commandLine);
// It is looked for only in the program directory P and in the program's own library
// directory (<directory of the program>/../lib/miruka/), never in the current
// directory or along the loader's search path. It is loaded for one call and freed.
#include <string>

class QWidget;

namespace miruka::platform {

constexpr char kIshLibraryName[] = "libish32.so";

// The path of the library that would be used, or "" when there is none.
std::string FindIshLibrary();

// Calls "Ish" with the window's handle and the command line. False when no library
// was found or it has no "Ish" (then nothing was called).
bool CallIshLibrary(QWidget* window, const std::string& commandLine);

}  // namespace miruka::platform
