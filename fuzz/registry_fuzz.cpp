// Fuzz harness: reads a registry file given as argv[1] as the program does, first as
// text (parse, lookups, format and parse again), then as the file of a fresh home
// (the keys of the settings opened, a damaged file kept aside, a value written back).
// fuzz-sources: platform/registry.cpp platform/text.cpp platform/files.cpp store/regular_file.cpp
// fuzz-packages: Qt6Core
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/registry.h"

namespace {

using miruka::platform::RegKey;
using miruka::platform::Registry;
using miruka::platform::RegistryData;
using miruka::platform::SameName;

const char* const kKeys[] = {"Software\\TORI\\MIRUKA\\File", "Software\\TORI\\MIRUKA\\Atr",
                             "Software\\TORI\\MIRUKA\\Char", "Software\\TORI\\MIRUKA\\MultiOpenDlg",
                             "Software\\TORI\\MIRUKA\\TSearchStrDlg"};

// Every value is found under its own name, and the index holds nothing else.
void CheckIndexes(RegistryData& data)
{
    for (miruka::platform::RegKeyData& k : data.keys) {
        if (data.Find(k.path) != &k) __builtin_trap();
        if (k.index.size() != k.values.size()) __builtin_trap();
        for (const miruka::platform::RegNamedValue& v : k.values) {
            const miruka::platform::RegNamedValue* found = k.FindValue(v.name);
            if (found == nullptr || !SameName(found->name, v.name)) __builtin_trap();
        }
    }
}

// What a parse keeps is written out and read back the same.
void CheckRoundTrip(const std::string& text)
{
    RegistryData data = RegistryData::Parse(text);
    CheckIndexes(data);
    if (data.wholeFileDamaged && !data.keys.empty()) __builtin_trap();
    const std::string formatted = data.Format();
    RegistryData again = RegistryData::Parse(formatted);
    CheckIndexes(again);
    if (again.wholeFileDamaged || !again.damagedKeys.empty()) __builtin_trap();
    if (again.Format() != formatted) __builtin_trap();
    for (miruka::platform::RegKeyData& k : data.keys) {
        miruka::platform::RegKeyData* back = again.Find(k.path);
        if (back == nullptr) continue;   // a path without a UTF-8 form is not written
        for (const miruka::platform::RegNamedValue& v : k.values) {
            const miruka::platform::RegNamedValue* w = back->FindValue(v.name);
            if (w != nullptr && w->value.bytes != v.value.bytes) __builtin_trap();
        }
    }
}

// The file of a fresh home, opened key by key as the settings are read, then saved.
void CheckAsFile(const std::string& text)
{
    char dir[] = "/dev/shm/registry_fuzz_XXXXXX";   // memory: the file is written and synced on every run
    if (mkdtemp(dir) == nullptr) return;
    const std::string home = dir;
    setenv("MIRUKA_HOME", home.c_str(), 1);
    std::ofstream(home + "/registry.reg", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    Registry::Instance().ResetForTest();

    size_t sum = 0;
    for (const char* path : kKeys) {
        std::unique_ptr<RegKey> key = Registry::Instance().CreateKey(path);
        if (!key) key = Registry::Instance().CreateKey(path);   // damage fails once
        if (!key) __builtin_trap();
        std::string s;
        uint32_t d = 0;
        unsigned char font[60];
        if (key->QueryString("InputFile", 256, s)) sum += s.size();
        if (key->QueryDword("MakeBAKFile", d)) sum += d;
        if (key->Query("TitleFont", font, sizeof font)) sum += font[0];
        if (key->QueryString("HandleID00", 129, s)) sum += s.size();
    }
    {
        std::unique_ptr<RegKey> key = Registry::Instance().CreateKey(kKeys[0]);
        key->SetString("InputFile", "/logs/*.LOG");
        key->DeleteValue("MenuInput00");
        if (!key->Flush()) __builtin_trap();
    }
    std::string back;
    if (!Registry::Instance().CreateKey(kKeys[0])->QueryString("inputfile", 256, back) || back != "/logs/*.LOG")
        __builtin_trap();

    if (DIR* d = opendir(dir)) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || std::strlen(e->d_name) > 2) unlink((home + "/" + e->d_name).c_str());
        closedir(d);
    }
    rmdir(dir);
    if (sum == 1) std::puts("");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s REGISTRY-FILE\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CheckRoundTrip(text);
    CheckAsFile(text);
    return 0;
}
