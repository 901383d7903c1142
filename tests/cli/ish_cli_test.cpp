/*
 * Runs the ish command on logs with encoded files and checks the line printed for each file, the
 * files left in the output directory, and the exit status. The three runs of the first test share
 * one directory and depend on their order: the second meets the files of the first, and the third
 * overwrites them. Status 0 means that every file came out whole, 1 that a file failed or none was
 * found, and 2 that the log could not be read or the arguments were wrong.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/cli/cli_run.h"
#include "tests/store/ish_temp_dir.h"
#include "tests/store/ish_vectors.h"

namespace {

using miruka::testing::CliRun;
using miruka::testing::IshVector;
using miruka::testing::ReadFile;
using miruka::testing::RunCli;
using miruka::testing::TempDir;
using miruka::testing::WithoutLines;

std::string Expected(const std::string& name) { return ReadFile(std::string(MIRUKA_FIXTURES) + "/ish/" + name); }

// A log with three files: one whole, one beyond repair, one with a lost line.
std::string SeveralFiles()
{
    // Three lost lines are more than r3000 can be restored from, while r9239 with one line lost
    // still comes back byte for byte.
    return "log text\r\n" + IshVector("r300.jis7.ish") + WithoutLines(IshVector("r3000.sjis.ish"), {5, 6, 7}) +
           "more text\r\n" + WithoutLines(IshVector("r9239.nkana.ish"), {11});
}

TEST(IshCli, OneLinePerFileAndAnExistingFileKept)
{
    TempDir dir;
    miruka::testing::WriteFile(dir / "several.log", SeveralFiles());
    // The output directory has to exist beforehand; the command reports a missing one as a
    // failure.
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0700), 0);

    const CliRun first = RunCli({"ish", dir / "several.log", dir / "out"});
    EXPECT_EQ(first.status, 1) << "one file failed";
    EXPECT_EQ(first.out, Expected("several.out"));
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(dir.Names("out"), (std::set<std::string>{"r300.bin", "r9239.bin"})) << "nothing of the failed file";
    EXPECT_EQ(ReadFile(dir / "out/r300.bin"), IshVector("r300.bin"));
    EXPECT_EQ(ReadFile(dir / "out/r9239.bin"), IshVector("r9239.bin"));

    const CliRun again = RunCli({"ish", dir / "several.log", dir / "out"});
    EXPECT_EQ(again.out, Expected("several.again.out"));
    // Files from the first run keep their names, and the new copies get ".1" added.
    EXPECT_EQ(dir.Names("out"), (std::set<std::string>{"r300.bin", "r300.bin.1", "r9239.bin", "r9239.bin.1"}));

    // Changed contents show that --force really writes over r300.bin. The count of four below
    // shows that it adds no further numbered copy.
    miruka::testing::WriteFile(dir / "out/r300.bin", "mine");
    const CliRun forced = RunCli({"ish", "--force", dir / "several.log", dir / "out"});
    EXPECT_EQ(forced.out, Expected("several.out"));
    EXPECT_EQ(ReadFile(dir / "out/r300.bin"), IshVector("r300.bin"));
    EXPECT_EQ(dir.Names("out").size(), 4u);
}

TEST(IshCli, ExitStatus)
{
    TempDir dir;
    miruka::testing::WriteFile(dir / "plain.log", "no encoded file here\r\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"every file whole", {"ish", std::string(MIRUKA_SHARED_DIR) + "/ish-vectors/embedded.log", dir.path()}, 0,
         "r3000.bin\t3000\tok\n", ""},
        {"no ISH file", {"ish", dir / "plain.log", dir.path()}, 1, "", "miruka-cli: no ISH file in " + dir / "plain.log" + "\n"},
        {"a missing log", {"ish", dir / "none.log", dir.path()}, 2, "", "miruka-cli: cannot read " + dir / "none.log" + "\n"},
        {"no directory", {"ish", dir / "plain.log"}, 2, "", "usage: miruka-cli ish [--force] FILE DIR\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
    // Decoding succeeds and writing fails, so the file still gets its line on standard output with
    // its size of 300, and the status is 1 and not 2.
    const CliRun unwritable = RunCli({"ish", std::string(MIRUKA_SHARED_DIR) + "/ish-vectors/r300.sjis.ish", dir / "missing"});
    EXPECT_EQ(unwritable.status, 1);
    // rfind from position 0 tests for a prefix, which leaves the rest of the message free to vary.
    EXPECT_EQ(unwritable.out.rfind("r300.bin\t300\tfailed: cannot open the directory", 0), 0u) << unwritable.out;
}

}  // namespace
