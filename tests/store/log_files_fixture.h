#pragma once
// Logs written into a fresh directory of a test, loaded into a store as the title
// window loads them, and the file facts the extract and rewrite tests look at.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "store/article_base.h"
#include "store/article_extract.h"
#include "tests/store/fixture_log.h"

namespace miruka::testing {

// A PC-VAN mail of one body line; `n` makes sender, subject and body differ.
inline std::string PcvanMail(int n, const std::string& body = "")
{
    char head[160];
    std::snprintf(head, sizeof head,
                  "#AB12345%d         97/05/0%d     9:0%d\r\n発信者：AB12345%d      山田\r\n受信者：CD654321      鈴木\r\n"
                  "文書名：件名%d\r\n",
                  n % 10, n % 10, n % 10, n % 10, n);
    return std::string(head) + (body.empty() ? "本文" + std::to_string(n) + "\r\n" : body);
}

// A directory of its own for one test, removed with everything in it at the end.
class LogDir {
public:
    LogDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "miruka-logs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern + "/";
    }
    ~LogDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
        out << bytes;
        return path_ + name;
    }
    // Names in the directory, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The logs as one load: file index = place in `files`.
struct LoadedStore {
    std::unique_ptr<ArticleBase> store = std::make_unique<ArticleBase>();
    LoadedFileTable files;
    int Count() const { return store->Count(); }
    Article& At(int i) { return *store->At(i); }
};

// The log fixture `name` (tests/fixtures/logs) in the form of a log: its bytes, or ""
// when it cannot be made.
inline std::string FixtureLogBytes(const std::string& name)
{
    std::string bytes;
    const std::string path = FixtureLogPath(name);
    return !path.empty() && ReadWholeFile(path, bytes) ? bytes : std::string();
}

inline LoadedStore LoadStore(const std::vector<std::string>& files)
{
    LoadedStore s;
    s.files = files;
    for (size_t i = 0; i < files.size(); ++i) s.store->LoadLog(files[i], static_cast<int>(i), s.store->Count(), "");
    return s;
}

}  // namespace miruka::testing
