// What the program writes back keeps every article, for every fixture log and every
// sample log: an extract of some of a log's articles holds the text of each, whole and
// in order, but for the lines the extract leaves out by design (the service's lines of
// class 1, a class-3 answer with the line after it); the log rewritten without some of
// its articles holds every byte of the others, in order. Loaded again, the output lists
// the same articles (kind, forum, number, ID, title), except where a line left out or
// a neighbour taken away was what the reading of the next lines depended on (the
// table below names those logs and why).
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "store/display_orders.h"
#include "store/line_classifier.h"
#include "store/log_rewrite.h"
#include "store/mfile.h"
#include "tests/store/fixture_log.h"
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

using Selection = bool (*)(const Article&);

std::vector<std::string> Summaries(const ArticleBase& store, Selection take)
{
    std::vector<std::string> list;
    for (int i = 0; i < store.Count(); ++i)
        if (take(*store.At(i))) list.push_back(Summary(store, *store.At(i)));
    return list;
}

// The text of an article that the extract copies: its lines as the line reader hands
// them out, without the lines of class 1 and without a class-3 line and the line after.
std::string TextExtracted(const Article& a, const std::string& log)
{
    std::string text;
    if (a.length <= 0) return text;
    MFile reader(log, a.offset, a.length);
    char line[kMaxLineBytes + 1];
    bool afterClassThree = false;
    int n;
    while ((n = reader.GetLine(line)) > 0) {
        int lineClass = ClassifyLine(line, a.kind, 0);
        if (a.kind == 18 && n >= 6 && strncasecmp(line + 2, "PROF", 4) == 0) lineClass = 0;
        if (lineClass == 1) continue;
        if (lineClass == 3) {
            afterClassThree = true;
            continue;
        }
        if (afterClassThree && std::memchr(line, '\r', static_cast<size_t>(n)) != nullptr) {
            afterClassThree = false;
            continue;
        }
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

// Every byte of the article as it lies in its log.
std::string TextWhole(const Article& a, const std::string& log)
{
    return Bytes(log).substr(static_cast<size_t>(a.offset), static_cast<size_t>(a.length + 1));
}

// Every taken article's text lies in `output`, whole, in the store's order.
void ExpectEveryArticleWhole(LoadedStore& s, Selection take, std::string (*textOf)(const Article&, const std::string&),
                             const std::string& output)
{
    size_t from = 0;
    for (int i = 0; i < s.Count(); ++i) {
        const Article& a = s.At(i);
        if (!take(a)) continue;
        const std::string text = textOf(a, s.files[static_cast<size_t>(a.fileIndex)]);
        const size_t at = output.find(text, from);
        EXPECT_NE(at, std::string::npos) << "article " << a.serial << " is not whole in the output";
        if (at != std::string::npos) from = at + text.size();
    }
}

// Logs whose output, loaded again, lists other IDs or fewer articles: the reading of
// some lines depended on a line that the extract leaves out or that belonged to an
// article deleted. What is written holds every article's text all the same.
enum class Difference { kNone, kIds, kFewer };
struct Regrouping {
    const char* log;
    Difference extract;
    Difference rewrite;
    const char* why;
};
const Regrouping kRegroupings[] = {
    {"nifty_forum_entry", Difference::kFewer, Difference::kNone,
     "the numbers typed after the tables of contents are service lines; without them a table never reaches "
     "its text"},
    {"nifty_notice", Difference::kFewer, Difference::kNone,
     "a notice reads by the heading of the list before it (between articles, never written) and by the "
     "number typed to open it (a service line)"},
    {"pcvan_sig_entry", Difference::kIds, Difference::kIds,
     "the notice takes its ID from the SIG command typed before it, a service line of the article before"},
    {"pcvan_x400_receipt", Difference::kFewer, Difference::kFewer,
     "a delivery receipt takes in the next mail's start line; without the SIG message between them, the "
     "next mail becomes part of the receipt"},
};

Difference DifferenceOf(const std::string& log, bool extract)
{
    const std::string name = std::filesystem::path(log).stem().string();
    for (const Regrouping& r : kRegroupings)
        if (name == r.log) return extract ? r.extract : r.rewrite;
    return Difference::kNone;
}

const char* WhyOf(const std::string& log)
{
    const std::string name = std::filesystem::path(log).stem().string();
    for (const Regrouping& r : kRegroupings)
        if (name == r.log) return r.why;
    return "";
}

// Field `field` of a summary (0 kind, 1 code, …, 5 ID, 6 title).
size_t FieldStart(const std::string& summary, int field)
{
    size_t at = 0;
    for (int i = 0; i < field; ++i) at = summary.find('|', at) + 1;
    return at;
}

std::string FieldOf(const std::string& summary, int field)
{
    const size_t from = FieldStart(summary, field);
    return summary.substr(from, summary.find('|', from) - from);
}

std::string WithField(const std::string& summary, int field, const std::string& text)
{
    const size_t from = FieldStart(summary, field);
    return summary.substr(0, from) + text + summary.substr(summary.find('|', from));
}

constexpr int kCodeField = 1;
constexpr int kIdField = 5;

// Kind and title of each.
std::vector<std::string> Titles(const std::vector<std::string>& summaries)
{
    std::vector<std::string> titles;
    for (const std::string& s : summaries) titles.push_back(FieldOf(s, 0) + s.substr(s.rfind('|')));
    return titles;
}

void ExpectTheSameArticles(const std::string& log, Difference difference, const std::vector<std::string>& written,
                           std::vector<std::string> loaded)
{
    SCOPED_TRACE(WhyOf(log));
    for (size_t i = 0; i < written.size() && i < loaded.size(); ++i) {
        // A forum message of a conference never named is filed under the code "Temp"; the
        // echo written before it names the conference, and read again it is filed under
        // that conference of the forum, with the same name and number.
        if (FieldOf(written[i], kCodeField) == "Temp") loaded[i] = WithField(loaded[i], kCodeField, "Temp");
        if (difference == Difference::kIds) loaded[i] = WithField(loaded[i], kIdField, FieldOf(written[i], kIdField));
    }
    if (difference != Difference::kFewer) {
        EXPECT_EQ(loaded, written);
        return;
    }
    // Fewer articles, none that was not written, in the order written.
    const std::vector<std::string> want = Titles(written), got = Titles(loaded);
    size_t w = 0;
    for (const std::string& title : got) {
        while (w < want.size() && want[w] != title) ++w;
        EXPECT_LT(w, want.size()) << title << " was not written";
        ++w;
    }
}

bool Every(const Article&) { return true; }
bool EvenSerial(const Article& a) { return a.serial % 2 == 0; }
bool NotFirst(const Article& a) { return a.serial != 0; }
bool NotMail(const Article& a) { return a.kind != 1 && a.kind != 11 && a.kind != 31; }

const std::vector<std::pair<const char*, Selection>> kSelections = {
    {"every article", Every}, {"even serials", EvenSerial}, {"all but the first", NotFirst}, {"no mail", NotMail}};

// Every log of the fixtures (converted from its text form) and of the samples.
std::vector<std::string> Logs()
{
    std::vector<std::string> logs;
    for (const char* name : {"PCVAN.LOG", "NIFTY.LOG", "INET.LOG", "ISH.LOG"}) logs.push_back(kSamples + name);
    std::vector<std::string> fixtures;
    for (const auto& e : std::filesystem::directory_iterator(FixtureLogDir())) {
        const std::filesystem::path p = e.path();
        if (p.extension() == ".txt" || p.extension() == ".log") fixtures.push_back(p.stem().string());
    }
    std::sort(fixtures.begin(), fixtures.end());
    for (const std::string& name : fixtures) logs.push_back(FixtureLogPath(name));
    return logs;
}

TEST(RoundTrip, AnExtractKeepsEveryArticleWholeAndLoadsBackAsTheArticlesWritten)
{
    for (const std::string& log : Logs()) {
        ASSERT_FALSE(log.empty());
        for (const auto& [what, take] : kSelections) {
            SCOPED_TRACE(log + ", " + what);
            LogDir dir;
            LoadedStore s = LoadStore({log});
            if (s.Count() == 0) continue;
            const std::vector<std::string> expected = Summaries(*s.store, take);
            if (expected.empty()) continue;
            int mark = 0;
            for (int i = 0; i < s.Count(); ++i) s.At(i).markNo = take(s.At(i)) ? ++mark : 0;
            ExtractRequest request;
            request.output = dir / "OUT.LOG";
            request.count = s.Count();
            ASSERT_TRUE(ExtractMarked(*s.store, s.files, request).ok);
            ExpectEveryArticleWhole(s, take, TextExtracted, Bytes(request.output));
            LoadedStore back = LoadStore({request.output});
            ExpectTheSameArticles(log, DifferenceOf(log, true), expected, Summaries(*back.store, Every));
        }
    }
}

TEST(RoundTrip, ARewrittenLogKeepsEveryKeptArticleWholeAndLoadsBackAsThem)
{
    for (const std::string& log : Logs()) {
        ASSERT_FALSE(log.empty());
        for (const auto& [what, take] : kSelections) {
            SCOPED_TRACE(log + ", " + what);
            LogDir dir;
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(log, bytes));
            LoadedStore s = LoadStore({dir.Write("LOG.LOG", bytes)});
            if (s.Count() == 0) continue;
            const std::vector<std::string> expected = Summaries(*s.store, take);
            // The texts to find, read before the rewrite replaces the log.
            LoadedStore before = LoadStore({dir.Write("BEFORE.LOG", bytes)});
            for (int i = 0; i < s.Count(); ++i)
                if (!take(s.At(i))) s.At(i).state = kStateDeleted;
            RewriteRequest request;
            request.displayOrder = kOrderFile;
            request.count = s.Count();
            ASSERT_TRUE(RewriteLogs(*s.store, s.files, request).finished);
            if (expected.empty()) {
                EXPECT_FALSE(Exists(dir / "LOG.LOG"));   // every article was deleted
                continue;
            }
            ExpectEveryArticleWhole(before, take, TextWhole, Bytes(dir / "LOG.LOG"));
            LoadedStore back = LoadStore({dir / "LOG.LOG"});
            ExpectTheSameArticles(log, DifferenceOf(log, false), expected, Summaries(*back.store, Every));
        }
    }
}

}  // namespace
}  // namespace miruka::testing
