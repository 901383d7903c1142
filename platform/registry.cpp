/*
 * Turns a per-user text file into keys with typed values and writes it back. Parse builds a
 * RegistryData whose vectors keep file order while its indexes map lookup names to places, and
 * Format is the counterpart. CreateKey hands out a RegKey with a copy of one key; setters change
 * the copy and queue the change, and Flush gives the queue to Commit, which loads the file again,
 * applies it and saves. Load and ReplaceFile rely on the caller holding the FileLock. The Registry
 * keeps the last text with its parsed form, and the damage still to report.
 */
#include "platform/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/files.h"
#include "store/cp932_text.h"
#include "store/regular_file.h"
#include "store/text_utils.h"

namespace miruka::platform {

namespace {

const char kRoot[] = "HKEY_CURRENT_USER\\";
const char kHeader[] = "Windows Registry Editor Version 5.00";

std::function<void()>& SaveHook()
{
    static std::function<void()> hook;
    return hook;
}

// First byte of a double-byte cp932 character. The byte after it may have the value of an ASCII
// letter or a backslash, so it must not be looked at on its own.
bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// UTF-8 text without control characters other than tab and line ends.
bool ValidUtf8(const std::string& s)
{
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Number of continuation bytes the lead byte asks for; -1 for a byte that cannot start a
        // character, such as a stray 0x80.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + extra >= n)
            return false;
        if (extra == 0 && (c < 0x20 || c == 0x7F) && c != '\t' && c != '\r' && c != '\n')
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Reads a quoted text at s[i] (the opening quote) in the file's escaping; i ends after
// the closing quote.
bool ReadQuoted(const std::string& s, size_t& i, std::string& out)
{
    if (i >= s.size() || s[i] != '"')
        return false;
    out.clear();
    for (++i; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\') {
            if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
                return false;
            out += s[++i];
        } else if (c == '"') {
            ++i;
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

// Counterpart of ReadQuoted. It needs UTF-8: there a backslash byte is always a backslash, while
// in cp932 it can be the second half of a character, which an added escape would split.
std::string Quote(const std::string& utf8)
{
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Comma-separated bytes of exactly two hex digits, as in "f2,ff". Empty text is valid and gives
// zero bytes.
bool ParseHexBytes(const std::string& text, std::string& out)
{
    out.clear();
    std::string t = Trim(text);
    if (t.empty())
        return true;
    std::stringstream in(t);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        piece = Trim(piece);
        if (piece.size() != 2 || HexDigit(piece[0]) < 0 || HexDigit(piece[1]) < 0)
            return false;
        out += static_cast<char>(HexDigit(piece[0]) * 16 + HexDigit(piece[1]));
    }
    // getline gives no empty piece after a final comma, so "f2," gets through the loop and is
    // refused here. This is how a hex value cut off at a continuation is noticed.
    return t.back() != ',';
}

// One `"name"=value` line; false when it does not parse.
bool ParseValueLine(const std::string& line, RegNamedValue& out)
{
    size_t i = 0;
    std::string name;
    // The unnamed value is written as a bare @ and stored under an empty name. The caller has
    // skipped empty lines, so line[0] exists.
    if (line[0] == '@') {
        i = 1;
    } else if (!ReadQuoted(line, i, name)) {
        return false;
    }
    if (!Utf8ToCp932(name, out.name))
        return false;
    if (i >= line.size() || line[i] != '=')
        return false;
    std::string rest = line.substr(i + 1);
    if (!rest.empty() && rest[0] == '"') {
        size_t j = 0;
        std::string text;
        if (!ReadQuoted(rest, j, text) || !Trim(rest.substr(j)).empty())
            return false;
        std::string cp932;
        if (!Utf8ToCp932(text, cp932))
            return false;
        out.value.type = RegType::String;
        // The closing NUL belongs to the stored bytes: "abc" is kept as 4 bytes.
        out.value.bytes = cp932 + '\0';
        return true;
    }
    if (rest.compare(0, 6, "dword:") == 0) {
        std::string digits = Trim(rest.substr(6));
        // Eight digits fill 32 bits, so v cannot overflow. Fewer are accepted: "dword:1f" gives
        // 31.
        if (digits.empty() || digits.size() > 8)
            return false;
        uint32_t v = 0;
        for (char c : digits) {
            if (HexDigit(c) < 0)
                return false;
            v = v * 16 + static_cast<uint32_t>(HexDigit(c));
        }
        out.value.type = RegType::Dword;
        // The bytes are kept in the machine's own order, the same as in SetDword and in the memcpy
        // of FormatValue.
        out.value.bytes.assign(reinterpret_cast<const char*>(&v), 4);
        return true;
    }
    if (rest.compare(0, 3, "hex") == 0) {
        size_t colon = rest.find(':');
        if (colon == std::string::npos)
            return false;
        // What stands between "hex" and the colon: nothing means Binary (3), and "(1)" is read as
        // hexadecimal type 1. A type number outside RegType is kept as it is, so FormatValue can
        // write it back.
        std::string kind = rest.substr(3, colon - 3);
        uint32_t type = 3;
        if (!kind.empty()) {
            if (kind.size() < 3 || kind.front() != '(' || kind.back() != ')')
                return false;
            type = 0;
            for (size_t k = 1; k + 1 < kind.size(); ++k) {
                if (HexDigit(kind[k]) < 0)
                    return false;
                type = type * 16 + static_cast<uint32_t>(HexDigit(kind[k]));
            }
        }
        out.value.type = static_cast<RegType>(type);
        return ParseHexBytes(rest.substr(colon + 1), out.value.bytes);
    }
    return false;
}

// Breaks long lines the way Parse joins them. With the prefix "A"=hex: (8 characters) each byte
// adds 3, so the width reaches 77 after 23 bytes and the line is broken; a continuation starts at
// width 2 and holds 25. The break comes only when another byte follows, so the value does not end
// in a backslash.
std::string HexLine(const std::string& prefix, const std::string& bytes)
{
    std::string out = prefix;
    size_t width = out.size();
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
        out += buf;
        width += 2;
        if (i + 1 < bytes.size()) {
            out += ',';
            ++width;
            if (width > 76) {
                out += "\\\n  ";
                width = 2;
            }
        }
    }
    return out;
}

// Picks the most readable form that gives back the same type and bytes. An empty result means that
// the name has no UTF-8 form, and Format then leaves the value out.
std::string FormatValue(const RegNamedValue& v)
{
    std::string name;
    if (!Cp932ToUtf8(v.name, name))
        return "";
    std::string prefix = (v.name.empty() ? std::string("@") : Quote(name)) + "=";
    const std::string& b = v.value.bytes;
    // The quoted form implies one NUL at the end, because ParseValueLine adds exactly that. A
    // string without it, or with another NUL inside, goes out as hex(1).
    if (v.value.type == RegType::String && !b.empty() && b.back() == '\0' &&
        b.find('\0') == b.size() - 1) {
        std::string text = b.substr(0, b.size() - 1);
        std::string utf8, back;
        bool plain = true;
        // A line end inside quotes would split the line on reading, and ValidUtf8 refuses most
        // other control characters for the whole file, so such texts are written as hex.
        for (unsigned char c : text)
            if (c < 0x20 || c == 0x7F)
                plain = false;
        // Some cp932 characters have two codes, and the way back from UTF-8 yields only one of
        // them. The round trip shows whether these very bytes would return.
        if (plain && Cp932ToUtf8(text, utf8) && Utf8ToCp932(utf8, back) && back == text)
            return prefix + Quote(utf8);
    }
    // A Dword whose size is not 4 has no dword: form and falls through to hex(4).
    if (v.value.type == RegType::Dword && b.size() == 4) {
        uint32_t d;
        std::memcpy(&d, b.data(), 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", d);
        return prefix + buf;
    }
    if (v.value.type == RegType::Binary)
        return HexLine(prefix + "hex:", b);
    char kind[24];
    std::snprintf(kind, sizeof kind, "hex(%x):", static_cast<unsigned>(v.value.type));
    return HexLine(prefix + kind, b);
}

// write may take only part of the data, so the loop goes on from where the last call stopped.
bool WriteAll(int fd, const std::string& s)
{
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(fd, s.data() + done, s.size() - done);
        if (n < 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

const char kTempPrefix[] = ".registry.reg.";

// Temporary files of saves that died before their rename. Saves are serialised by the
// lock, so while it is held every such file is a leftover.
void RemoveLeftoverTemps(const std::string& dir)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    const size_t n = sizeof kTempPrefix - 1;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        // mkstemp replaces the six X characters, so only names of exactly that length are taken
        // for temporary files.
        if (name.size() == n + 6 && name.compare(0, n, kTempPrefix) == 0)
            ::unlink((dir + name).c_str());
    }
    ::closedir(d);
}

// Replaces `file` by `contents`: temporary file beside it, fsync, rename, fsync dir.
// Called with the registry lock held.
bool ReplaceFile(const std::string& file, const std::string& contents)
{
    // The temporary file has to be in the same directory, since rename does not work across file
    // systems. The path keeps its final slash, which RemoveLeftoverTemps needs when it appends
    // names.
    std::string dir = file.substr(0, file.rfind('/') + 1);
    RemoveLeftoverTemps(dir);
    std::string tmpl = dir + kTempPrefix + "XXXXXX";
    // mkstemp writes the chosen name into its argument, hence a writable buffer with its own NUL.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    // The contents must reach the disk before the rename; otherwise a power loss could leave the
    // new name on an incomplete file.
    bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    // close stands first so that it also runs after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(name.data());
        return false;
    }
    // At this point the new contents are complete in the temporary file and the old file is still
    // in place.
    if (SaveHook())
        SaveHook()();
    if (::rename(name.data(), file.c_str()) != 0) {
        ::unlink(name.data());
        return false;
    }
    // Syncing the directory makes the rename itself durable. The result is not checked, because
    // the file has already been replaced.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Exclusive lock between instances, held for the life of the object. It is taken on a separate
// file because ReplaceFile puts a new file under the registry's name, and a lock on the old one
// would not stop somebody opening the new one. A second FileLock on the same file in the same
// thread would wait forever, so Load takes none itself.
class FileLock {
public:
    explicit FileLock(const std::string& file)
    {
        // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, which would
        // hold the lock after this object is gone.
        fd_ = ::open((file + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~FileLock()
    {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }

private:
    int fd_;
};

}  // namespace

std::string LookupName(const std::string& name)
{
    std::string s = name;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Steps over the second byte unchanged: in 83 61 the 61 stays, whereas a lone 61 ("a")
        // becomes 41.
        if (IsLead(c))
            ++i;
        else
            s[i] = static_cast<char>(std::toupper(c));
    }
    return s;
}

bool SameName(const std::string& a, const std::string& b) { return SameTextIgnoringCase(a, b); }

// The pointer goes into values, so it is good only until the next PutValue of a new name or
// EraseValue.
const RegNamedValue* RegKeyData::FindValue(const std::string& name) const
{
    const auto it = index.find(LookupName(name));
    return it == index.end() ? nullptr : &values[it->second];
}

void RegKeyData::PutValue(const std::string& name, const RegValue& value)
{
    // One emplace both searches and reserves: values.size() is the place push_back is about to
    // fill, and for a known name the old place is left alone.
    const auto found = index.emplace(LookupName(name), values.size());
    if (found.second)
        values.push_back(RegNamedValue{name, value});
    else
        values[found.first->second].value = value;
}

void RegKeyData::EraseValue(const std::string& name)
{
    const auto it = index.find(LookupName(name));
    if (it == index.end())
        return;
    const size_t place = it->second;
    index.erase(it);
    values.erase(values.begin() + static_cast<long>(place));
    // The values behind the gap have moved up by one. Erasing place 1 of 0, 1, 2 moves the last
    // value to 1, and its entry must follow.
    for (auto& entry : index)
        if (entry.second > place)
            --entry.second;
}

RegKeyData* RegistryData::Find(const std::string& path)
{
    const auto it = keyIndex.find(LookupName(path));
    return it == keyIndex.end() ? nullptr : &keys[it->second];
}

// Adding a key can move the others in memory, so references and pointers from earlier calls must
// not be used after it.
RegKeyData& RegistryData::FindOrAdd(const std::string& path)
{
    const auto found = keyIndex.emplace(LookupName(path), keys.size());
    if (found.second)
        keys.push_back(RegKeyData{path, {}, {}});
    return keys[found.first->second];
}

RegistryData RegistryData::Parse(const std::string& utf8In)
{
    RegistryData data;
    std::string text = utf8In;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    // One bad byte anywhere condemns the whole file, as the text can then no longer be divided
    // reliably into keys.
    if (!ValidUtf8(text)) {
        data.wholeFileDamaged = true;
        return data;
    }
    std::vector<std::string> lines;
    {
        std::stringstream in(text);
        std::string line, joined;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!joined.empty())
                line = Trim(line);
            joined += line;
            // Only a line containing =hex is continued after a final backslash. The next line is
            // trimmed before it is appended, which removes the indentation HexLine writes.
            if (!joined.empty() && joined.back() == '\\' && joined.find("=hex") != std::string::npos) {
                joined.pop_back();
                continue;
            }
            lines.push_back(joined);
            joined.clear();
        }
        // The file ended within a continuation. The piece is still passed on, so that its open
        // comma makes the key count as damaged instead of the value vanishing silently.
        if (!joined.empty())
            lines.push_back(joined);
    }
    RegKeyData* current = nullptr;
    bool currentDamaged = false;
    std::set<std::string> damaged;   // lookup names of data.damagedKeys
    bool first = true;
    for (const std::string& raw : lines) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == ';')
            continue;
        // The header is optional: if the first line that is neither blank nor a comment is
        // something else, it is treated as content.
        if (first) {
            first = false;
            if (line == kHeader || line == "REGEDIT4")
                continue;
        }
        if (line[0] == '[') {
            std::string inner;
            bool ok = line.back() == ']' && line.size() > 2;
            if (ok) {
                std::string p = line.substr(1, line.size() - 2);
                // The path must be longer than the root, so the root alone is not a key. sizeof
                // counts the NUL, hence the - 1.
                ok = p.size() > sizeof kRoot - 1 && SameName(p.substr(0, sizeof kRoot - 1), kRoot) &&
                     Utf8ToCp932(p.substr(sizeof kRoot - 1), inner);
            }
            // Without a readable key line nobody can tell where the following values belong, so
            // nothing of the file is kept.
            if (!ok) {
                data.wholeFileDamaged = true;
                return RegistryData{{}, true, {}};
            }
            // A key that occurs twice gets the same entry again, and its sections are merged. If
            // the first one was damaged, the second is skipped too.
            current = &data.FindOrAdd(inner);
            currentDamaged = damaged.count(LookupName(inner)) != 0;
            continue;
        }
        RegNamedValue v;
        if (!current) {
            data.wholeFileDamaged = true;
            return RegistryData{{}, true, {}};
        }
        if (currentDamaged)
            continue;
        // An unreadable value line costs only its own key. The emptied entry stays until the end,
        // because removing it here would shift the places in keyIndex during the loop.
        if (!ParseValueLine(line, v)) {
            data.damagedKeys.push_back(current->path);
            damaged.insert(LookupName(current->path));
            current->values.clear();
            current->index.clear();
            currentDamaged = true;
            continue;
        }
        current->PutValue(v.name, v.value);   // a later line of the same name wins
    }
    // A damaged key keeps nothing.
    if (!damaged.empty()) {
        data.keys.erase(std::remove_if(data.keys.begin(), data.keys.end(),
                                       [&damaged](const RegKeyData& k) { return damaged.count(LookupName(k.path)) != 0; }),
                        data.keys.end());
        // The removal has shifted the remaining keys, so the places are numbered afresh.
        data.keyIndex.clear();
        for (size_t i = 0; i < data.keys.size(); ++i)
            data.keyIndex.emplace(LookupName(data.keys[i].path), i);
    }
    return data;
}

// Writes only what the structure holds: comments a user has put into the file are gone after the
// next save. The comment line written here is skipped by Parse.
std::string RegistryData::Format() const
{
    std::string out = std::string(kHeader) + "\n; MIRUKA settings. hex(1) values hold cp932 bytes.\n";
    for (const RegKeyData& k : keys) {
        std::string path;
        if (!Cp932ToUtf8(k.path, path))
            continue;
        out += "\n[" + std::string(kRoot) + path + "]\n";
        for (const RegNamedValue& v : k.values) {
            std::string line = FormatValue(v);
            if (!line.empty())
                out += line + "\n";
        }
    }
    return out;
}

Registry& Registry::Instance()
{
    static Registry registry;
    return registry;
}

std::string Registry::FilePath() { return UserDirectory(".config/miruka") + "registry.reg"; }

// parseCount_ is not reset, so tests compare it before and after.
void Registry::ResetForTest()
{
    pendingDamage_.clear();
    reported_.clear();
    allDamaged_ = false;
    cachedFile_.clear();
    cachedText_.clear();
    cached_ = RegistryData{};
}

void Registry::SetSaveHookForTest(std::function<void()> hook) { SaveHook() = std::move(hook); }

// Takes the first free name (.damaged, .damaged.1, .damaged.2 and so on), so that earlier copies
// are not overwritten.
void Registry::KeepAside(const std::string& file)
{
    std::string aside = file + ".damaged";
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = file + ".damaged." + std::to_string(n);
    ::rename(file.c_str(), aside.c_str());
}

// The three belong together: cached_ must be what cachedText_ stands for, or Load would hand out
// wrong values. An empty cachedFile_ means that nothing is cached.
void Registry::Remember(const std::string& file, const std::string& text, const RegistryData& data)
{
    cachedFile_ = file;
    cachedText_ = text;
    cached_ = data;
}

bool Registry::Load(const std::string& file, RegistryData& data)
{
    RegularFile opened(file);
    if (!opened.IsOpen()) {
        data = RegistryData{};
        cachedFile_.clear();
        // Only a missing file counts as an empty registry. Any other refusal returns false, which
        // keeps Commit from replacing what is there.
        return opened.Refusal() == FileRefusal::kMissing;   // no file yet: every key empty
    }
    std::string text;
    if (!opened.ReadAll(text)) {
        cachedFile_.clear();
        return false;
    }
    // The file is read every time, so changes by other instances are seen; only the parsing is
    // saved. The caller gets a copy and may change it freely.
    if (file == cachedFile_ && text == cachedText_) {
        data = cached_;
        return true;
    }
    data = RegistryData::Parse(text);
    ++parseCount_;
    if (data.wholeFileDamaged || !data.damagedKeys.empty()) {
        // The damage is noted here and reported later by CreateKey, also when a Commit came across
        // it.
        if (data.wholeFileDamaged)
            allDamaged_ = true;
        for (const std::string& k : data.damagedKeys)
            pendingDamage_.insert(LookupName(k));
        KeepAside(file);
        // The flags are cleared before the data is cached, as they describe the file just moved
        // aside and not the one written next.
        data.wholeFileDamaged = false;
        data.damagedKeys.clear();
        const std::string good = data.Format();
        if (ReplaceFile(file, good))   // the good keys stay readable
            Remember(file, good, data);
        else
            cachedFile_.clear();
        return true;
    }
    Remember(file, text, data);
    return true;
}

std::unique_ptr<RegKey> Registry::CreateKey(const std::string& path)
{
    std::string file = FilePath();
    RegistryData data;
    bool usable;
    {
        // The lock covers only the reading. From then on the key works on its own copy.
        FileLock lock(file);
        usable = Load(file, data);
    }
    if (!usable)
        return nullptr;
    std::string key = LookupName(path);
    // reported_ limits this to one failure for each key, even if its part is damaged again later.
    // After whole-file damage the first opening of any key fails, since it is unknown which keys
    // the file had.
    if ((allDamaged_ || pendingDamage_.count(key)) && !reported_.count(key)) {
        reported_.insert(key);
        pendingDamage_.erase(key);
        return nullptr;
    }
    RegKeyData* found = data.Find(path);
    // A key that is not in the file is returned empty and gets its section only with the first
    // Commit. Moving out of data is fine, because it is a local copy and not the cache.
    return std::make_unique<RegKey>(path, found ? std::move(*found) : RegKeyData{path, {}, {}});
}

bool Registry::Commit(const std::string& path, const std::vector<Change>& changes)
{
    std::string file = FilePath();
    // Held from the reading to the replacing; if it were released in between, a save by another
    // instance could be lost.
    FileLock lock(file);
    RegistryData data;
    if (!Load(file, data))
        return false;   // not a file that may be replaced
    RegKeyData& key = data.FindOrAdd(path);
    // Applied in the order they were made, so the last change to a name wins. Values not named
    // here keep what the file holds now.
    for (const Change& c : changes) {
        if (c.value)
            key.PutValue(c.name, *c.value);   // the first spelling of the name stays
        else
            key.EraseValue(c.name);
    }
    const std::string text = data.Format();
    if (!ReplaceFile(file, text))
        return false;
    // Caching the written text spares the next Load the parsing.
    Remember(file, text, data);
    return true;
}

RegKey::RegKey(std::string path, RegKeyData snapshot) : path_(std::move(path)), data_(std::move(snapshot)) {}

// The result is lost here; a caller that must know whether the save worked calls Flush first.
RegKey::~RegKey() { Flush(); }

// Answers from the copy made at opening plus this object's own changes; what other instances write
// meanwhile does not show.
std::optional<RegValue> RegKey::Get(const std::string& name) const
{
    if (const RegNamedValue* v = data_.FindValue(name))
        return v->value;
    return std::nullopt;
}

bool RegKey::Query(const std::string& name, void* dest, uint32_t capacity, uint32_t* size) const
{
    std::optional<RegValue> v = Get(name);
    if (!v || v->bytes.size() > capacity)
        return false;
    std::memcpy(dest, v->bytes.data(), v->bytes.size());
    if (size)
        *size = static_cast<uint32_t>(v->bytes.size());
    return true;
}

bool RegKey::QueryString(const std::string& name, uint32_t capacity, std::string& out) const
{
    std::optional<RegValue> v = Get(name);
    // The limit applies to the stored bytes with their NUL: "abc" needs a capacity of 4.
    if (!v || v->bytes.size() > capacity)
        return false;
    const std::string& b = v->bytes;
    // Ends at the first NUL, or takes all bytes when there is none.
    out.assign(b.data(), strnlen(b.data(), b.size()));
    return true;
}

// A shorter stored value overwrites only the first bytes of out, so the caller should set out
// beforehand.
bool RegKey::QueryDword(const std::string& name, uint32_t& out) const
{
    return Query(name, &out, sizeof out);
}

// Changes the copy, so that Get sees it at once, and queues the change for Flush. The value is
// moved into the queue last, after the copy has used it.
void RegKey::Put(const std::string& name, std::optional<RegValue> value)
{
    if (value)
        data_.PutValue(name, *value);
    else
        data_.EraseValue(name);
    pending_.push_back(Registry::Change{name, std::move(value)});
}

void RegKey::SetString(const std::string& name, const std::string& cp932)
{
    Put(name, RegValue{RegType::String, cp932 + '\0'});
}

void RegKey::SetDword(const std::string& name, uint32_t value)
{
    Put(name, RegValue{RegType::Dword, std::string(reinterpret_cast<const char*>(&value), 4)});
}

void RegKey::SetBinary(const std::string& name, const void* data, uint32_t size)
{
    Put(name, RegValue{RegType::Binary, std::string(static_cast<const char*>(data), size)});
}

void RegKey::DeleteValue(const std::string& name) { Put(name, std::nullopt); }

bool RegKey::Flush()
{
    if (pending_.empty())
        return true;
    bool ok = Registry::Instance().Commit(path_, pending_);
    // Emptied whatever Commit returned: a failed save shows only in this result, and a further
    // Flush or the destructor does not repeat it.
    pending_.clear();
    return ok;
}

}  // namespace miruka::platform
