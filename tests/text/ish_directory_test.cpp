/*
 * Checks that a setting naming a file gives the directory holding it, that a setting naming a
 * directory is kept whole, and that the library's command line carries that directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/store/ish_temp_dir.h"
#include "titlewin/text/ish_directory.h"

namespace {

TEST(IshDirectory, ASettingNamingAFileKeepsItsDirectory)
{
    miruka::testing::TempDir dir;
    // ish.out has a dot like OUT.TXT, so only its presence on disk as a directory can tell the two
    // apart.
    ASSERT_EQ(::mkdir((dir / "ish.out").c_str(), 0700), 0);
    const struct {
        const char* name;
        std::string setting;
        std::string used;
    } cases[] = {
        {"a file name", "/ish/OUT.TXT", "/ish/"},
        {"a directory", "/ish/out/", "/ish/out/"},
        {"no slash at the end", "/ish/out", "/ish/out/"},
        {"a dot further up", "/home/u/my.files/ish", "/home/u/my.files/ish/"},
        {"an existing directory with a dot", dir / "ish.out", dir / "ish.out/"},
        {"a file name alone", "OUT.TXT", "/"},
        {"empty", "", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(miruka::IshRestoreDirectory(c.setting), c.used) << c.name;
    EXPECT_EQ(miruka::IshLibraryCommandLine("/p/ishAB12", "/ish/"), "/p/ishAB12 /q /f=/ish/");
}

}  // namespace
