// The reading loop, driven by a small rule set of its own so that every mechanism of
// the loop can be seen without the services' recognisers: mail-like kind 1 with three
// header tests, kind 2 with a declared line count, kinds 12 and 24 whose header test 1
// answers what the line says, and so on.
#include "store/log_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "store/article_base.h"
#include "store/mfile.h"
#include "store/store_messages.h"
#include "tests/store/fixture_log.h"

namespace miruka {
namespace {

using miruka::testing::WriteTempFile;

// ---------------------------------------------------------------------------
// The rule set.

struct Seen {
    std::vector<std::string> headerTestLines;   // every line a header test was asked about
    std::vector<int> startLengths;              // length of each line a start recogniser saw
    std::vector<std::string> menuLines;         // kind-61 lines the start recogniser saw
};
Seen gSeen;

bool Starts(const ParseLine& p, const char* prefix) { return std::strncmp(p.text, prefix, std::strlen(prefix)) == 0; }

// The text after `prefix` up to CR, cut to `max` bytes.
void CopyAfter(char* dest, size_t max, const ParseLine& p, size_t prefix)
{
    const char* s = p.text + prefix;
    size_t n = 0;
    while (s[n] != '\0' && s[n] != '\r' && s[n] != '\n' && n < max) ++n;
    std::memcpy(dest, s, n);
    dest[n] = '\0';
}

int Detect(ParseLine& p)
{
    if (Starts(p, "MAIL ")) return 1;
    if (Starts(p, "SIG ")) return 2;
    if (Starts(p, "ASKR ")) return 12;
    if (Starts(p, "ASK ")) return 24;
    if (Starts(p, "=== ")) return 31;
    if (Starts(p, "- ") && std::strstr(p.text, " FOR(") && std::strstr(p.text, "):")) return 61;
    if (Starts(p, "-----")) return 40;
    if (Starts(p, "Received:")) return 41;
    if (Starts(p, "PREV")) return 103;
    if (Starts(p, "LIST")) return 5;
    if (Starts(p, "ENTRY") || Starts(p, "?2ENTRY")) return 17;
    return 0;
}

void StartNumbered(ParseLine& p)
{
    gSeen.startLengths.push_back(p.length);
    const char* blank = std::strchr(p.text, ' ');
    if (blank != nullptr) CopyAfter(p.article->number, 9, p, static_cast<size_t>(blank - p.text + 1));
}

int Record(ParseLine& p, int answer)
{
    gSeen.headerTestLines.emplace_back(p.text);
    return answer;
}

// Kind 1.
int MailTest1(ParseLine& p) { return Record(p, Starts(p, "発信者：")); }
// A sender ID "IDMHS…" leaves the sender to a later "From:" line.
void MailStep1(ParseLine& p)
{
    CopyAfter(p.article->id, 8, p, std::strlen("発信者："));
    if (std::strncmp(p.article->id, "IDMHS", 5) == 0) p.ctx.senderPending = true;
}
int MailTest2(ParseLine& p) { return Record(p, Starts(p, "受信者：")); }
int MailTest3(ParseLine& p) { return Record(p, Starts(p, "文書名：")); }
void MailStep3(ParseLine& p) { CopyAfter(p.article->title, 60, p, std::strlen("文書名：")); }

// Kind 2: "★タイトル n" declares n lines.
int SigTest1(ParseLine& p) { return Record(p, Starts(p, "★タイトル ")); }
void SigStep1(ParseLine& p) { p.ctx.declaredLines = std::atoi(p.text + std::strlen("★タイトル ")); }
int SigTest2(ParseLine& p) { return Record(p, 1); }
void SigStep2(ParseLine& p) { CopyAfter(p.article->title, 60, p, 0); }
int SigTest3(ParseLine& p) { return Record(p, Starts(p, "★内容") || p.text[0] == '\r'); }

// Kinds 12 and 24: a line "?d" answers d; letters after it ask things of the loop:
// K keep step 1 undone (and the header open), N not searched, R restart here,
// P re-open the previous article.
int AskTest1(ParseLine& p) { return Record(p, p.text[0] == '?' ? p.text[1] - '0' : 0); }
void AskStep1(ParseLine& p)
{
    CopyAfter(p.article->title, 60, p, 0);
    const char* flags = p.text + 2;
    p.keepStep1Undone = std::strchr(flags, 'K') != nullptr;
    p.notSearched = std::strchr(flags, 'N') != nullptr;
    p.restartHere = std::strchr(flags, 'R') != nullptr;
    p.reopenPrevious = std::strchr(flags, 'P') != nullptr;
    if (!p.keepStep1Undone) EndHeader(p.ctx);
}

// Kind 31: a "=== " line and a subject line.
int PeopleTest1(ParseLine& p) { return Record(p, Starts(p, "表題:")); }
void PeopleStep1(ParseLine& p)
{
    CopyAfter(p.article->title, 60, p, std::strlen("表題:"));
    EndHeader(p.ctx);
}

// Kind 61: a conference header line records the line and starts nothing.
void MenuStart(ParseLine& p) { gSeen.menuLines.emplace_back(p.text); }

// Kinds 40 and 41: header fields keep the body closed until a blank line.
void InetStart(ParseLine& p)
{
    p.ctx.headerStep1Done = true;
    p.ctx.headerStep2Done = true;
}
int InetTest3(ParseLine& p)
{
    return Record(p, Starts(p, "From: ") || Starts(p, "Subject: ") || Starts(p, "Date: ") || p.text[0] == '\r');
}
void InetStep3(ParseLine& p)
{
    if (p.text[0] == '\r') return;   // the blank line opens the body
    if (Starts(p, "From: ")) p.ctx.currentKind = 41;
    if (Starts(p, "Subject: ")) CopyAfter(p.article->title, 60, p, std::strlen("Subject: "));
    p.ctx.headerDoneEarly = true;
}

// Kinds 103, 5 and 17 end their header at once.
void EndAtStart(ParseLine& p) { EndHeader(p.ctx); }
void EntryStart(ParseLine& p) { std::strcpy(p.article->title, "entry"); }
int EndsHeader(ParseLine& p)
{
    Record(p, 1);
    EndHeader(p.ctx);
    return 1;
}

const KindRules kMail{1, StartNumbered, MailTest1, MailStep1, MailTest2, nullptr, MailTest3, MailStep3};
const KindRules kSig{2, StartNumbered, SigTest1, SigStep1, SigTest2, SigStep2, SigTest3, nullptr};
const KindRules kAsk{24, StartNumbered, AskTest1, AskStep1, nullptr, nullptr, nullptr, nullptr};
const KindRules kPeople{31, StartNumbered, PeopleTest1, PeopleStep1, nullptr, nullptr, nullptr, nullptr};
const KindRules kMenu{61, MenuStart, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const KindRules kInet{40, InetStart, nullptr, nullptr, nullptr, nullptr, InetTest3, InetStep3};
const KindRules kEnd{103, EndAtStart, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
const KindRules kList{5, nullptr, EndsHeader, nullptr, nullptr, nullptr, nullptr, nullptr};
const KindRules kEntry{17, EntryStart, EndsHeader, nullptr, nullptr, nullptr, nullptr, nullptr};

const KindRules* Rules(int32_t kind)
{
    switch (kind) {
    case 1: return &kMail;
    case 2: return &kSig;
    case 12: case 24: return &kAsk;
    case 31: return &kPeople;
    case 61: return &kMenu;
    case 40: case 41: return &kInet;
    case 103: return &kEnd;
    case 5: return &kList;
    case 17: return &kEntry;
    default: return nullptr;
    }
}

const ParserRules kTestRules{Detect, Rules};

// ---------------------------------------------------------------------------
// Helpers.

struct Load {
    std::unique_ptr<ArticleBase> base = std::make_unique<ArticleBase>();
    std::vector<std::string> paths;
    int result = -1;

    int Add(const std::string& bytes, const std::string& search = "")
    {
        gSeen = Seen{};
        paths.push_back(WriteTempFile("loop" + std::to_string(paths.size()) + ".log", bytes));
        result = LoadLogWithRules(*base, paths.back(), static_cast<int>(paths.size() - 1), base->Count(), search,
                                  kTestRules);
        return result;
    }
    int Count() const { return base->Count(); }
    const Article& operator[](int i) const { return *base->At(i); }

    // The article's text as an article window reads it back.
    std::string Text(int i) const
    {
        const Article& a = *base->At(i);
        MFile f(paths[a.fileIndex], a.offset, a.length);
        std::string text;
        char buf[kMaxLineBytes + 1];
        while (int n = f.GetLine(buf)) text.append(buf, n);
        return text;
    }
};

std::string Mail(const std::string& number, const std::string& body)
{
    return "MAIL " + number + "\r\n発信者：ID" + number + "\r\n受信者：someone\r\n文書名：subject " + number + "\r\n" +
           body;
}

// ---------------------------------------------------------------------------
// Articles, their extents and counts.

TEST(LoadLog, ArticlesRunFromTheirStartLineToTheNextStart)
{
    const std::string before = "text before\r\n";                         // line 1
    const std::string first = Mail("1", "body a\r\n\r\nbody b\r\n");      // lines 2-8
    const std::string second = Mail("2", "tail");                         // lines 9-13, no line end
    Load load;
    ASSERT_EQ(load.Add(before + first + second), 1);
    ASSERT_EQ(load.Count(), 2);
    EXPECT_EQ(load.base->At(2), nullptr) << "the slot after the last article is empty";

    const Article& a = load[0];
    EXPECT_EQ(a.serial, 0u);
    EXPECT_EQ(a.kind, 1);
    EXPECT_EQ(a.state, kStateShown);
    EXPECT_EQ(a.offset, static_cast<int32_t>(before.size()));
    EXPECT_EQ(a.firstLine, 2);
    EXPECT_EQ(a.lineCount, 6) << "lines after the first, the blank one included";
    EXPECT_STREQ(a.number, "1");
    EXPECT_STREQ(a.id, "ID1");
    EXPECT_STREQ(a.title, "subject 1");
    EXPECT_EQ(load.Text(0), first);

    const Article& b = load[1];
    EXPECT_EQ(b.serial, 1u);
    EXPECT_EQ(b.firstLine, 9);
    EXPECT_EQ(b.lineCount, 4);
    EXPECT_EQ(load.Text(1), second + "\r\n") << "the last line gets its line end";
    EXPECT_EQ(b.length, static_cast<int32_t>(second.size() + 2 - 1));
}

TEST(LoadLog, TheFileEndClosesTheLastArticleWhateverItsLastByte)
{
    const struct {
        const char* name;
        std::string ending;
        std::string text;   // what the last article reads back as
    } cases[] = {
        {"ctrl_z", "end\x1a", "end\r\n"},
        {"bare_cr", "end\r", "end\r\n"},
        {"no_line_end", "end", "end\r\n"},
        {"cr_lf", "end\r\n", "end\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load load;
        load.Add(Mail("1", "x\r\n" + c.ending));
        ASSERT_EQ(load.Count(), 1);
        EXPECT_EQ(load.Text(0), Mail("1", "x\r\n" + c.text));
        EXPECT_EQ(load[0].lineCount, 5);
    }
}

TEST(LoadLog, BlankLinesReachOnlyTheKindsThatReadThem)
{
    Load load;
    // Kind 24 skips blank lines: its header test never sees them.
    load.Add("ASK 1\r\n\r\n?1\r\n");
    EXPECT_EQ(gSeen.headerTestLines, std::vector<std::string>{"?1\r\n"});
    ASSERT_EQ(load.Count(), 1);
    EXPECT_EQ(load[0].lineCount, 2) << "a skipped blank line still counts";

    // Kind 2 reads a blank line once header step 1 is done and the body is closed.
    load.Add("SIG 1\r\n★タイトル 0\r\n\r\n\r\nbody\r\n");
    EXPECT_EQ(gSeen.headerTestLines, (std::vector<std::string>{"★タイトル 0\r\n", "\r\n", "\r\n"}));
    EXPECT_STREQ(load[1].title, "") << "an empty title line";

    // Kind 41 reads them: a blank line ends the mail header.
    load.Add("Received: x\r\nFrom: a\r\n\r\nbody\r\n");
    EXPECT_EQ(gSeen.headerTestLines, (std::vector<std::string>{"From: a\r\n", "\r\n"}));
    EXPECT_TRUE(load.base->Context().bodyOpen == false) << "closed at the end of the file";
    EXPECT_EQ(load.Count(), 3);
}

TEST(LoadLog, LowBytesAndHighBytesBeforeTheLineEndReadAsABlank)
{
    Load load;
    load.Add("ASK 1\r\n\x01\r\n\x85\r\n?1\r\n");
    EXPECT_EQ(gSeen.headerTestLines, (std::vector<std::string>{" \r\n", " \r\n", "?1\r\n"}));

    // A NUL byte ends the text that the recognisers see, and its length.
    static const char kWithNul[] = "=== a\0b\r\n表題:s\r\n";
    const std::string withNul(kWithNul, sizeof kWithNul - 1);
    load.Add(withNul);
    EXPECT_EQ(gSeen.startLengths, std::vector<int>{5});
    ASSERT_EQ(load.Count(), 2);
    EXPECT_EQ(load[1].offset, 0);
    EXPECT_EQ(load.Text(1), withNul) << "the article keeps every byte";
}

TEST(LoadLog, LongLinesArePiecesAndCutHeaderLinesAreJoinedOnce)
{
    // A 200-byte body line is three lines of 82, 82 and 36 bytes.
    Load load;
    load.Add("ASK 1\r\n?1\r\n" + std::string(198, 'x') + "\r\nASK 2\r\n?1\r\n");
    ASSERT_EQ(load.Count(), 2);
    EXPECT_EQ(load[0].lineCount, 4);
    EXPECT_EQ(load[1].firstLine, 6);

    // A "=== " line of 100 bytes is joined with its second piece: one line for the
    // recognisers, two for the line numbers.
    const std::string people = "=== " + std::string(94, 'p') + "\r\n";
    load.Add("x\r\n" + people + "表題:subject\r\nbody\r\n");
    ASSERT_EQ(load.Count(), 3);
    EXPECT_EQ(gSeen.startLengths, std::vector<int>{100});
    const Article& p = load[2];
    EXPECT_EQ(p.firstLine, 2) << "the first piece's line";
    EXPECT_EQ(p.offset, 3);
    EXPECT_EQ(p.lineCount, 3) << "the second piece, the subject and the body";
    EXPECT_STREQ(p.title, "subject");
    EXPECT_EQ(load.Text(2), people + "表題:subject\r\nbody\r\n");

    // An "@@@" or "=== " line that has its line end is not joined.
    load.Add("=== short\r\n表題:s\r\n");
    EXPECT_EQ(gSeen.startLengths, std::vector<int>{11});
}

TEST(LoadLog, AJoinedLineTakesOneMorePieceOnly)
{
    Load load;
    EXPECT_EQ(load.Add("=== " + std::string(200, 'q') + "\r\n表題:s\r\n"), 1);
    EXPECT_EQ(gSeen.startLengths, std::vector<int>{kJoinedLineBytes});
    EXPECT_EQ(gSeen.headerTestLines, (std::vector<std::string>{std::string(40, 'q') + "\r\n", "表題:s\r\n"}));
    ASSERT_EQ(load.Count(), 1);
    EXPECT_EQ(load[0].lineCount, 3);
}

// ---------------------------------------------------------------------------
// Header test answers.

TEST(LoadLog, HeaderTestOneAnswers)
{
    const std::string prev = Mail("1", "b1\r\n");   // lines 1-5
    const struct {
        const char* name;
        std::string lines;      // after the mail: "ASK 2" then these
        int count;
        const char* lastNumber;  // number of the last article
        int lastFirstLine;
    } cases[] = {
        {"1 header line, then the body", "?1\r\nb\r\n", 2, "2", 6},
        {"0 keeps waiting (kind 24)", "x\r\ny\r\n?1\r\n", 2, "2", 6},
        {"3 the article starts here", "x\r\n?3\r\n?1\r\n", 2, "2", 8},
        {"4 drop", "?4\r\nb\r\n", 1, "1", 1},
        {"5 continuation of the article before", "?5\r\nb\r\n", 1, "1", 1},
        {"6 body at once", "?6\r\nb\r\n", 2, "2", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load load;
        load.Add(prev + "ASK 2\r\n" + c.lines);
        ASSERT_EQ(load.Count(), c.count);
        const Article& last = load[c.count - 1];
        EXPECT_STREQ(last.number, c.lastNumber);
        EXPECT_EQ(last.firstLine, c.lastFirstLine);
    }
}

TEST(LoadLog, AnswerTwoRestartsTheRecordForTheKindTheLineStarts)
{
    Load load;
    // "?2" with no start on the line closes the header: nothing is kept.
    load.Add("ASK 1\r\n?2\r\nb\r\n");
    EXPECT_EQ(load.Count(), 0);

    // A line that starts a kind: the record starts again in place for it, and kind 17
    // runs its start recogniser.
    Load entry;
    entry.Add("x\r\nASK 1\r\n?2ENTRY\r\nb\r\n");
    ASSERT_EQ(entry.Count(), 1);
    EXPECT_EQ(entry[0].kind, 17);
    EXPECT_EQ(entry[0].serial, 0u);
    EXPECT_EQ(entry[0].firstLine, 3);
    EXPECT_STREQ(entry[0].title, "entry");
    EXPECT_STREQ(entry[0].number, "       1") << "a fresh record";
    EXPECT_EQ(entry.Text(0), "?2ENTRY\r\nb\r\n");
}

TEST(LoadLog, StartLinesThatFailTheirHeaderContinueTheArticleBefore)
{
    // Kind 1 is one of the kinds whose failed start line belongs to the article before.
    const std::string first = Mail("1", "body\r\n");                 // lines 1-5
    const std::string failed = "MAIL 2\r\nnot a sender\r\nmore\r\n";  // lines 6-8
    Load load;
    load.Add(first + failed + Mail("3", ""));
    ASSERT_EQ(load.Count(), 2);
    EXPECT_EQ(load.Text(0), first + failed);
    EXPECT_EQ(load[1].serial, 1u);
    EXPECT_STREQ(load[1].number, "3");
    // The re-opened article counts on from its closing count: 4 lines, then the lines
    // after the failed start line.
    EXPECT_EQ(load[0].lineCount, 6);

    // Kind 24 is not such a kind: answer 0 keeps its header open.
    Load ask;
    ask.Add(first + "ASK 2\r\nx\r\n");
    ASSERT_EQ(ask.Count(), 1);
    EXPECT_EQ(ask.Text(0), first);
    // Kind 12 is.
    Load askr;
    askr.Add(first + "ASKR 2\r\nx\r\n");
    ASSERT_EQ(askr.Count(), 1);
    EXPECT_EQ(askr.Text(0), first + "ASKR 2\r\nx\r\n");
}

TEST(LoadLog, AFailedStartBeforeAnyArticleIsDropped)
{
    Load load;
    load.Add("MAIL 0\r\njunk\r\n" + Mail("1", "b\r\n"));
    ASSERT_EQ(load.Count(), 1);
    EXPECT_EQ(load[0].serial, 0u);
    EXPECT_STREQ(load[0].number, "1");
    EXPECT_EQ(load[0].firstLine, 3);
}

TEST(LoadLog, AConferenceHeaderLineStartsNothingAndContinuesTheArticleBefore)
{
    const std::string first = Mail("1", "body\r\n");
    const std::string menu = "- FMIRU  FOR(12):ミルカ\r\nafter\r\n";
    Load load;
    load.Add(first + menu + Mail("2", ""));
    ASSERT_EQ(load.Count(), 2);
    EXPECT_EQ(gSeen.menuLines, std::vector<std::string>{"- FMIRU  FOR(12):ミルカ\r\n"});
    EXPECT_EQ(load.Text(0), first + menu);
    EXPECT_EQ(load[0].lineCount, 6) << "re-opened on the same line: the count goes on exactly";
    EXPECT_EQ(load[1].serial, 1u);

    Load alone;
    alone.Add(menu);
    EXPECT_EQ(alone.Count(), 0);
}

TEST(LoadLog, RecognisersAskTheLoop)
{
    // K: header step 1 stays undone, so the next line goes to header test 1 again.
    Load keep;
    keep.Add("ASK 1\r\n?1K\r\n?1\r\nb\r\n");
    EXPECT_EQ(gSeen.headerTestLines, (std::vector<std::string>{"?1K\r\n", "?1\r\n"}));
    ASSERT_EQ(keep.Count(), 1);

    // R: the article restarts at the line.
    Load restart;
    restart.Add("x\r\nASK 1\r\n?1R\r\nb\r\n");
    ASSERT_EQ(restart.Count(), 1);
    EXPECT_EQ(restart[0].firstLine, 3);
    EXPECT_EQ(restart.Text(0), "?1R\r\nb\r\n");

    // P: the line continues the article before.
    Load reopen;
    const std::string first = Mail("1", "b\r\n");
    reopen.Add(first + "ASK 2\r\n?1P\r\nb\r\n");
    ASSERT_EQ(reopen.Count(), 1);
    EXPECT_EQ(reopen.Text(0), first + "ASK 2\r\n?1P\r\nb\r\n");

    // N: the line is not searched.
    Load hidden;
    hidden.Add("ASK 1\r\n?1N needle\r\n", "needle");
    EXPECT_EQ(hidden.Count(), 0);
    hidden.Add("ASK 1\r\n?1 needle\r\n", "needle");
    EXPECT_EQ(hidden.Count(), 1);
}

TEST(LoadLog, InternetMailHeaderLinesKeepTheBodyClosedUntilTheBlankLine)
{
    Load load;
    load.Add("----------------------1\r\nFrom: a\r\nSubject: hello\r\n\r\nbody\r\nFrom: x\r\n");
    ASSERT_EQ(load.Count(), 1);
    EXPECT_EQ(load[0].kind, 40) << "the record keeps its start kind";
    EXPECT_EQ(load.base->Context().currentKind, 41);
    EXPECT_STREQ(load[0].title, "hello");
    EXPECT_EQ(load[0].lineCount, 5);
}

TEST(LoadLog, PreviousNoticesCountHeaderStepOneDone)
{
    Load load;
    load.Add("PREV\r\nline\r\n");
    ASSERT_EQ(load.Count(), 1);
    EXPECT_EQ(load[0].kind, 103);
    EXPECT_TRUE(gSeen.headerTestLines.empty());
}

// ---------------------------------------------------------------------------
// Declared lengths and prompts.

TEST(LoadLog, InsideADeclaredMessageListStartsAreBodyText)
{
    Load load;
    // Declared 5 lines, counted from the start line: "LIST" on the fifth line is text;
    // after the count it starts a list.
    load.Add("SIG 1\r\n★タイトル 5\r\ntitle\r\n★内容\r\nb1\r\nLIST\r\nb3\r\nb4\r\nLIST\r\nrow\r\n");
    ASSERT_EQ(load.Count(), 2);
    EXPECT_EQ(load[0].kind, 2);
    EXPECT_EQ(load[0].lineCount, 5 + 4) << "declared count below the lines counted: declared + 4";
    EXPECT_EQ(load[1].kind, 5);
    EXPECT_EQ(load[1].firstLine, 9);

    Load plain;   // without a declared count the list starts at once
    plain.Add("SIG 1\r\n★タイトル 0\r\ntitle\r\n★内容\r\nb1\r\nLIST\r\nrow\r\n");
    ASSERT_EQ(plain.Count(), 2);
    EXPECT_EQ(plain[0].lineCount, 4);
}

TEST(LoadLog, APromptLineEndsASigMessageAndBelongsToNoArticle)
{
    Load load;
    const std::string sig = "SIG 1\r\n★タイトル 0\r\ntitle\r\n★内容\r\nbody\r\n";
    load.Add(sig + "該当データは、ありません\r\nafter\r\n");
    ASSERT_EQ(load.Count(), 1);
    EXPECT_EQ(load.Text(0), sig);
}

// ---------------------------------------------------------------------------
// Searching, serials, the limit.

TEST(LoadLog, ASearchKeepsOnlyMatchingArticlesInConsecutiveSlotsAndSerials)
{
    Load load;
    ASSERT_EQ(load.Add(Mail("1", "nothing\r\n") + Mail("2", "one\r\nxx needle\r\n") + Mail("3", "nothing\r\n") +
                           Mail("4", "needle\r\n"),
                       "needle"),
              1);
    ASSERT_EQ(load.Count(), 2);
    EXPECT_STREQ(load[0].number, "2");
    EXPECT_EQ(load[0].serial, 0u) << "the dropped article's slot and serial are reused";
    EXPECT_EQ(load[0].hitLine, 5);
    EXPECT_EQ(load[0].hitColumn, 3);
    EXPECT_EQ(load[0].hitLength, 6);
    EXPECT_EQ(load[0].prevHitLine, kNoHit);
    EXPECT_STREQ(load[1].number, "4");
    EXPECT_EQ(load[1].serial, 1u);
    EXPECT_EQ(load[1].hitLine, 4);
    EXPECT_EQ(load.Text(0), Mail("2", "one\r\nxx needle\r\n"));
    EXPECT_EQ(load.base->At(2), nullptr);
}

TEST(LoadLog, WhileSearchingContinuationLinesJoinTheSameArticleAsInAPlainLoad)
{
    const struct {
        const char* name;
        std::string log;
        int count;
        const char* number;
        std::string text;
        int hitLine = -1;   // checked when not -1
    } cases[] = {
        // A kept article, then a start line whose header fails: the lines after it
        // continue the kept article, and the failed start makes no article of its own.
        {"failed start after a kept article",
         Mail("1", "needle\r\n") + "MAIL 2\r\nnot a sender\r\nneedle again\r\n" + Mail("3", "nothing\r\n"), 1, "1",
         Mail("1", "needle\r\n") + "MAIL 2\r\nnot a sender\r\nneedle again\r\n"},
        // A conference header line after an article without the text: the lines after
        // it continue that article, which is kept when they hold the text.
        {"conference line after a dropped article",
         Mail("0", "needle\r\n") + Mail("1", "x\r\n") + "- FMIRU  FOR(12):name\r\nneedle\r\n" + Mail("3", ""), 2, "1",
         Mail("1", "x\r\n") + "- FMIRU  FOR(12):name\r\nneedle\r\n"},
        // A start line whose header fails after an article without the text: that
        // article goes on, although the failed start reused its slot.
        {"failed start after a dropped article",
         Mail("0", "needle\r\n") + Mail("1", "x\r\n") + "MAIL 2\r\nnot a sender\r\nneedle\r\n" + Mail("3", ""), 2,
         "1", Mail("1", "x\r\n") + "MAIL 2\r\nnot a sender\r\nneedle\r\n"},
        {"the text in the line that failed the header",
         Mail("1", "x\r\n") + "MAIL 2\r\nnot a sender, needle\r\n" + Mail("3", ""), 1, "1",
         Mail("1", "x\r\n") + "MAIL 2\r\nnot a sender, needle\r\n"},
        {"the text in the failed start line",
         Mail("1", "x\r\n") + "MAIL 2needle\r\nnot a sender\r\n" + Mail("3", ""), 1, "1",
         Mail("1", "x\r\n") + "MAIL 2needle\r\nnot a sender\r\n", 5},
        // Before any article of the file, the lines of a failed start belong to none.
        {"failed start before any article",
         std::string("MAIL 2\r\nneedle\r\n") + Mail("3", "needle\r\n"), 1, "3", Mail("3", "needle\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load search;
        search.Add(c.log, "needle");
        ASSERT_EQ(search.Count(), c.count);
        EXPECT_STREQ(search[c.count - 1].number, c.number);
        EXPECT_EQ(search.Text(c.count - 1), c.text);
        if (c.hitLine != -1) EXPECT_EQ(search[c.count - 1].hitLine, c.hitLine);

        Load plain;
        plain.Add(c.log);
        bool found = false;
        for (int i = 0; i < plain.Count(); ++i) found = found || plain.Text(i) == c.text;
        EXPECT_TRUE(found) << "the plain load has the same article";
    }
}

TEST(LoadLog, AFromLineNamesTheSenderOnlyOfTheArticleThatAwaitsIt)
{
    const struct {
        const char* name;
        std::string log;
        int article;
        std::string titleEnd;
    } cases[] = {
        {"the awaited line", Mail("MHS1", "From: taro@example.jp\r\nbody\r\n"), 0, "  taro@example.jp"},
        {"a later article's line", Mail("MHS1", "body\r\n") + Mail("2", "From: taro@example.jp\r\n"), 1, "subject 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load load;
        load.Add(c.log);
        ASSERT_GT(load.Count(), c.article);
        const std::string title = load[c.article].title;
        ASSERT_GE(title.size(), c.titleEnd.size());
        EXPECT_EQ(title.substr(title.size() - c.titleEnd.size()), c.titleEnd);
    }
}

TEST(LoadLog, InternetMailStartLinesAndOtherHeaderLinesAreNotSearched)
{
    Load load;
    load.Add("Received: needle\r\nX-Other: needle\r\nFrom: a\r\n\r\nbody\r\n", "needle");
    EXPECT_EQ(load.Count(), 0);
    load.Add("Received: x\r\nSubject: needle\r\n\r\nbody\r\n", "needle");
    ASSERT_EQ(load.Count(), 1);
    EXPECT_EQ(load[0].hitLine, 1);
}

TEST(LoadLog, ALaterFileContinuesTheSerialsAndNeverReopensAnEarlierFilesArticle)
{
    Load load;
    const std::string first = Mail("1", "a\r\n") + Mail("2", "b\r\n");
    load.Add(first);
    ASSERT_EQ(load.Count(), 2);
    const Article before = load[1];

    // The second file begins with a failed start: in the first file it would continue
    // the article before, but that article's text is in another file.
    load.Add("MAIL 9\r\njunk\r\n" + Mail("3", "c\r\n"));
    ASSERT_EQ(load.Count(), 3);
    EXPECT_EQ(std::memcmp(&load[1], &before, sizeof before), 0) << "the first file's articles are untouched";
    EXPECT_EQ(load[2].serial, 2u);
    EXPECT_EQ(load[2].fileIndex, 1);
    EXPECT_EQ(load[2].firstLine, 3);
    EXPECT_STREQ(load[2].number, "3");
}

TEST(LoadLog, TheTwentyThousandAndFirstArticleIsNotStored)
{
    std::string log;
    for (int i = 0; i <= kMaxArticles; ++i) log += "ASK " + std::to_string(i) + "\r\n?1\r\n";
    Load load;
    ASSERT_EQ(load.Add(log), 1);
    EXPECT_EQ(load.Count(), kMaxArticles);
    EXPECT_TRUE(load.base->Overflow());
    EXPECT_STREQ(load[kMaxArticles - 1].number, "19999");
    EXPECT_EQ(load.base->At(kMaxArticles), nullptr);

    // A later file of the same load finds the table full and leaves it so.
    ASSERT_EQ(load.Add("ASK x\r\n?1\r\n"), 1);
    EXPECT_EQ(load.Count(), kMaxArticles);
    EXPECT_TRUE(load.base->Overflow());

    Load exact;
    log.erase(log.rfind("ASK "));
    exact.Add(log);
    EXPECT_EQ(exact.Count(), kMaxArticles);
    EXPECT_FALSE(exact.base->Overflow()) << "20000 articles fit";
}

// ---------------------------------------------------------------------------
// Failures and hostile input.

TEST(LoadLog, AnUnreadableFileReturnsZeroAndLeavesTheStore)
{
    std::vector<std::string> seen;
    SetMessageSink([&seen](const std::string& text, const std::string& caption) { seen.push_back(caption + text); });
    Load load;
    load.Add(Mail("1", "a\r\n"));
    ArticleBase& base = *load.base;
    EXPECT_EQ(base.LoadLog("/nonexistent/x.log", 1, base.Count(), ""), 0);
    SetMessageSink(nullptr);
    EXPECT_EQ(base.Count(), 1);
    EXPECT_EQ(seen, std::vector<std::string>{"/nonexistent/x.logﾌｧｲﾙが読めません"});
}

TEST(LoadLog, HostileFilesLoadWithoutHarm)
{
    std::string binary;
    for (int i = 0; i < 70000; ++i) binary.push_back(static_cast<char>((i * 7919 + i / 3) & 0xFF));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"binary", binary},
        {"one_10_mb_line", std::string(10 << 20, 'a')},
        {"no_line_ends", std::string(5000, '=') + "=== @@@" + std::string(300, 'x')},
        {"only_line_ends", std::string(1000, '\n') + std::string(1000, '\r')},
        {"cut_header_lines", [] {
             std::string s;
             for (int i = 0; i < 2000; ++i) s += "=== " + std::string(120, 'j') + "@@@" + std::string(90, 'k');
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteTempFile(std::string(c.name) + ".log", c.bytes);
        for (const char* search : {"", "a"}) {
            ArticleBase base;
            EXPECT_EQ(base.LoadLog(path, 0, 0, search), 1);
            Load synthetic;
            EXPECT_EQ(synthetic.Add(c.bytes, search), 1);
            for (const ArticleBase* b : {&base, synthetic.base.get()}) {
                for (int i = 0; i < b->Count(); ++i) {
                    const Article& a = *b->At(i);
                    EXPECT_GE(a.offset, 0);
                    EXPECT_LE(a.offset + static_cast<int64_t>(a.length), static_cast<int64_t>(c.bytes.size()) + 2);
                }
                EXPECT_EQ(b->At(b->Count()), nullptr);
            }
        }
    }
}

}  // namespace
}  // namespace miruka

namespace miruka {
namespace {

// The same limit with the services' own recognisers: PC-VAN mail.
TEST(LoadLogServices, TwentyThousandAndOnePcvanMailsKeepTwentyThousand)
{
    std::string log;
    char start[64];
    for (int i = 0; i <= kMaxArticles; ++i) {
        std::snprintf(start, sizeof start, "#M%07d         97/05/03    12:34\r\n", i);
        log += start;
        log += "発信者：ABC12345  Taro\r\n受信者：XYZ98765\r\n文書名：subject\r\nbody\r\n";
    }
    const std::string path = WriteTempFile("limit-pcvan.log", log);
    auto base = std::make_unique<ArticleBase>();
    ASSERT_EQ(base->LoadLog(path, 0, 0, ""), 1);
    EXPECT_EQ(base->Count(), kMaxArticles);
    EXPECT_TRUE(base->Overflow());
    EXPECT_EQ(base->At(kMaxArticles - 1)->kind, 1);
    EXPECT_STREQ(base->At(kMaxArticles - 1)->number, " M0019999");
    EXPECT_EQ(base->At(kMaxArticles), nullptr);
}

// Lines inside and after a PC-VAN mail that look like starts. An X.400 receipt makes
// the next mail start line part of the receipt's mail, but once another article has
// started a mail start line starts a mail again. An "ＯＳＬ" line followed at once by
// text is no list, whatever an earlier list screen left behind: the mail goes on.
TEST(LoadLogServices, StartLikeLinesAroundPcvanMails)
{
    auto mail = [](const std::string& id, const std::string& subject, const std::string& body) {
        return "#" + id + "         97/05/07    11:00\r\n発信者：" + id + "      山田\r\n受信者：CD654321      鈴木\r\n" +
               subject + "\r\n" + body;
    };
    const std::string receipt = mail("MHSX4001", "コメント　：：Ｘ４００受信", "");
    const std::string sig = "#12/3\x81\x40 雑談\r\n★タイトル (EF111111)  97/05/06  12:00\r\nタイトル\r\n★内容\r\n本文\r\n";
    const std::string listScreen = "ＯＳＬ\r\n\r\n１．ソフト\r\n番号またはコマンド=jfmiru\r\nようこそ\r\n"
                                   "ＳＩＧ ミルカの会(MIRU)\r\n";
    const std::string oslMail = mail("AB123456", "文書名：件", "次を選びます。\r\nＯＳＬ\r\nそこで番号を。\r\n");
    const std::string last = mail("CD654321", "文書名：Re:件", "了解です。\r\n");
    const struct {
        const char* name;
        std::string log;
        int count;
        const char* lastNumber;
        int lengthBeforeLast;   // checked when not -1
    } cases[] = {
        {"the copy right after a receipt", receipt + last, 1, " MHSX4001", -1},
        {"a mail after a receipt and another article", receipt + sig + last, 3, " CD654321", -1},
        {"ＯＳＬ in a mail", oslMail + last, 2, " CD654321", static_cast<int>(oslMail.size()) - 1},
        {"ＯＳＬ in a mail after a list screen", listScreen + oslMail + last, 3, " CD654321",
         static_cast<int>(oslMail.size()) - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteTempFile("pcvan-mails.log", c.log);
        ArticleBase base;
        ASSERT_EQ(base.LoadLog(path, 0, 0, ""), 1);
        ASSERT_EQ(base.Count(), c.count);
        EXPECT_STREQ(base.At(c.count - 1)->number, c.lastNumber);
        if (c.lengthBeforeLast != -1) EXPECT_EQ(base.At(c.count - 2)->length, c.lengthBeforeLast);
    }
}

}  // namespace
}  // namespace miruka

namespace miruka {
namespace {

// The first byte chooses the detectors; the services' detectors answer.
TEST(DetectStart, TheFirstByteChoosesTheDetectors)
{
    const struct {
        const char* line;
        int kind;
    } cases[] = {
        {"#ABCD1234         97/05/03    12:34\r\n", 1},
        {"----------------------0001          \r\n", 40},
        {"Received: from host (host.example.jp)\r\n", 41},
        {"前回までのお知らせ\r\n", 103},
        {"今週のお知らせ    NEW\r\n", 14},           // every line: the common detectors
        {"＞prof MIRUKA\r\n", 18},                   // a profile command only after the prompt
        {"xxprof MIRUKA\r\n", 0},
        {"番号 ファイル名   登録者ID\r\n", 8},
        {"ＯＳＬ\r\n", 5},
        {"plain text\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto base = std::make_unique<ArticleBase>();
        char text[kJoinedLineBytes + 1];
        std::snprintf(text, sizeof text, "%s", c.line);
        ParseLine p{*base, base->Context(), text, static_cast<int>(std::strlen(text)), 0, 1, nullptr};
        EXPECT_EQ(DetectStart(p), c.kind);
        EXPECT_NE(RulesFor(c.kind == 0 ? 1 : c.kind), nullptr);
    }
}

}  // namespace
}  // namespace miruka
