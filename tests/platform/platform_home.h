/*
 * Gives each test its own home directory and a clean start for the services that live as long as
 * the process. The constructor points MIRUKA_HOME at a new temporary directory, then resets the
 * registry and the help viewer, whose state would otherwise pass from one test to the next. The
 * helpers read and write the registry file directly, so a test sees what was saved and not what
 * the registry holds in memory.
 */
#pragma once
// A fresh MIRUKA_HOME per test, a recorder for every modal request, and small helpers
// to read the registry file the way a person would look at it.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/help_viewer.h"
#include "platform/modal.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "store/file_facts.h"

namespace miruka::testing {

class PlatformHome : public ::testing::Test {
protected:
    PlatformHome()
    {
        // dir_ is a member and so exists before this body runs. The variable is set first, so the
        // calls below already run with the new home.
        qputenv("MIRUKA_HOME", dir_.path().toLocal8Bit());
        platform::Registry::Instance().ResetForTest();
        platform::Registry::SetSaveHookForTest(nullptr);
        platform::HelpViewer::Instance().Quit();
        platform::HelpViewer::Instance().ClearRequests();
    }
    // The viewer is stopped here because the members, and with them the temporary directory, are
    // destroyed only after this body.
    ~PlatformHome() override { platform::HelpViewer::Instance().Quit(); }

    std::string Home() const { return platform::ProgramDirectory(); }
    // Relies on Home() ending with a slash.
    std::string RegistryPath() const { return Home() + "registry.reg"; }

    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    void WriteRegistry(const std::string& utf8) { WriteFile(RegistryPath(), utf8); }

    // The values of one key as the file holds them.
    platform::RegistryData Parsed() const { return platform::RegistryData::Parse(ReadFile(RegistryPath())); }
    bool HasValue(const std::string& key, const std::string& name) const
    {
        // Find returns a pointer into d, so the parsed copy must stay alive while k is used.
        platform::RegistryData d = Parsed();
        platform::RegKeyData* k = d.Find(key);
        if (!k)
            return false;
        for (const auto& v : k->values)
            if (platform::SameName(v.name, name))
                return true;
        return false;
    }
    // A missing value gives "<missing>", which keeps it apart from an empty one. Going through
    // c_str() ends the text at its first zero byte.
    std::string StringValue(const std::string& key, const std::string& name) const
    {
        platform::RegistryData d = Parsed();
        if (platform::RegKeyData* k = d.Find(key))
            for (const auto& v : k->values)
                if (platform::SameName(v.name, name))
                    return std::string(v.value.bytes.c_str());
        return "<missing>";
    }

    // A copy of a bundled sample log in the home directory.
    std::string SampleLog(const std::string& sample, const std::string& as)
    {
        std::string path = Home() + as;
        size_t slash = path.rfind('/');
        // The name may contain directories: for "logs/A.LOG" the path up to and including the last
        // slash is created before the copy is written.
        MakeDirectories(path.substr(0, slash + 1));
        WriteFile(path, ReadFile(platform::ResourcePath("samples/" + sample)));
        return path;
    }

    QTemporaryDir dir_;
    // Lives as long as the test, so answers are queued on it and the recorded calls are read from
    // it afterwards.
    platform::ModalScript script_;
};

}  // namespace miruka::testing
