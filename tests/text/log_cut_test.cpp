// The log cut over a loaded store: each group written and handed to the host, a refused
// output put back, the store in the display order with its current article afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "store/article_base.h"
#include "store/display_orders.h"
#include "tests/store/fixture_log.h"
#include "titlewin/text/log_cut.h"
#include "titlewin/text/log_cut_groups.h"

namespace miruka {
namespace {

class RecordingHost : public LogCutHost {
public:
    explicit RecordingHost(ArticleBase& store) : store_(store) {}
    void GroupWritten(const LogCutGroup& group) override
    {
        written.push_back(group.output + " " + std::to_string(group.count));
        DeleteLogCutGroup(store_, store_.Count());
    }
    void GroupFailed(const LogCutGroup& group) override { failed.push_back(group.message); }
    std::vector<std::string> written, failed;

private:
    ArticleBase& store_;
};

TEST(LogCut, WritesDeletesAndPutsBackGroupByGroupKeepingTheCurrentArticle)
{
    const std::string log = testing::FixtureLogPath("logcut_forum");
    ASSERT_FALSE(log.empty());
    const std::string dir = log.substr(0, log.rfind('/'));
    auto store = std::make_unique<ArticleBase>();
    ASSERT_EQ(store->LoadLog(log, 0, 0, ""), 1);
    const int count = store->Count();
    ASSERT_EQ(count, 4);
    store->SortArticles(kOrderReverse, count);

    LogCutDefinition definition;
    LogCutLine line;
    RefusedLine refused;
    ASSERT_EQ(ParseDefinitionLine("FORUM12=" + log, 1, line, refused), LineVerdict::Used);
    definition.lines.push_back(line);
    ASSERT_EQ(ParseDefinitionLine("$FORUM1=" + dir + "/cut$YM$.LOG", 2, line, refused), LineVerdict::Used);
    definition.lines.push_back(line);

    RecordingHost host(*store);
    host.currentPosition = 0;   // the last article in reverse order: FORUM12's
    const uint32_t current = store->At(0)->serial;
    LogCutOptions options;
    options.displayOrder = kOrderReverse;
    options.count = count;
    const LogCutResult result = RunLogCut(*store, {log}, definition, options, host);

    EXPECT_TRUE(result.anythingWritten);
    ASSERT_EQ(host.failed.size(), 1u);
    EXPECT_EQ(host.failed[0], LoadedLogOutputMessage(log));
    EXPECT_EQ(host.written, (std::vector<std::string>{dir + "/cut701.LOG 2", dir + "/cut702.LOG 1"}));
    ASSERT_EQ(result.groups.size(), 3u);
    EXPECT_FALSE(result.groups[0].written);
    // FORUM12's article stays, shown, unmarked and current; the others are deleted.
    EXPECT_EQ(store->At(host.currentPosition)->serial, current);
    EXPECT_EQ(store->At(host.currentPosition)->state, kStateShown);
    EXPECT_EQ(store->CountMarked(), 0);
    int deleted = 0;
    for (int i = 0; i < count; ++i) deleted += store->At(i)->state == kStateDeleted;
    EXPECT_EQ(deleted, 3);
}

}  // namespace
}  // namespace miruka
