#include "store/log_loader.h"

#include <cstring>
#include <new>

#include "store/article_base.h"
#include "store/line_classifier.h"
#include "store/line_text.h"
#include "store/mail_news_headers.h"
#include "store/mfile.h"
#include "store/nifty_headers.h"
#include "store/pattern_matcher.h"
#include "store/pcvan_headers.h"
#include "store/start_prefilter.h"

namespace miruka {

namespace {

using Detector = int (*)(ParseLine&);

// Detector chains chosen by the first byte of a line; each ends with a null.
const Detector kBlankFirst[] = {DetectPcvanBanner, DetectTdbHeadSecondForm, DetectNiftyNotice, nullptr};
const Detector kHashFirst[] = {DetectPcvanMail, DetectPcvanSigMessage, DetectPcvanNotice, nullptr};
const Detector kDashFirst[] = {DetectInetMailSeparator, nullptr};
const Detector kEqualsFirst[] = {DetectPeopleMailList, DetectPeopleMessage, DetectPeopleNotice, nullptr};
const Detector kAtFirst[] = {DetectSavedMail, DetectSavedMessage, nullptr};
const Detector kNewsFirst[] = {DetectInetNews, nullptr};                                  // "A", "F"
const Detector kForumEntryFirst[] = {DetectNiftyForumEntry, DetectNiftyLibraryList, nullptr};  // "C", "L"
const Detector kReceivedFirst[] = {DetectInetMailReceived, nullptr};                      // "R"
const Detector kOtherFirst[] = {
    DetectNiftyForumMessage, DetectPcvanProfile,       DetectPcvanSigEntry,
    DetectNiftyLibraryList,  DetectNiftyLibraryEntry,  DetectPcvanOslList,
    DetectPcvanOslSearchList, DetectPcvanPreviousNotices, DetectNiftyConferenceToc,
    DetectNiftyLibraryToc,   nullptr};
const Detector kPromptFirst[] = {   // lines starting with the full-width "＞" of NIFTY-Serve
    DetectNiftyProfile, DetectNiftyForumEntry, DetectNiftyCornerNotices, DetectNiftyLibraryList,
    DetectNiftyNumberInput, nullptr};
// Run on every line that the chain of its first byte left without a kind.
const Detector kEveryLine[] = {
    DetectNiftyMail,     DetectNiftyHpMessage,   DetectNiftyWeeklyNotice, DetectNiftyBbsMessage,
    DetectNewsClip,      RecordNiftyHpName,      RecordNiftyConferenceNames, RecordNewsBanner,
    DetectPcvanForumMenu, DetectPcvanConferenceMenu, DetectTdbHeads,     DetectTsrHeads,
    DetectCompanyList,   nullptr};

const Detector* ChainFor(const char* line)
{
    switch (line[0]) {
    case ' ': return kBlankFirst;
    case '#': return kHashFirst;
    case '-': return kDashFirst;
    case '=': return kEqualsFirst;
    case '@': return kAtFirst;
    case 'A': case 'F': return kNewsFirst;
    case 'C': case 'L': return kForumEntryFirst;
    case 'R': return kReceivedFirst;
    default: break;
    }
    static const char kPrompt[] = "＞";
    static_assert(sizeof kPrompt == 3, "a double-byte character");
    return line[0] == kPrompt[0] && line[1] == kPrompt[1] ? kPromptFirst : kOtherFirst;
}

int RunChain(const Detector* chain, ParseLine& p)
{
    for (; *chain != nullptr; ++chain)
        if (int k = (*chain)(p)) return k;
    return 0;
}


// Kinds whose start line is no article when header test 1 answers 0: the lines
// continue the article before.
bool ReopensOnNotThisKind(int32_t kind)
{
    switch (kind) {
    case 1: case 2: case 11: case 12: case 17: case 21: case 22: case 23: case 32: return true;
    default: return kind > 50;
    }
}

// Inside a message of declared length these kinds start nothing.
bool IsListOrMenuKind(int k)
{
    switch (k) {
    case 5: case 7: case 8: case 15: case 18: case 19: case 20: case 42: case 43: return true;
    default: return false;
    }
}

bool IsMailHeaderField(const char* line)
{
    return StartsWith(line, "Date: ") || StartsWith(line, "From: ") || StartsWith(line, "Subject: ") ||
           StartsWith(line, "In-Reply-To:") || StartsWith(line, "Message-Id:");
}

// The header flags of the reading loop as a header of `kind` begins (kind 0: as a
// load begins). A new header begins with its first test, whatever an unfinished header
// before it left behind. A sender still awaited belongs to the article before: a
// "From:" line of this one must not name it. An X.400 receipt holds only the mail
// start line right after it. The first blank line of a list is looked for after each
// list's own start.
void StartHeaderState(ParserContext& ctx, int32_t kind)
{
    ctx.currentKind = kind;
    ctx.headerStep1Done = false;
    ctx.headerStep2Done = false;
    ctx.headerDoneEarly = false;
    ctx.senderPending = false;
    ctx.x400Receipt = false;
    ctx.blankSeen = false;
}

// A lone control or high byte before the line end reads as a blank.
bool IsLoneByteLine(const char* line)
{
    const unsigned char c0 = static_cast<unsigned char>(line[0]);
    return line[1] == '\r' && (c0 < 0x1F || c0 >= 0x80);
}

// "=== " and "@@@" header lines cut by the 82-byte limit are joined with their next
// piece once.
bool IsCutHeaderLine(const char* line, int len)
{
    const bool joinable = (line[0] == '=' && line[1] == '=' && line[2] == '=' && line[3] == ' ') ||
                          (line[0] == '@' && line[1] == '@' && line[2] == '@');
    return joinable && line[len - 1] != '\n';
}

// Whether the loop reads a line as it lies in the file and, in the body of a PC-VAN
// mail, goes on with the body; asked by the reader with the start prefilter, so that a
// line passed by is one the loop would not have changed.
bool ReadAsItLiesInABody(const char* line, int len)
{
    return !IsLoneByteLine(line) && !IsCutHeaderLine(line, len) && !PcvanMailEndTest(line);
}

// The running state of one LoadLog call.
class Loader {
public:
    Loader(ArticleBase& base, int fileIndex, int startCount, const std::string& searchText, const ParserRules& rules)
        : base_(base), ctx_(base.Context()), rules_(rules), fileIndex_(fileIndex), startCount_(startCount),
          n_(startCount), noSearch_(searchText.empty()), search_(searchText.c_str())
    {
    }

