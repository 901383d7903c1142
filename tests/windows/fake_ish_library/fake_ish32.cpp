// A stand-in for a user's outside ISH library: it notes each call in
// $MIRUKA_HOME/library-calls.txt (the command line, and whether the file it names exists).
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

extern "C" void Ish(void* window, const char* commandLine)
{
    const char* home = std::getenv("MIRUKA_HOME");
    if (home == nullptr) return;
    const std::string line = commandLine;
    const std::string file = line.substr(0, line.find(' '));
    std::ofstream out(std::string(home) + "/library-calls.txt", std::ios::app);
    out << line << "\n" << (::access(file.c_str(), R_OK) == 0 ? "file there" : "no file") << "\n"
        << (window != nullptr ? "window" : "no window") << "\n";
}
