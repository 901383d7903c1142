#pragma once
// Files and directories as the program sees them: the program directory P, wildcard
// matching, free space, the read-only test, "the same file", private temporary files.
// Paths are byte strings (the file system's own names), "/" separated.
#include <cstdint>
#include <string>
#include <vector>

namespace miruka::platform {

// $MIRUKA_HOME, else ~/.local/share/miruka/; created when missing; ends with "/".
std::string ProgramDirectory();
// $MIRUKA_HOME, else ~/<belowHome>/; created when missing; ends with "/".
std::string UserDirectory(const std::string& belowHome);
// Creates a directory and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& dir);

bool FileExists(const std::string& path);        // an ordinary file
bool DirectoryExists(const std::string& path);
bool HasWildcard(const std::string& text);       // contains '*' or '?'
// '*' and '?' matched ignoring ASCII case; "*.*" matches every name, with or without a dot.
bool MatchWildcard(const std::string& pattern, const std::string& name);
// Ordinary, non-hidden files of `directory` whose names match `pattern`, sorted by name.
std::vector<std::string> ListMatching(const std::string& directory, const std::string& pattern);
// Expands a path whose last part holds wildcards into full paths; a path without
// wildcards comes back alone when the file exists.
std::vector<std::string> ExpandWildcard(const std::string& path);

// Bytes free for the user on the file system that holds `path` (or its directory); -1 when unknown.
int64_t FreeSpaceAt(const std::string& path);
// The user may not write the file.
bool IsReadOnly(const std::string& path);
// The same file-system object when both exist, else equal absolute normalised paths.
bool SameFile(const std::string& a, const std::string& b);
// "/" followed by a normalised path; relative paths are taken from the current directory.
std::string AbsolutePath(const std::string& path);

// Creates a new file exclusively with user-only permissions in `directory` (P when
// empty); returns its path, or "" on failure. The file is left closed and empty.
std::string CreatePrivateTemp(const std::string& directory, const std::string& prefix);

}  // namespace miruka::platform