    int Run(const std::string& fileName);

private:
    enum class Flow { kNextLine, kSearch, kStop };

    Article* Record() const { return base_.At(n_); }
    void SetN(int n)
    {
        n_ = n;
        base_.SetCount(n);
    }
    void Prepare(ParseLine& p) const;
    void Call(void (*fn)(ParseLine&), ParseLine& p);
    int Call(int (*fn)(ParseLine&), ParseLine& p);
    // Honours what a recogniser asked of the loop.
    void HonourRequests(ParseLine& p);

    bool ReadLine(ParseLine& p);
    void PassLinesThatChangeNothing();
    Flow NoHeaderOpen(ParseLine& p, int& lineClass);
    Flow HeaderOpen(ParseLine& p);
    bool StartArticle(int32_t kind, ParseLine& p);
    bool CloseArticle(int64_t end, int counted, bool checkDropFirst);
    void ReopenPrevious();
    void RestoreDropped(Article& a);
    void RestartHere(const ParseLine& p);
    void SearchLine(const ParseLine& p, int lineClass);
    int FirstOfThisLine() const { return joined_ ? lineNo_ - 1 : lineNo_; }

    const KindRules* RulesOf(int32_t kind) const { return rules_.rulesFor(kind); }
    int Detect(ParseLine& p) const
    {
        Prepare(p);
        if (lineStartsNothing_ && rules_.startsNothingHolds(ctx_)) return 0;
        return rules_.detectStart(p);
    }

    ArticleBase& base_;
    ParserContext& ctx_;
    const ParserRules& rules_;
    const int fileIndex_;
    const int startCount_;
    int n_;
    const bool noSearch_;
    const CompiledPattern search_;   // compiled once for every line of the file

