/*
 * Gives tests a scratch directory whose lifetime is that of a TempDir object, and helpers that
 * read and write whole files in binary mode. Paths are plain strings built with the slash
 * operator. ReadFile returns an empty string for a file it cannot open.
 */
#pragma once
// A private directory for a test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace miruka::testing {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "miruka-ish-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string. On failure
        // path_ stays empty and the destructor removes nothing.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Names in a directory below it ("" for itself), links not followed.
    std::set<std::string> Names(const std::string& below = "") const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(below.empty() ? path_ : path_ + "/" + below))
            names.insert(e.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace miruka::testing
