// miruka-cli dump with the options that order, filter and mark the store, and the
// resume command, on the orders_thread fixture: a thread of three levels in one
// conference, a comment in another conference on a number of the first, a second
// article numbered 10 there, and a duplicate of article 11.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/store/fixture_log.h"

namespace miruka::testing {
namespace {

// Runs dump and resume on one small thread and reads their tab-separated output back into a Table,
// so a test can compare a whole column as one string such as "0|1|5". The fixture class finds the
// log and its Dump wraps the options around it, while tests that need raw output or another log
// call RunCli themselves. Slurp returns a file's bytes, which the resume tests use to check sizes
// and to cut files short.
std::string Slurp(const std::string& path)
{
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

// Empty parts are kept, so n separators give n+1 parts: "a||b" gives three, and an empty text
// gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type at = text.find(sep, from);
        // For the last part `at` is npos and the length is far too large, but substr stops at the
        // end of the text.
        parts.push_back(text.substr(from, at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// The table of a dump: rows of named columns.
struct Table {
    // Taken from the first line of the output, so columns are found by name and not by position.
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> rows;

    // An empty output leaves names and rows empty, which lets a test build a Table from a failed
    // run as well.
    explicit Table(const std::string& text)
    {
        std::vector<std::string> lines = Split(text, '\n');
        // The newline that ends the last line makes Split return one more empty part, which would
        // count as a row.
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        if (lines.empty()) return;
        names = Split(lines[0], '\t');
        for (size_t i = 1; i < lines.size(); ++i) rows.push_back(Split(lines[i], '\t'));
    }

    // Column `name` of every row joined with "|".
    std::string Column(const std::string& name) const
    {
        // If the name is not found, c ends at names.size(), and a row no longer than the heading
        // shows "?" instead of a value.
        size_t c = 0;
        while (c < names.size() && names[c] != name) ++c;
        std::string joined;
        for (const auto& row : rows) {
            if (!joined.empty()) joined += "|";
            joined += c < row.size() ? row[c] : "?";
        }
        return joined;
    }
};

class StoreOptionsCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        log_ = FixtureLogPath("orders_thread");
        // A fatal failure in SetUp keeps the test body from running without a log.
        ASSERT_FALSE(log_.empty());
    }
    // The options arrive by value, so the command and the log can be added around them without
    // changing the caller's list. A wrong status is recorded but does not stop the test.
    Table Dump(std::vector<std::string> options, int wantStatus = 0)
    {
        options.insert(options.begin(), "dump");
        options.push_back(log_);
        const CliRun r = RunCli(options);
        EXPECT_EQ(r.status, wantStatus) << r.err;
        return Table(r.out);
    }
    std::string log_;
};

TEST_F(StoreOptionsCli, TreeColumnsInTreeOrder)
{
    const Table t = Dump({"--tree", "--order", "6"});
    EXPECT_EQ(t.Column("serial"), "0|1|5|2|3|4");
    EXPECT_EQ(t.Column("depth"), "0|1|1|2|0|0");
    // Ancestors are positions in the printed order, not serials, and end with the row itself.
    // Serial 2 is printed at position 3 with "0,2,3": it hangs under position 2, which is serial
    // 5, and that one under position 0. Its two ancestors agree with its depth of 2.
    EXPECT_EQ(t.Column("ancestors"), "0|0,1|0,2|0,2,3|4|5") << "12 hangs under the later 11; 14 in the other conference is a root";
}

TEST_F(StoreOptionsCli, OrdersAndFilters)
{
    struct Case { const char* name; std::vector<std::string> options; const char* column; const char* want; };
    // In the state column 5 marks a row still shown, 6 one that a selection or narrowing removed,
    // and 9 a duplicate. Deduping also moves the row: serial 1 goes to the end, behind 0, 2, 3, 4
    // and 5. The search cases list five rows instead of six, and a further narrowing keeps those
    // five and only changes their states.
    const Case cases[] = {
        {"load order", {}, "serial", "0|1|2|3|4|5"},
        {"reverse", {"--order", "1"}, "serial", "5|4|3|2|1|0"},
        {"time order", {"--order", "5"}, "serial", "0|1|5|3|2|4"},
        {"ID order", {"--order", "4"}, "serial", "0|2|4|1|5|3"},
        {"tree building order", {"--order", "9"}, "serial", "0|1|5|2|3|4"},
        {"duplicates: the first copy goes", {"--dedupe"}, "state", "5|5|5|5|5|9"},
        {"duplicates, in file order", {"--dedupe"}, "serial", "0|2|3|4|5|1"},
        {"ID selection", {"--select-id", "hab00001"}, "state", "6|5|6|6|5|5"},
        {"search then narrowing", {"--search", u8"はじめ", "--narrow", u8"こちら"}, "state", "6|5|6|6|5"},
        {"narrowing twice", {"--search", u8"はじめ", "--narrow", u8"こちら", "--narrow", "nothing"}, "state", "6|6|6|6|6"},
    };
    // Each case is a run of its own, so no order or filter carries over to the next.
    for (const Case& c : cases) EXPECT_EQ(Dump(c.options).Column(c.column), c.want) << c.name;
}

TEST_F(StoreOptionsCli, EchoColumn)
{
    const Table t = Dump({"--echo"});
    // Must be fatal, because rows 0 and 3 are indexed below.
    ASSERT_EQ(t.rows.size(), 6u);
    // The echo is the last column, and its line ends are printed as the visible characters \r\n so
    // that they do not break the row.
    EXPECT_EQ(t.rows[0].back(), u8"\\r\\n- FMIRU  MES( 3):雑談の部屋          -\\r\\n");
    EXPECT_EQ(t.rows[3].back(), u8"\\r\\n- FMIRU  MES( 5):質問コーナー          -\\r\\n");
}

TEST_F(StoreOptionsCli, BadOptionsAreRefused)
{
    // Two numbers outside the accepted orders, one that is no number, and a narrowing without a
    // search before it. Each list has exactly two words, which the message below relies on.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--order", "8"}, {"--order", "11"}, {"--order", "x"}, {"--narrow", u8"こちら"}}) {
        std::vector<std::string> args{"dump"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(log_);
        const CliRun r = RunCli(args);
        EXPECT_EQ(r.status, 2) << options[0] << " " << options[1];
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(StoreOptionsCli, HiddenNoticesOfTheWeeklyNoticeFixture)
{
    const std::string notices = FixtureLogPath("nifty_profile_weekly");
    ASSERT_FALSE(notices.empty());
    const Table plain(RunCli({"dump", notices}).out);
    const Table hidden(RunCli({"dump", "--hide-notices", notices}).out);
    // Hiding changes the state of a row and does not remove it.
    ASSERT_EQ(plain.rows.size(), hidden.rows.size());
    const std::vector<std::string> kinds = Split(hidden.Column("kind"), '|');
    const std::vector<std::string> states = Split(hidden.Column("state"), '|');
    int hiddenCount = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Kinds 14, 19 and 20 are the ones hidden, with state 8. Any other kind has to stay at 5.
        const bool notice = kinds[i] == "14" || kinds[i] == "19" || kinds[i] == "20";
        EXPECT_EQ(states[i], notice ? "8" : "5") << "kind " << kinds[i];
        hiddenCount += notice;
    }
    // Without this count the loop would also pass on a log that holds no notice at all.
    EXPECT_GT(hiddenCount, 0) << "the fixture holds a weekly notice";
}

TEST_F(StoreOptionsCli, ResumeFileOfALoadPrintsBackAsDumpPrintsTheLoad)
{
    const std::string file = WriteTempFile("orders_thread.mkw", "");
    const CliRun save = RunCli({"resume", "save", file, log_});
    ASSERT_EQ(save.status, 0) << save.err;
    const CliRun back = RunCli({"resume", "dump", file});
    ASSERT_EQ(back.status, 0) << back.err;
    const CliRun dump = RunCli({"dump", log_});

    const std::string::size_type split = back.out.find("\n\n");
    ASSERT_NE(split, std::string::npos);
    EXPECT_EQ(back.out.substr(split + 2), dump.out) << "the records as dump prints them";

    // One of the two newlines is kept, so the last heading line can also be found together with
    // its line end.
    const std::string head = back.out.substr(0, split + 1);
    for (const std::string& line : {std::string("result\tloaded\n"), std::string("tag\t3222\n"), "log\t" + log_ + "\n",
                                    std::string("articles\t6\n"), std::string("position\t0\n"),
                                    "logSize\t" + std::to_string(Slurp(log_).size()) + "\n"})
        EXPECT_NE(head.find(line), std::string::npos) << line;
    // Six articles of 72 bytes and six entries of 308 on top of a fixed 616 make 2896 bytes.
    EXPECT_EQ(Slurp(file).size(), 616u + 72u * 6 + 308u * 6) << "the 4 mail entries and the 2 conferences";
}

TEST_F(StoreOptionsCli, DamagedResumeFilesAreReported)
{
    const std::string file = WriteTempFile("damaged.mkw", "");
    ASSERT_EQ(RunCli({"resume", "save", file, log_}).status, 0);
    const std::string bytes = Slurp(file);

    // Losing the last 100 bytes costs one article: five of the six are still printed, with status
    // 1 and a message.
    const std::string cut = WriteTempFile("cut.mkw", bytes.substr(0, bytes.size() - 100));
    const CliRun partly = RunCli({"resume", "dump", cut});
    EXPECT_EQ(partly.status, 1);
    EXPECT_NE(partly.out.find("result\tpartly\n"), std::string::npos);
    EXPECT_EQ(Table(partly.out.substr(partly.out.find("\n\n") + 2)).rows.size(), 5u);
    EXPECT_FALSE(partly.err.empty());

    // 300 bytes do not even fill the fixed part of 616, so the file is refused and nothing is
    // printed.
    const CliRun refused = RunCli({"resume", "dump", WriteTempFile("head.mkw", bytes.substr(0, 300))});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find("refused"), std::string::npos);

    EXPECT_EQ(RunCli({"resume", "save", "/no/such/dir/x.mkw", log_}).status, 1);
    EXPECT_EQ(RunCli({"resume"}).status, 2);
}

}  // namespace
}  // namespace miruka::testing
