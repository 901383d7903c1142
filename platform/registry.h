#pragma once
// The registry of the current user, kept in one human-readable file in the regedit
// format ($MIRUKA_HOME/registry.reg, else ~/.config/miruka/registry.reg):
//
//   [HKEY_CURRENT_USER\Software\TORI\MIRUKA\File]
//   "InputFile"="/home/me/log/*.LOG"
//   "ToolBar"=dword:00000001
//   "TitleFont"=hex:f2,ff,ff,ff,...
//
// A value keeps its type and exact bytes (a string is its cp932 bytes with the NUL;
// the file holds it as UTF-8, or as hex(1) bytes when it has no exact UTF-8 form).
// Value and key names match ignoring case. A key is opened by creating it; changes
// are written when the key is flushed or closed: the file is re-read, the changes are
// merged into what another instance may have written meanwhile, and the result
// replaces the file atomically (temporary file, fsync, rename). A damaged file is
// kept aside as registry.reg.damaged; each damaged key then fails to open once, so
// the caller shows its message and uses its defaults.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace miruka::platform {

enum class RegType : uint32_t { None = 0, String = 1, Binary = 3, Dword = 4 };

struct RegValue {
    RegType type = RegType::None;
    std::string bytes;    // exact stored bytes
};

struct RegNamedValue {
    std::string name;     // cp932
    RegValue value;
};

// The name under which a value or key is looked up: ASCII letters upper-cased,
// double-byte (cp932) characters kept as they are. Two names are the same name
// (SameName) exactly when their lookup names are equal.
std::string LookupName(const std::string& name);

struct RegKeyData {
    std::string path;     // "Software\TORI\MIRUKA\File" (below HKEY_CURRENT_USER)
    std::vector<RegNamedValue> values;   // in file order
    std::unordered_map<std::string, size_t> index;   // LookupName -> place in values

    const RegNamedValue* FindValue(const std::string& name) const;
    // Sets a value; a new name goes to the end, an existing one keeps its spelling.
    void PutValue(const std::string& name, const RegValue& value);
    void EraseValue(const std::string& name);
};

// The contents of a registry file.
struct RegistryData {
    std::vector<RegKeyData> keys;
    bool wholeFileDamaged = false;
    std::vector<std::string> damagedKeys;
    std::unordered_map<std::string, size_t> keyIndex;   // LookupName of the path -> place in keys

    RegKeyData* Find(const std::string& path);
    RegKeyData& FindOrAdd(const std::string& path);

    static RegistryData Parse(const std::string& utf8);
    std::string Format() const;
};

class RegKey;

class Registry {
public:
    static Registry& Instance();

    // The registry file of this user (MIRUKA_HOME is read every time).
    static std::string FilePath();

    // Opens or creates a key. Null when the key's part of the file is damaged (once
    // per key and run; the next open succeeds with an empty key), and every time while
    // the registry file is there but cannot be read or is not an ordinary file (a
    // directory, a FIFO, a symbolic link pointing nowhere): that file is never replaced.
    std::unique_ptr<RegKey> CreateKey(const std::string& path);

    // How often the file was parsed in this run (it is parsed again only when its
    // bytes changed); a figure for the tests.
    int ParseCount() const { return parseCount_; }

    // Forgets damage already reported and the file last read, as a new run would
    // (tests that start over in a fresh home, benchmarks of the start).
    void ResetForTest();
    // Called after the temporary file is written and before it replaces the file;
    // tests use it to break a save in the middle.
    static void SetSaveHookForTest(std::function<void()> hook);

    struct Change {
        std::string name;
        std::optional<RegValue> value;   // none: delete
    };
    // Merges the changes of one key into the file and replaces it atomically.
    bool Commit(const std::string& path, const std::vector<Change>& changes);

private:
    Registry() = default;
    // The parsed file; false when it is there but cannot be used.
    bool Load(const std::string& file, RegistryData& data);
    void KeepAside(const std::string& file);

    // The file as last read or written, parsed: it is parsed again only when its
    // bytes have changed.
    void Remember(const std::string& file, const std::string& text, const RegistryData& data);
    std::string cachedFile_;
    std::string cachedText_;
    int parseCount_ = 0;
    RegistryData cached_;

    std::set<std::string> pendingDamage_;   // upper-cased key paths still to fail once
    bool allDamaged_ = false;
    std::set<std::string> reported_;
};

class RegKey {
public:
    RegKey(std::string path, RegKeyData snapshot);
    ~RegKey();
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    const std::string& Path() const { return path_; }

    // Copies the value's bytes to dest when they fit in `capacity`; false when the
    // value is missing or larger (the destination is then untouched). The stored type
    // is not examined.
    bool Query(const std::string& name, void* dest, uint32_t capacity, uint32_t* size = nullptr) const;
    // A string read with a destination of `capacity` bytes (NUL included).
    bool QueryString(const std::string& name, uint32_t capacity, std::string& out) const;
    // A 32-bit value: the stored bytes over `out` (4 bytes at most).
    bool QueryDword(const std::string& name, uint32_t& out) const;
    std::optional<RegValue> Get(const std::string& name) const;

    void SetString(const std::string& name, const std::string& cp932);
    void SetDword(const std::string& name, uint32_t value);
    void SetBinary(const std::string& name, const void* data, uint32_t size);
    void DeleteValue(const std::string& name);

    // Writes the pending changes; false when the file could not be replaced.
    bool Flush();

private:
    void Put(const std::string& name, std::optional<RegValue> value);

    std::string path_;
    RegKeyData data_;
    std::vector<Registry::Change> pending_;
};

// Value and key names compared as the registry does: ASCII letters ignoring case, a
// double-byte (cp932) character only itself.
bool SameName(const std::string& a, const std::string& b);

}  // namespace miruka::platform
