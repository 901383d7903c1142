// The read-state records of an extract output, written by the extract writer.
#include "titlewin/text/read_state_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/display_orders.h"
#include "store/resume_file.h"
#include "tests/store/log_files_fixture.h"

namespace miruka {
namespace {

using testing::Bytes;
using testing::Exists;
using testing::LoadStore;
using testing::LoadedStore;
using testing::LogDir;
using testing::PcvanMail;

// The file holds raw images of Article, so sizes and offsets in these tests are multiples of this
// plus the forum entries.
constexpr size_t kRecord = sizeof(Article);

// Logs and resume files live in separate directories, so a test can tell in which of them a record
// file appeared.
class ReadState : public ::testing::Test {
protected:
    // Tests also call this in mid-test to get a freshly loaded store without read flags or marks.
    // It resets resumDir_ too, so a test that wants another directory must set it afterwards.
    void SetUp() override
    {
        log_ = logs_.Write("LOG.TXT", PcvanMail(1) + PcvanMail(2) + PcvanMail(3));
        s_ = LoadStore({log_});
        resumDir_ = resume_.Path();
        // Arbitrary values that do not match the real log, so the header test can see that time
        // and size are taken from this view.
        loaded_.logTime = 123456;
        loaded_.logSize = 789;
    }
    // Marks the articles at `marked` and extracts them into OUT.TXT.
    ExtractResult Extract(std::initializer_list<int> marked, const std::string& output = "")
    {
        int n = 0;
        // Marks are numbered in the order of the list: {2, 0, 1} gives article 2 mark 1, article 0
        // mark 2 and article 1 mark 3.
        for (int p : marked) s_.At(p).markNo = ++n;
        ExtractRequest request;
        request.output = output.empty() ? logs_ / "OUT.TXT" : output;
        request.count = s_.Count();
        return ExtractWithReadState(*s_.store, s_.files, request, resumDir_, loaded_);
    }
    // Copies the bytes out because a record may start at an offset not aligned for Article. The
    // caller must have checked that a whole record follows `at`.
    Article RecordAt(const std::string& bytes, size_t at) const
    {
        Article a{};
        std::memcpy(&a, bytes.data() + at, kRecord);
        return a;
    }

    LogDir logs_, resume_;
    std::string log_, resumDir_;
    LoadedStore s_;
    ResumeView loaded_;
};

TEST_F(ReadState, ANewOutputGetsAHeaderTheFirstTitleOneForumAndTheReadArticles)
{
    s_.At(1).readFlag = 1;
    s_.At(2).readFlag = 1;
    // Article 2 has the first mark but is hidden, so it has to be written behind articles 0 and 1.
    s_.At(2).state = kStateFiltered;
    ASSERT_TRUE(Extract({2, 0, 1}).ok);
    const std::string bytes = Bytes(resume_ / "OUT.mkw");
    // Header, first title, one forum entry, then records for the two read articles only. Article 0
    // is extracted but unread and gets no record among them.
    ASSERT_EQ(bytes.size(), 2 * kRecord + sizeof(ForumEntry) + 2 * kRecord);

    const Article header = RecordAt(bytes, 0);
    EXPECT_STREQ(header.id, "322b");
    EXPECT_EQ(std::string(header.title), logs_ / "OUT.TXT");
    EXPECT_EQ(header.lineCount, 0);
    EXPECT_EQ(header.offset, 123456);
    EXPECT_EQ(header.length, 789);
    // The header is an Article too, and the number of forum entries sits in one of its ancestor
    // slots.
    EXPECT_EQ(header.ancestors[kResumeForumCountSlot], 1);
    EXPECT_STREQ(RecordAt(bytes, kRecord).title, s_.At(0).title) << "the first title when it was created";
    EXPECT_EQ(std::memcmp(bytes.data() + 2 * kRecord, s_.store->Forum(0), sizeof(ForumEntry)), 0);

    // In the order written (mark order, the hidden title last), the read ones only,
    // unmarked and shown.
    const Article first = RecordAt(bytes, 2 * kRecord + sizeof(ForumEntry));
    const Article second = RecordAt(bytes, 3 * kRecord + sizeof(ForumEntry));
    EXPECT_STREQ(first.title, s_.At(1).title);
    EXPECT_STREQ(second.title, s_.At(2).title);
    for (const Article& a : {first, second}) {
        // Both were marked when extracted and the second was hidden, yet neither state may reach
        // the records.
        EXPECT_EQ(a.markNo, 0);
        EXPECT_EQ(a.state, kStateShown);
        EXPECT_EQ(a.readFlag, 1);
    }

    // A later extract into the same output appends to them.
    s_.At(0).readFlag = 1;
    ASSERT_TRUE(Extract({0}).ok);
    // Growth by exactly one record means that header, first title and forum entry are not written
    // a second time.
    EXPECT_EQ(Bytes(resume_ / "OUT.mkw").size(), bytes.size() + kRecord);
}

TEST_F(ReadState, NoFileIsLeftOrTouchedWhereNoRecordBelongs)
{
    struct Case {
        const char* name;
        std::string resumDir;
        bool readArticle;
    };
    const Case cases[] = {
        {"no read article", resume_.Path(), false},
        {"$InputDir$ keeps no records", "$InputDir$", true},
        {"a directory without a drive", "\\RESUME\\", true},
    };
    for (const Case& c : cases) {
        // Clears the flags and marks of the previous case. It has to come before the case's own
        // directory is set.
        SetUp();
        resumDir_ = c.resumDir;
        s_.At(0).readFlag = c.readArticle ? 1 : 0;
        ASSERT_TRUE(Extract({0}).ok) << c.name;
        EXPECT_FALSE(Exists(resume_ / "OUT.mkw")) << c.name;
        // $InputDir$ would mean the log's own directory, so that one is checked as well.
        EXPECT_FALSE(Exists(logs_ / "OUT.mkw")) << c.name;
    }

    // The resume file of another log with the output's base name stays as it was.
    LogDir elsewhere;
    const std::string twin = elsewhere.Write("OUT.TXT", PcvanMail(7));
    LoadedStore other = LoadStore({twin});
    ResumeView view;
    // Makes the header name the other log, which is how the extract can tell that this file is not
    // its own.
    FillResumeHeader(*other.store, twin, view);
    ASSERT_EQ(other.store->SaveResume(resume_ / "OUT.mkw"), 1);
    const std::string before = Bytes(resume_ / "OUT.mkw");
    SetUp();
    s_.At(0).readFlag = 1;
    ASSERT_TRUE(Extract({0}).ok);
    EXPECT_EQ(Bytes(resume_ / "OUT.mkw"), before);

    // A failed extract creates none.
    ::unlink((resume_ / "OUT.mkw").c_str());
    SetUp();
    s_.At(0).readFlag = 1;
    EXPECT_FALSE(Extract({0}, logs_ / "no-such-dir/OUT.TXT").ok);
    EXPECT_FALSE(Exists(resume_ / "OUT.mkw"));
}

}  // namespace
}  // namespace miruka
