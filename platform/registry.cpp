#include "platform/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/text.h"

namespace miruka::platform {

namespace {

const char kRoot[] = "HKEY_CURRENT_USER\\";
const char kHeader[] = "Windows Registry Editor Version 5.00";

std::function<void()>& SaveHook()
{
    static std::function<void()> hook;
    return hook;
}

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// ASCII letters upper-cased; double-byte characters (cp932) kept as they are.
std::string Upper(std::string s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (IsLead(c))
            ++i;
        else
            s[i] = static_cast<char>(std::toupper(c));
    }
    return s;
}

// UTF-8 text without control characters other than tab and line ends.
bool ValidUtf8(const std::string& s)
{
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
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
    return t.back() != ',';
}

// One `"name"=value` line; false when it does not parse.
bool ParseValueLine(const std::string& line, RegNamedValue& out)
{
    size_t i = 0;
    std::string name;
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
        out.value.bytes = cp932 + '\0';
        return true;
    }
    if (rest.compare(0, 6, "dword:") == 0) {
        std::string digits = Trim(rest.substr(6));
        if (digits.empty() || digits.size() > 8)
            return false;
        uint32_t v = 0;
        for (char c : digits) {
            if (HexDigit(c) < 0)
                return false;
            v = v * 16 + static_cast<uint32_t>(HexDigit(c));
        }
        out.value.type = RegType::Dword;
        out.value.bytes.assign(reinterpret_cast<const char*>(&v), 4);
        return true;
    }
    if (rest.compare(0, 3, "hex") == 0) {
        size_t colon = rest.find(':');
        if (colon == std::string::npos)
            return false;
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

std::string FormatValue(const RegNamedValue& v)
{
    std::string name;
    if (!Cp932ToUtf8(v.name, name))
        return "";
    std::string prefix = (v.name.empty() ? std::string("@") : Quote(name)) + "=";
    const std::string& b = v.value.bytes;
    if (v.value.type == RegType::String && !b.empty() && b.back() == '\0' &&
        b.find('\0') == b.size() - 1) {
        std::string text = b.substr(0, b.size() - 1);
        std::string utf8, back;
        bool plain = true;
        for (unsigned char c : text)
            if (c < 0x20 || c == 0x7F)
                plain = false;
        if (plain && Cp932ToUtf8(text, utf8) && Utf8ToCp932(utf8, back) && back == text)
            return prefix + Quote(utf8);
    }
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
        if (name.size() == n + 6 && name.compare(0, n, kTempPrefix) == 0)
            ::unlink((dir + name).c_str());
    }
    ::closedir(d);
}

// Replaces `file` by `contents`: temporary file beside it, fsync, rename, fsync dir.
// Called with the registry lock held.
bool ReplaceFile(const std::string& file, const std::string& contents)
{
    std::string dir = file.substr(0, file.rfind('/') + 1);
    RemoveLeftoverTemps(dir);
    std::string tmpl = dir + kTempPrefix + "XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(name.data());
        return false;
    }
    if (SaveHook())
        SaveHook()();
    if (::rename(name.data(), file.c_str()) != 0) {
        ::unlink(name.data());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

class FileLock {
public:
    explicit FileLock(const std::string& file)
    {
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

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(a[i]);
        if (IsLead(c) && i + 1 < a.size()) {
            // A double-byte character matches only itself: its second byte may have the
            // value of an ASCII letter ("ア" 83 41, "ヂ" 83 61).
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (std::toupper(c) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

RegKeyData* RegistryData::Find(const std::string& path)
{
    for (RegKeyData& k : keys)
        if (SameName(k.path, path))
            return &k;
    return nullptr;
}

RegKeyData& RegistryData::FindOrAdd(const std::string& path)
{
    if (RegKeyData* k = Find(path))
        return *k;
    keys.push_back(RegKeyData{path, {}});
    return keys.back();
}

RegistryData RegistryData::Parse(const std::string& utf8In)
{
    RegistryData data;
    std::string text = utf8In;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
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
            if (!joined.empty() && joined.back() == '\\' && joined.find("=hex") != std::string::npos) {
                joined.pop_back();
                continue;
            }
            lines.push_back(joined);
            joined.clear();
        }
        if (!joined.empty())
            lines.push_back(joined);
    }
    RegKeyData* current = nullptr;
    bool currentDamaged = false;
    bool first = true;
    for (const std::string& raw : lines) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == ';')
            continue;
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
                ok = p.size() > sizeof kRoot - 1 && SameName(p.substr(0, sizeof kRoot - 1), kRoot) &&
                     Utf8ToCp932(p.substr(sizeof kRoot - 1), inner);
            }
            if (!ok) {
                data.wholeFileDamaged = true;
                return RegistryData{{}, true, {}};
            }
            current = &data.FindOrAdd(inner);
            currentDamaged = false;
            for (const std::string& d : data.damagedKeys)
                if (SameName(d, inner))
                    currentDamaged = true;
            continue;
        }
        RegNamedValue v;
        if (!current) {
            data.wholeFileDamaged = true;
            return RegistryData{{}, true, {}};
        }
        if (currentDamaged)
            continue;
        if (!ParseValueLine(line, v)) {
            data.damagedKeys.push_back(current->path);
            current->values.clear();
            currentDamaged = true;
            continue;
        }
        bool replaced = false;
        for (RegNamedValue& old : current->values)
            if (SameName(old.name, v.name)) {
                old.value = v.value;
                replaced = true;
            }
        if (!replaced)
            current->values.push_back(std::move(v));
    }
    // A damaged key keeps nothing.
    for (const std::string& d : data.damagedKeys)
        for (size_t i = 0; i < data.keys.size(); ++i)
            if (SameName(data.keys[i].path, d)) {
                data.keys.erase(data.keys.begin() + static_cast<long>(i));
                break;
            }
    return data;
}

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

