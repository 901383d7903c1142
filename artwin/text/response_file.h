#pragma once
// Naming and opening response files. Texts taken from a log (forum codes, numbers, IDs,
// titles) that a macro file places into a response file's path are outside input: each
// becomes one harmless file-name part before it is placed, so a response file always
// lands in the directory the macro file names.
#include <cstdio>
#include <string>

namespace miruka {

// One log text made safe as a part of a file name: "/", "\" and control bytes become
// "_", and leading dots become "_" (so neither ".." nor a hidden name can come of it).
// Double-byte characters are kept whole.
std::string SafeNamePart(const std::string& text);

// The first free name "base1.ext" ... "base99.ext" (the 99th when all are taken), where
// ".ext" is the path's extension from the last "." of its last part, or nothing when
// the last part has no ".".
std::string NumberedResponseName(const std::string& path);

// The response file opened for appending. A new file is created exclusively; neither
// a new nor an existing one is opened through a symbolic link, and an existing one
// must be a regular file. `lineCount` is the number of lines it already holds.
struct ResponseFile {
    FILE* file = nullptr;
    bool created = false;
    int lineCount = 0;
    long long originalSize = 0;   // bytes it held when opened
};
bool OpenResponseFile(const std::string& path, ResponseFile& out);

// True when something (a file, a link, anything) stands at `path`.
bool PathTaken(const std::string& path);

}  // namespace miruka
