// A rewrite stopped dead at each of its file steps (a child process killed there) leaves
// the log or its complete replacement, and the backup only ever holds the old log.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include "store/display_orders.h"
#include "store/file_steps.h"
#include "store/log_rewrite.h"
#include "tests/store/log_files_fixture.h"

namespace miruka::testing {
namespace {

const char* StepName(FileStep step)
{
    static const char* const kNames[] = {"create", "write", "flush", "close", "truncate",
                                         "link", "rename", "remove", "sync directory"};
    return kNames[static_cast<int>(step)];
}

struct CrashCase {
    const char* name;
    bool makeBak;
    bool deleteAll;
    bool noLink;   // the file system makes no hard links: the backup is a rename
};

const CrashCase kCrashCases[] = {
    {"one article deleted", false, false, false},
    {"one article deleted, with backup", true, false, false},
    {"one article deleted, with backup by rename", true, false, true},
    {"every article deleted", false, true, false},
    {"every article deleted, with backup", true, true, false},
};

// Runs the rewrite in a child that kills itself before its `killAt`-th file step.
// Returns the step it died before, or kStepCount when it ran to its end; `died` tells.
FileStep RewriteKilledAt(const LogDir& dir, const CrashCase& c, int killAt, bool& died)
{
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        LoadedStore s = LoadStore({dir / "LOG1.TXT"});
        for (int i = 0; i < s.Count(); ++i)
            if (c.deleteAll || i == 1) s.At(i).state = kStateDeleted;
        // The step about to run goes to a pipe-free place: a file the parent reads.
        int steps = 0;
        FileFaults faults;
        faults.bufferBytes = 64;   // several writes
        if (c.noLink) faults.failNth[static_cast<int>(FileStep::kLink)] = 1;
        faults.error = EPERM;
        faults.beforeStep = [&](FileStep step, int) {
            if (++steps < killAt) return;
            dir.Write("step", std::to_string(static_cast<int>(step)));
            raise(SIGKILL);
        };
        SetFileFaults(&faults);
        RewriteRequest request;
        request.makeBakFile = c.makeBak;
        request.displayOrder = kOrderFile;
        request.count = s.Count();
        RewriteLogs(*s.store, s.files, request);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    died = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!died) return FileStep::kStepCount;
    const FileStep step = static_cast<FileStep>(std::stoi(Bytes(dir / "step")));
    std::remove((dir / "step").c_str());
    return step;
}

TEST(LogRewriteCrash, TheLogOrItsCompleteReplacementSurvivesAKillAtEveryStep)
{
    const std::string old = PcvanMail(1) + PcvanMail(2) + PcvanMail(3) + PcvanMail(4);
    const std::string replacement = PcvanMail(1) + PcvanMail(3) + PcvanMail(4);
    for (const CrashCase& c : kCrashCases) {
        SCOPED_TRACE(c.name);
        bool finished = false;
        for (int killAt = 1; killAt < 200 && !finished; ++killAt) {
            LogDir dir;
            dir.Write("LOG1.TXT", old);
            bool died = false;
            const FileStep step = RewriteKilledAt(dir, c, killAt, died);
            finished = !died;
            const std::string at = died ? std::string("killed before step ") + std::to_string(killAt) + " (" +
                                              StepName(step) + ")"
                                        : std::string("ran to its end");
            SCOPED_TRACE(at);
            const bool log = Exists(dir / "LOG1.TXT");
            const bool bak = Exists(dir / "LOG1.BAK");
            const std::string logBytes = log ? Bytes(dir / "LOG1.TXT") : "";
            if (c.deleteAll) {
                // The log goes as a whole; with a backup its bytes are always under one name.
                EXPECT_TRUE(!log || logBytes == old) << "a half-written log";
                EXPECT_TRUE(log || bak || !c.makeBak) << "the old log is under neither name";
            } else {
                // Between the two renames of a backup by rename, the old log is the backup.
                ASSERT_TRUE(log || (c.noLink && bak)) << "the log is gone";
                EXPECT_TRUE(!log || logBytes == old || logBytes == replacement) << "a half-written log";
                EXPECT_TRUE(bak || logBytes == old || !c.makeBak) << "replaced before its backup was made";
            }
            EXPECT_TRUE(!bak || Bytes(dir / "LOG1.BAK") == old);
            if (finished) {
                EXPECT_EQ(log, !c.deleteAll);
                EXPECT_TRUE(c.deleteAll || logBytes == replacement);
                EXPECT_EQ(bak, c.makeBak);
            }
            // Only a leftover temporary file may lie beside them.
            for (const std::string& name : dir.Names()) {
                const bool known = name == "LOG1.TXT" || name == "LOG1.BAK" || name.rfind("$$0.", 0) == 0;
                EXPECT_TRUE(known) << name;
            }
            std::printf("[crash] %s: %s -> log %s, backup %s\n", c.name, at.c_str(),
                        !log ? "absent" : logBytes == old ? "old" : "replaced", bak ? "old" : "absent");
        }
        EXPECT_TRUE(finished);
    }
}

}  // namespace
}  // namespace miruka::testing