void Registry::ResetForTest()
{
    pendingDamage_.clear();
    reported_.clear();
    allDamaged_ = false;
}

void Registry::SetSaveHookForTest(std::function<void()> hook) { SaveHook() = std::move(hook); }

void Registry::KeepAside(const std::string& file)
{
    std::string aside = file + ".damaged";
    for (int n = 1; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = file + ".damaged." + std::to_string(n);
    ::rename(file.c_str(), aside.c_str());
}

RegistryData Registry::Load(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return RegistryData{};
    std::stringstream buffer;
    buffer << in.rdbuf();
    RegistryData data = RegistryData::Parse(buffer.str());
    if (data.wholeFileDamaged || !data.damagedKeys.empty()) {
        if (data.wholeFileDamaged)
            allDamaged_ = true;
        for (const std::string& k : data.damagedKeys)
            pendingDamage_.insert(Upper(k));
        KeepAside(file);
        data.wholeFileDamaged = false;
        data.damagedKeys.clear();
        ReplaceFile(file, data.Format());   // the good keys stay readable
    }
    return data;
}

std::unique_ptr<RegKey> Registry::CreateKey(const std::string& path)
{
    std::string file = FilePath();
    RegistryData data;
    {
        FileLock lock(file);
        data = Load(file);
    }
    std::string key = Upper(path);
    if ((allDamaged_ || pendingDamage_.count(key)) && !reported_.count(key)) {
        reported_.insert(key);
        pendingDamage_.erase(key);
        return nullptr;
    }
    RegKeyData* found = data.Find(path);
    return std::make_unique<RegKey>(path, found ? *found : RegKeyData{path, {}});
}

bool Registry::Commit(const std::string& path, const std::vector<Change>& changes)
{
    std::string file = FilePath();
    FileLock lock(file);
    RegistryData data = Load(file);
    RegKeyData& key = data.FindOrAdd(path);
    for (const Change& c : changes) {
        auto& values = key.values;
        auto it = values.begin();
        while (it != values.end() && !SameName(it->name, c.name))
            ++it;
        if (!c.value) {
            if (it != values.end())
                values.erase(it);
        } else if (it != values.end()) {
            it->value = *c.value;    // the first spelling of the name stays
        } else {
            values.push_back(RegNamedValue{c.name, *c.value});
        }
    }
    return ReplaceFile(file, data.Format());
}

RegKey::RegKey(std::string path, RegKeyData snapshot) : path_(std::move(path)), data_(std::move(snapshot)) {}

RegKey::~RegKey() { Flush(); }

std::optional<RegValue> RegKey::Get(const std::string& name) const
{
    for (const RegNamedValue& v : data_.values)
        if (SameName(v.name, name))
            return v.value;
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
    if (!v || v->bytes.size() > capacity)
        return false;
    const std::string& b = v->bytes;
    out.assign(b.data(), strnlen(b.data(), b.size()));
    return true;
}

bool RegKey::QueryDword(const std::string& name, uint32_t& out) const
{
    return Query(name, &out, sizeof out);
}

void RegKey::Put(const std::string& name, std::optional<RegValue> value)
{
    auto& values = data_.values;
    auto it = values.begin();
    while (it != values.end() && !SameName(it->name, name))
        ++it;
    if (!value) {
        if (it != values.end())
            values.erase(it);
    } else if (it != values.end()) {
        it->value = *value;
    } else {
        values.push_back(RegNamedValue{name, *value});
    }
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
    pending_.clear();
    return ok;
}

}  // namespace miruka::platform
