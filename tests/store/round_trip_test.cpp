// What the program writes back loads back as the same articles: an extract of a
// log's articles, and a log rewritten without some of them, list the same articles
// (kind, forum, number, ID, title) as the original did, for every sample
// log. A log cut that deletes the mail leaves a log that starts with the echo line of
// a forum message; that message must load back.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "store/display_orders.h"
#include "store/log_rewrite.h"
#include "tests/store/fixture_log.h"   // ReadWholeFile
#include "tests/store/log_files_fixture.h"

namespace miruka::testing {
namespace {

const std::string kSamples = std::string(MIRUKA_FIXTURES) + "/../../resources/samples/";

template <size_t N>
std::string Text(const char (&field)[N]) { return std::string(field, strnlen(field, N)); }

// One article as the title list knows it. Its line count is left out: the echo line
// written before an article continues the article in front of it, which thereby
// grows by the echo's lines.
std::string Summary(const ArticleBase& store, const Article& a)
{
    const ForumEntry* f = store.Forum(a.forumIndex);
    std::ostringstream s;
    s << a.kind << '|' << (f ? Text(f->code) : "") << '|' << (f ? Text(f->name) : "") << '|'
      << (f ? f->number : -1) << '|' << Text(a.number) << '|' << Text(a.id) << '|'
      << Text(a.title);
    return s.str();
}

std::vector<std::string> Summaries(const ArticleBase& store, bool (*take)(const Article&))
{
    std::vector<std::string> list;
    for (int i = 0; i < store.Count(); ++i)
        if (take(*store.At(i))) list.push_back(Summary(store, *store.At(i)));
    return list;
}

bool Every(const Article&) { return true; }
bool EvenSerial(const Article& a) { return a.serial % 2 == 0; }
bool NotFirst(const Article& a) { return a.serial != 0; }
bool NotMail(const Article& a) { return a.kind != 1 && a.kind != 11 && a.kind != 31; }

std::vector<std::string> Logs()
{
    std::vector<std::string> logs;
    for (const char* name : {"PCVAN.LOG", "NIFTY.LOG", "INET.LOG", "ISH.LOG"}) logs.push_back(kSamples + name);
    return logs;
}

using Selection = bool (*)(const Article&);
const std::vector<std::pair<const char*, Selection>> kSelections = {
    {"every article", Every}, {"even serials", EvenSerial}, {"all but the first", NotFirst}, {"no mail", NotMail}};

TEST(RoundTrip, AnExtractLoadsBackAsTheArticlesWritten)
{
    for (const std::string& log : Logs()) {
        ASSERT_FALSE(log.empty());
        for (const auto& [what, take] : kSelections) {
            SCOPED_TRACE(log + ", " + what);
            LogDir dir;
            LoadedStore s = LoadStore({log});
            ASSERT_GT(s.Count(), 0);
            const std::vector<std::string> expected = Summaries(*s.store, take);
            int mark = 0;
            for (int i = 0; i < s.Count(); ++i) s.At(i).markNo = take(s.At(i)) ? ++mark : 0;
            ExtractRequest request;
            request.output = dir / "OUT.LOG";
            request.count = s.Count();
            ASSERT_TRUE(ExtractMarked(*s.store, s.files, request).ok);
            LoadedStore back = LoadStore({request.output});
            EXPECT_EQ(Summaries(*back.store, Every), expected);
        }
    }
}

TEST(RoundTrip, ARewrittenLogLoadsBackAsItsKeptArticles)
{
    for (const std::string& log : Logs()) {
        ASSERT_FALSE(log.empty());
        for (const auto& [what, take] : kSelections) {
            SCOPED_TRACE(log + ", " + what);
            LogDir dir;
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(log, bytes));
            LoadedStore s = LoadStore({dir.Write("LOG.LOG", bytes)});
            ASSERT_GT(s.Count(), 0);
            const std::vector<std::string> expected = Summaries(*s.store, take);
            for (int i = 0; i < s.Count(); ++i)
                if (!take(s.At(i))) s.At(i).state = kStateDeleted;
            RewriteRequest request;
            request.displayOrder = kOrderFile;
            request.count = s.Count();
            ASSERT_TRUE(RewriteLogs(*s.store, s.files, request).finished);
            LoadedStore back = LoadStore({dir / "LOG.LOG"});
            EXPECT_EQ(Summaries(*back.store, Every), expected);
        }
    }
}

}  // namespace
}  // namespace miruka::testing