    MFile* file_ = nullptr;
    // The line being read: in the reader's buffer, or in joinedLine_ when a cut header
    // line was joined with its next piece.
    char* line_ = nullptr;
    char joinedLine_[kJoinedLineBytes + 2] = {};
    int lineNo_ = 0;
    int first_ = 0;
    bool matched_ = false;
    bool dropFirst_ = false;
    bool lastCloseKept_ = false;   // the article closed last was kept in the table
    // While searching: a copy of the article closed last when it was dropped, since a
    // start line that fails its header overwrites its slot but continues its text.
    Article dropped_{};
    bool droppedValid_ = false;
    bool joined_ = false;
    // The reader found that the line starts nothing, and the line is still as it was read.
    bool lineStartsNothing_ = false;
    bool notSearched_ = false;   // a recogniser asked that this line is not searched
    bool reopenedThisLine_ = false;
    bool outOfMemory_ = false;
};

// A test or recogniser gets the record being built and cleared requests; what it asked
// is honoured after it returns.
void Loader::Prepare(ParseLine& p) const
{
    p.article = Record();
    p.keepStep1Undone = p.notSearched = p.restartHere = p.reopenPrevious = false;
}

void Loader::Call(void (*fn)(ParseLine&), ParseLine& p)
{
    if (fn == nullptr) return;
    lineStartsNothing_ = false;   // a recogniser may change the line
    Prepare(p);
    fn(p);
    HonourRequests(p);
}

int Loader::Call(int (*fn)(ParseLine&), ParseLine& p)
{
    if (fn == nullptr) return 0;
    lineStartsNothing_ = false;   // a recogniser may change the line
    Prepare(p);
    const int answer = fn(p);
    HonourRequests(p);
    return answer;
}

void Loader::HonourRequests(ParseLine& p)
{
    if (p.notSearched) notSearched_ = true;
    if (p.restartHere) RestartHere(p);
    if (p.reopenPrevious && !reopenedThisLine_) ReopenPrevious();
}

void Loader::RestartHere(const ParseLine& p)
{
    first_ = FirstOfThisLine();
    if (Article* a = Record()) {
        a->offset = static_cast<int32_t>(p.offset);
        a->firstLine = first_;
    }
}

// Takes the next line as line_ (NUL-terminated), applies the first-byte and joined-line
// rules.
bool Loader::ReadLine(ParseLine& p)
{
    int len = file_->NextWritableLine(line_);
    if (len == 0) return false;
    ++lineNo_;
    joined_ = false;
    bool asRead = true;

    if (IsLoneByteLine(line_)) {
        line_[0] = ' ';
        asRead = false;
    }
    if (IsCutHeaderLine(line_, len)) {
        // The next piece may lie in the reader's next buffer: the line is copied first.
        std::memcpy(joinedLine_, line_, static_cast<size_t>(len) + 1);
        line_ = joinedLine_;
        asRead = false;
        const char* more = nullptr;
        if (int extra = file_->NextLine(more)) {
            std::memcpy(joinedLine_ + len, more, static_cast<size_t>(extra));
            len += extra;
            joinedLine_[len] = '\0';
            ++lineNo_;
            joined_ = true;
        }
    }
    p.text = line_;
    // A NUL byte (binary data) ends the line's text for the recognisers; lines are
    // looked through for one only once the file showed one.
    const void* nul = file_->NulSeen() ? std::memchr(line_, '\0', static_cast<size_t>(len)) : nullptr;
    p.length = nul != nullptr ? static_cast<int>(static_cast<const char*>(nul) - line_) : len;
    lineStartsNothing_ = asRead && nul == nullptr && file_->LineTestPassed();
    p.offset = file_->Position() - len;
    p.lineNo = lineNo_;
    return true;
}

// Outside a header, with nothing searched, a line that no start detector can take goes
// through the loop without changing anything, unless a sender is awaited, the HP name
// is read, or it ends the body of a PC-VAN mail (kind 2): such lines, when the reader's
// answer holds for them as they lie, are passed by at once.
void Loader::PassLinesThatChangeNothing()
{
    if (ctx_.headerOpen || !noSearch_ || ctx_.senderPending) return;
    if (rules_.startsNothingHolds == nullptr || !rules_.startsNothingHolds(ctx_) || file_->NulSeen()) return;
    lineNo_ += file_->PassLinesTestPassed();
}

bool Loader::StartArticle(int32_t kind, ParseLine& p)
{
    Article*& slot = base_.Slot(n_);
    if (slot == nullptr) {
        slot = base_.NewArticle();
        if (slot == nullptr) {
            outOfMemory_ = true;
            return false;
        }
        if (n_ + 1 <= kMaxArticles && base_.At(n_ + 1) != nullptr) base_.FreeSlot(n_ + 1);
    }
    ctx_.declaredLines = 0;
    ctx_.headerLines = 0;
    StartHeaderState(ctx_, kind);
    InitArticle(*slot, kind, static_cast<uint32_t>(n_), static_cast<int32_t>(p.offset), fileIndex_);
    first_ = FirstOfThisLine();
    slot->firstLine = first_;
    matched_ = false;
    ctx_.headerOpen = true;
    return true;
}

// Ends the article being built just before `end`. Returns false when the article
// limit was reached.
bool Loader::CloseArticle(int64_t end, int counted, bool checkDropFirst)
{
    Article* a = Record();
    if (a != nullptr) {
        a->length = static_cast<int32_t>(end - 1 - a->offset);
        const int declared = ctx_.declaredLines;
        if ((a->kind == 32 || a->kind == 42 || a->kind == 43) && declared > 0)
            a->lineCount = declared + ctx_.headerLines;
        else if (a->kind != 2 && declared >= 1)
            a->lineCount = declared;
        else if (a->kind == 2 && declared > 0 && declared < counted)
            a->lineCount = declared + 4;
        else
            a->lineCount = counted;
        lastCloseKept_ = (matched_ || noSearch_) && !(checkDropFirst && dropFirst_);
        droppedValid_ = !lastCloseKept_ && !noSearch_;
        if (droppedValid_) dropped_ = *a;
        if (lastCloseKept_) {
            a->state = kStateShown;
            SetN(n_ + 1);
            if (n_ > kMaxArticles) {
                base_.SetOverflow(true);
                SetN(n_ - 1);
                return false;
            }
        }
    }
    ctx_.bodyOpen = false;
    ctx_.headerStep1Done = false;
    ctx_.headerStep2Done = false;
    dropFirst_ = false;
    return true;
}

// The line continues the article before: that article is built again. When the
// article closed last was kept, it is the one before the record being built. While
// searching, one that was dropped goes on in its own slot, from the copy taken when it
// closed (a start that failed may have reused the slot); when no article closed before
// in this file, the lines belong to none, as in a plain load. An article of an earlier
// file is never re-opened, since its text lies in another file.
void Loader::ReopenPrevious()
{
    reopenedThisLine_ = true;
    ctx_.bodyOpen = true;
    ctx_.headerOpen = false;
    bool restore = false;
    if (noSearch_ || lastCloseKept_) {
        SetN(n_ - 1);
        matched_ = !noSearch_;   // a kept article matched
        lastCloseKept_ = false;
    } else if (droppedValid_) {
        restore = true;
    } else {
        dropFirst_ = true;
    }
    if (n_ < startCount_) {
        SetN(startCount_);
        dropFirst_ = true;
    }
    Article* a = Record();
    if (a == nullptr) {   // nothing was ever started: the line belongs to no article
        ctx_.bodyOpen = false;
        // There is no re-opened text to leave out when it closes; the next article
        // that starts here is a real one and must be kept.
        dropFirst_ = false;
        return;
    }
    if (restore) RestoreDropped(*a);
    a->state = kStateBuilding;
    first_ = lineNo_ - 1 - a->lineCount;
}

// The dropped article goes on: its record comes back into the slot that a failed
// start reused. A hit in the lines of that start belongs to it now.
void Loader::RestoreDropped(Article& a)
{
    droppedValid_ = false;
    if (a.offset == dropped_.offset) return;   // the slot still holds it
    const bool hit = matched_ && a.hitLine != kNoHit;
    const int hitAt = a.firstLine + a.hitLine;
    const int32_t column = a.hitColumn, length = a.hitLength;
    a = dropped_;
    if (hit) {
        a.hitLine = hitAt - a.firstLine;
        a.hitColumn = column;
        a.hitLength = length;
    }
}

Loader::Flow Loader::NoHeaderOpen(ParseLine& p, int& lineClass)
{
    if (ctx_.senderPending && StartsWith(line_, "From:")) {
        if (Record() != nullptr) Call(ReadSenderLine, p);
        ctx_.senderPending = false;
    }
    int k = Detect(p);
    const int32_t kind = ctx_.currentKind;
    lineClass = 0;
    // With nothing searched, only the end of a mail's body is asked for.
    if (k == 0 && ctx_.bodyOpen) {
        if (!noSearch_) lineClass = ClassifyLine(line_, kind, 1);
        else if (kind == 2 && PcvanMailEndTest(line_)) lineClass = 2;
    }

    const int counted = lineNo_ - 1 - first_;
    if ((kind == 2 || kind == 42 || kind == 43) && ctx_.declaredLines != 0 &&
        counted < ctx_.declaredLines + ctx_.headerLines && IsListOrMenuKind(k))
        k = 0;

    if (k <= 0 && lineClass != 2) return Flow::kSearch;

    if (ctx_.bodyOpen && !CloseArticle(p.offset, counted, true)) return Flow::kStop;
    if (lineClass == 2) {   // a prompt of the service belongs to no article
        ctx_.headerOpen = false;
        return Flow::kNextLine;
    }

    const KindRules* rules = RulesOf(k);
    if ((k == 61 || k == 62) && StartsWith(line_, "- ") && std::strchr(line_, '(') != nullptr &&
        std::strstr(line_, "):") != nullptr) {
        // A conference header line: it records the conference and starts nothing.
        reopenedThisLine_ = true;   // the loop re-opens; a request from the recogniser is the same one
        if (rules != nullptr) Call(rules->start, p);
        reopenedThisLine_ = false;
        ReopenPrevious();
        return Flow::kSearch;
    }

    if (!StartArticle(k, p)) return Flow::kStop;
    if (rules != nullptr) Call(rules->start, p);
    if (k == 40 || k == 41) return Flow::kNextLine;
    if (k == 103) ctx_.headerStep1Done = true;
    return Flow::kSearch;
}

Loader::Flow Loader::HeaderOpen(ParseLine& p)
{
    const KindRules* rules = RulesOf(ctx_.currentKind);
    if (ctx_.headerStep1Done) {
        if (!ctx_.headerStep2Done) {
            if (rules != nullptr && Call(rules->headerTest2, p) != 0) {
                Call(rules->step2, p);
                ctx_.headerStep2Done = true;
                if (ctx_.currentKind == 4) notSearched_ = true;
            }
        } else if (!ctx_.bodyOpen) {
            if (ctx_.currentKind == 41 && !IsMailHeaderField(line_)) notSearched_ = true;
            if (rules != nullptr && Call(rules->headerTest3, p) != 0) {
                Call(rules->step3, p);
                if (ctx_.headerDoneEarly) {
                    ctx_.headerDoneEarly = false;
                } else {
                    ctx_.bodyOpen = true;
                    ctx_.headerOpen = false;
                }
            }
        }
        return Flow::kSearch;
    }

    const int answer = rules != nullptr ? Call(rules->headerTest1, p) : 0;
    switch (answer) {
    case kHeaderLine: {
        if (StartsWith(line_, "ファイル名：")) {
            ctx_.currentKind = 4;
            rules = RulesOf(4);
        }
        const int32_t kind = ctx_.currentKind;
        bool keepUndone = false;
        if (rules != nullptr && rules->step1 != nullptr) {
            Call(rules->step1, p);
            keepUndone = p.keepStep1Undone;
        }
        if (!(keepUndone || kind == 22 || kind == 23 || kind == 61 || kind == 62)) ctx_.headerStep1Done = true;
        return Flow::kSearch;
    }
    case kStartsAnother: {
        const int k = Detect(p);
        if (k == 0) {
            ctx_.headerOpen = false;
            return Flow::kNextLine;
        }
        if (!StartArticle(k, p)) return Flow::kStop;
        if (k == 17) {
            if (const KindRules* r17 = RulesOf(17)) Call(r17->start, p);
        }
        ctx_.headerOpen = true;
        return Flow::kSearch;
    }
    case kStartsHere:
        ctx_.headerStep1Done = false;
        ctx_.headerOpen = true;
        RestartHere(p);
        return Flow::kSearch;
    case kDrop:
        ctx_.bodyOpen = false;
        ctx_.headerOpen = false;
        return Flow::kNextLine;
    case kContinuation:
        if (!reopenedThisLine_) ReopenPrevious();
        return Flow::kSearch;   // the line is the re-opened article's text
    case kBody:
        ctx_.bodyOpen = true;
        ctx_.headerOpen = false;
        return Flow::kNextLine;
    case kNotThisKind:
    default:
        if (ReopensOnNotThisKind(ctx_.currentKind)) {
            if (!reopenedThisLine_) ReopenPrevious();
            return Flow::kSearch;   // the line is the re-opened article's text
        }
        return Flow::kNextLine;
    }
}

void Loader::SearchLine(const ParseLine& p, int lineClass)
{
    if (noSearch_ || matched_ || lineClass != 0 || notSearched_) return;
    const int32_t kind = ctx_.currentKind;
    if (ctx_.headerOpen && kind == 5) return;
    if (!ctx_.headerOpen && kind == 20) return;
    if (ctx_.headerOpen && !ctx_.headerStep1Done && (kind == 3 || kind == 7)) return;
    Article* a = Record();
    if (a == nullptr) return;
    MatchResult m;
    if (search_.Match(p.text, static_cast<size_t>(TextLength(p)), &m) == 0) return;
    a->hitLine = lineNo_ - first_;
    a->hitColumn = m.byteColumn;
    a->hitLength = m.byteLength;
    matched_ = true;
}

int Loader::Run(const std::string& fileName)
{
    // The lines are changed in place; the reader asks the start detectors' first test
    // of every line ahead.
    MFile file(fileName, 0, 0,
               LineUse{rules_.startsNothingHolds != nullptr ? rules_.startsNothing : nullptr, ReadAsItLiesInABody});
    if (!file.IsValid()) return 0;
    file_ = &file;

    ParseLine p{base_, ctx_, line_, 0, 0, 0, nullptr};
    bool stopped = false;
    while (!stopped) {
        PassLinesThatChangeNothing();
        if (!ReadLine(p)) break;
        notSearched_ = false;
        reopenedThisLine_ = false;

        // Blank lines belong to no article, except where a kind reads them.
        if (line_[0] == '\r') {
            const int32_t kind = ctx_.currentKind;
            const bool kept = kind == 13 || kind == 41 || kind == 42 || (kind == 5 && !ctx_.blankSeen) ||
                              (kind == 2 && ctx_.headerStep1Done && !ctx_.bodyOpen);
            if (!kept) continue;
        }

        int lineClass = 0;
        const Flow flow = ctx_.headerOpen ? HeaderOpen(p) : NoHeaderOpen(p, lineClass);
        if (flow == Flow::kStop) {
            stopped = true;
        } else if (flow == Flow::kSearch) {
            SearchLine(p, lineClass);
        }
    }
    if (outOfMemory_) return 0;

    if (!stopped && ctx_.bodyOpen) {
        Article* a = Record();
        if (a != nullptr && a->state == kStateBuilding) CloseArticle(file.Position(), lineNo_ - first_, false);
    }
    if (base_.At(n_) != nullptr) base_.FreeSlot(n_);
    base_.SetCount(n_);
    // A read that failed part way keeps the articles before it but is no success.
    return file.IsValid() ? 1 : 0;
}

}  // namespace

int DetectStart(ParseLine& p)
{
    if (StartsNothing(p)) return 0;
    return RunStartDetectors(p);
}

int RunStartDetectors(ParseLine& p)
{
    if (int k = RunChain(ChainFor(p.text), p)) return k;
    return RunChain(kEveryLine, p);
}

namespace {

// The services' rules of one kind, looked for in their tables in turn.
const KindRules* FindServiceRules(int32_t kind)
{
    if (const KindRules* r = PcvanRulesFor(kind)) return r;
    if (const KindRules* r = NiftyRulesFor(kind)) return r;
    return MailNewsRulesFor(kind);
}

// The rules of every kind below kKinds, found once: the loop asks for them on every
// header line.
class RulesByKind {
public:
    static constexpr int32_t kKinds = 128;
    RulesByKind()
    {
        for (int32_t kind = 0; kind < kKinds; ++kind) of_[kind] = FindServiceRules(kind);
    }
    const KindRules* For(int32_t kind) const
    {
        return kind >= 0 && kind < kKinds ? of_[kind] : FindServiceRules(kind);
    }

private:
    const KindRules* of_[kKinds] = {};
};

}  // namespace

const KindRules* RulesFor(int32_t kind)
{
    static const RulesByKind rules;
    return rules.For(kind);
}

const ParserRules& ServiceRules()
{
    static const ParserRules rules{DetectStart, RulesFor, LineStartsNothing, StartsNothingHolds};
    return rules;
}

int ArticleBase::LoadLog(const std::string& fileName, int fileIndex, int startCount, const std::string& searchText)
{
    return LoadLogWithRules(*this, fileName, fileIndex, startCount, searchText, ServiceRules());
}

int LoadLogWithRules(ArticleBase& base, const std::string& fileName, int fileIndex, int startCount,
                     const std::string& searchText, const ParserRules& rules)
{
    ParserContext& ctx = base.Context();
    StartHeaderState(ctx, 0);
    ctx.headerOpen = false;
    ctx.bodyOpen = false;
    ctx.niftyStep = 0;
    ctx.hpName[0] = '\0';

    // A start beyond the table would write past its end.
    if (startCount < 0) startCount = 0;
    if (startCount > kMaxArticles) startCount = kMaxArticles;
    base.SetCount(startCount);
    Loader loader(base, fileIndex, startCount, searchText, rules);
    return loader.Run(fileName);
}

}  // namespace miruka
