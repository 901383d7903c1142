// Paths that are not ordinary files (FIFOs, devices, directories, the kernel's pseudo
// files) and logs too large for the 32-bit offsets of the store, as the log reader and
// the resume loader meet them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "store/article_base.h"
#include "store/mfile.h"
#include "store/regular_file.h"
#include "store/resume_file.h"
#include "store/store_messages.h"
#include "tests/store/irregular_paths.h"

namespace miruka {
namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;
using testing::SpecialFiles;
using testing::Watchdog;

// Records the store's messages while it lives.
class MessageRecorder {
public:
    // The sink holds a pointer to this object, so the recorder must outlive every message sent to
    // it.
    MessageRecorder()
    {
        SetMessageSink([this](const std::string& text, const std::string& caption) { seen.emplace_back(text, caption); });
    }
    // Clears the sink rather than restoring an earlier one, so two recorders must not overlap.
    ~MessageRecorder() { SetMessageSink(nullptr); }
    Messages seen;
};

TEST_F(SpecialFiles, TheLogReaderRefusesWhatIsNotAnOrdinaryFile)
{
    Watchdog watchdog;
    for (const std::string& path : NotOrdinary()) {
        // A fresh recorder for each path lets the last check demand exactly one message, captioned
        // with that path.
        MessageRecorder messages;
        ArticleBase store;
        EXPECT_EQ(store.LoadLog(path, 0, 0, ""), 0) << path;
        EXPECT_EQ(store.Count(), 0) << path;
        EXPECT_EQ(messages.seen, (Messages{{kNotRegularFileMessage, path}})) << path;
    }
}

TEST_F(SpecialFiles, TheResumeLoaderRefusesWhatIsNotAnOrdinaryFile)
{
    Watchdog watchdog;
    for (const std::string& path : NotOrdinary()) {
        MessageRecorder messages;
        ArticleBase store;
        EXPECT_EQ(store.ReadResumeHeader(path), 0) << path;
        EXPECT_EQ(store.LoadResume(path), kResumeRefused) << path;
        // The header read and the load each report the refusal by themselves, hence the same
        // message twice.
        EXPECT_EQ(messages.seen, (Messages{{kNotRegularFileMessage, path}, {kNotRegularFileMessage, path}})) << path;
    }
    MessageRecorder messages;
    ArticleBase store;
    // Still refused, but silently, unlike a path that exists and is unusable.
    EXPECT_EQ(store.LoadResume(Path("none.mkw")), kResumeRefused);
    EXPECT_TRUE(messages.seen.empty()) << "a resume file that is not there is no fault";
}

TEST_F(SpecialFiles, ReadingTellsMissingFromUnusable)
{
    Watchdog watchdog;
    {
        // TearDown unlinks this file by name; a file under a name not listed there would keep its
        // rmdir from removing the directory.
        FILE* f = std::fopen(Path("plain.log").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("text\r\n", f);
        std::fclose(f);
    }
    struct Case {
        const char* name;
        std::string path;
        FileRefusal want;
    };
    // The dangling link must not count as missing: the link itself exists, only its target does
    // not.
    const Case cases[] = {
        {"an ordinary file is read", Path("plain.log"), FileRefusal::kNone},
        {"nothing at the path", Path("none"), FileRefusal::kMissing},
        {"a link pointing nowhere is there", Path("dangling"), FileRefusal::kCannotOpen},
        {"a FIFO", Path("fifo"), FileRefusal::kNotRegular},
        {"a directory", Path("dir"), FileRefusal::kNotRegular},
        {"a device", "/dev/zero", FileRefusal::kNotRegular},
        {"a pseudo file", "/proc/self/status", FileRefusal::kNotRegular},
    };
    for (const Case& c : cases) {
        // Starts with text so that the last check proves a refusal empties the string instead of
        // leaving it alone.
        std::string contents = "stale";
        FileRefusal why = FileRefusal::kNone;
        EXPECT_EQ(ReadRegularFile(c.path, contents, &why), c.want == FileRefusal::kNone) << c.name;
        EXPECT_EQ(why, c.want) << c.name;
        EXPECT_EQ(contents, c.want == FileRefusal::kNone ? "text\r\n" : "") << c.name;
    }
}

// One mail as it stands in a log: the number padded to seven digits (1 gives #M0000001), then
// sender, recipient, title and a one-line body.
std::string Mail(int i)
{
    char start[64];
    std::snprintf(start, sizeof start, "#M%07d         97/05/03    12:34\r\n", i);
    return std::string(start) + "発信者：ABC12345  Taro\r\n受信者：XYZ98765\r\n文書名：subject\r\nbody\r\n";
}

// A sparse log of 2 GiB + 1 KiB: a mail at the start and one beyond the 2 GiB mark.
std::string SparseBigLog(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd < 0) return "";
    const std::string first = Mail(1), across = Mail(2);
    // The cast comes before the shift because 1 << 31 does not fit a 32-bit int.
    const off_t twoGiB = static_cast<off_t>(1) << 31;
    // Each step runs only if the one before succeeded. The range between the two writes is never
    // written, so on a file system with sparse files it takes almost no disk space.
    bool ok = ::pwrite(fd, first.data(), first.size(), 0) == static_cast<ssize_t>(first.size());
    // This mail starts at 2147483658, past 2147483647, the largest signed 32-bit value.
    ok = ok && ::pwrite(fd, across.data(), across.size(), twoGiB + 10) == static_cast<ssize_t>(across.size());
    // Extends the file with zeros after the second mail to its final size.
    ok = ok && ::ftruncate(fd, twoGiB + 1024) == 0;
    ::close(fd);
    return ok ? path : "";
}

TEST_F(SpecialFiles, ALogBeyondTwoGibibytesIsRefusedNamingTheFile)
{
    const std::string log = SparseBigLog(Path("big.log"));
    ASSERT_FALSE(log.empty());
    MessageRecorder messages;
    ArticleBase store;
    EXPECT_EQ(store.LoadLog(log, 0, 0, ""), 0);
    // The first mail sits at offset 0 and would fit, yet it is not loaded either: the log is
    // refused as a whole.
    EXPECT_EQ(store.Count(), 0) << "no article with an offset that 32 bits cannot hold";
    EXPECT_EQ(messages.seen, (Messages{{kLogTooLargeMessage, log}}));

    // An article's window near the start of such a file lies inside the limit.
    messages.seen.clear();
    // The list was cleared just above, so the emptiness check covers this window alone and not the
    // refusal before it.
    MFile window(log, 0, static_cast<int64_t>(Mail(1).size()) - 1);
    EXPECT_TRUE(window.IsValid());
    EXPECT_TRUE(messages.seen.empty());
}

}  // namespace
}  // namespace miruka
