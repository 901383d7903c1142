// miruka-cli dump: loads logs as the title window does and prints the store, one
// tab-separated line per article in store order.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/cli_command.h"
#include "cli/command_arguments.h"
#include "cli/loaded_logs.h"
#include "cli/dump_extras.h"
#include "store/article_base.h"
#include "store/cp932_text.h"
#include "store/text_utils.h"

namespace miruka::cli {

namespace {

struct DumpOptions {
    std::vector<std::string> files;
    bool search = false;
    std::string searchText;   // cp932, as typed; the pattern is built from it
    std::string today;        // YYYY-MM-DD that the recognisers take as today; empty: the clock
    StoreDumpOptions store;   // orders, filters, tree, duplicates, narrowing, echo
    bool badOrder = false;
};

// One option of the dump command. `takesValue` options get the next argument.
struct DumpOption {
    const char* name;
    bool takesValue;
    std::function<void(DumpOptions&, const std::string&)> apply;
};

const std::vector<DumpOption>& DumpOptionTable()
{
    static const std::vector<DumpOption> table = {
        {"--search", true, [](DumpOptions& o, const std::string& v) { o.search = true; o.searchText = v; }},
        {"--today", true, [](DumpOptions& o, const std::string& v) { o.today = v; }},
        {"--order", true, [](DumpOptions& o, const std::string& v) { o.badOrder |= !ParseOrder(v, o.store.order); }},
        {"--tree", false, [](DumpOptions& o, const std::string&) { o.store.tree = true; }},
        {"--hide-notices", false, [](DumpOptions& o, const std::string&) { o.store.hideNotices = true; }},
        {"--select-id", true, [](DumpOptions& o, const std::string& v) { o.store.selectId = true; o.store.id = v; }},
        {"--dedupe", false, [](DumpOptions& o, const std::string&) { o.store.dedupe = true; }},
        {"--narrow", true, [](DumpOptions& o, const std::string& v) { o.store.narrow.push_back(v); }},
        {"--echo", false, [](DumpOptions& o, const std::string&) { o.store.echo = true; }},
    };
    return table;
}

// Returns false with a message for an unknown option or a missing value.
bool ParseDumpArgs(const std::vector<std::string>& args, DumpOptions& options, std::string& error)
{
    std::vector<OptionRule> rules;
    for (const DumpOption& o : DumpOptionTable()) rules.push_back({o.name, o.takesValue});
    const auto take = [&options](const std::string& a, const std::string& value, std::string&) {
        for (const DumpOption& o : DumpOptionTable())
            if (a == o.name) o.apply(options, value);
        return true;
    };
    if (!WalkArguments("dump", args, rules, take, options.files, error)) return false;
    if (options.today.empty()) {
        if (const char* env = std::getenv("MIRUKA_TODAY")) options.today = env;
    }
    if (!options.today.empty()) {
        int y = 0, m = 0, d = 0;
        char end = '\0';
        if (std::sscanf(options.today.c_str(), "%d-%d-%d%c", &y, &m, &d, &end) != 3 || y < 1900 || m < 1 || m > 12 ||
            d < 1 || d > 31) {
            error = "miruka-cli dump: today must be YYYY-MM-DD: " + options.today + "\n";
            return false;
        }
        SetFixedToday(y, m, d);
    }
    if (options.badOrder) {
        error = "miruka-cli dump: --order takes 0-7, 9 or 10\n";
        return false;
    }
    if (options.files.empty()) {
        error = "miruka-cli dump: no log file given\n";
        return false;
    }
    return true;
}

// The search pattern of the load: empty for a plain load. False when a "[" class is
// not closed.
bool BuildPattern(const DumpOptions& options, std::string& pattern)
{
    pattern.clear();
    if (!options.search) return true;
    pattern = options.searchText;
    return KanaPattern(pattern) != 0;
}

// Loads every file into the store as one load: the file index is the file's place on
// the command line, and each file continues after the articles before it. Returns
// the exit status: 1 when a file could not be read.
int LoadFiles(ArticleBase& base, const DumpOptions& options, const std::string& pattern, const CliOptions& cli)
{
    int status = 0;
    if (!LoadLogs(base, options.files, pattern)) status = 1;
    if (base.Overflow()) PrintError("ｱｰﾃｨｸﾙ数が上限を越えました!\n", cli);
    return status;
}

// A stored text of `length` bytes with the bytes that would break the line form
// escaped, written at `out`, which has room for twice the text; returns the end. A
// backslash that is the second byte of a double-byte character is part of that
// character.
char* WriteField(char* out, const char* text, size_t length)
{
    // Most texts have nothing to escape and go out as they are.
    if (std::strcspn(text, "\\\t\r\n") == length) {
        std::memcpy(out, text, length);
        return out + length;
    }
    for (const char* s = text; *s != '\0'; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (IsLeadByte(c) && s[1] != '\0') {
            *out++ = *s++;
            *out++ = *s;
            continue;
        }
        const char* escaped = c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\r' ? "\\r" : c == '\n' ? "\\n" : nullptr;
        if (escaped == nullptr) {
            *out++ = *s;
        } else {
            *out++ = escaped[0];
            *out++ = escaped[1];
        }
    }
    return out;
}

void AppendField(std::string& out, const char* text)
{
    const size_t length = std::strlen(text);
    const size_t old = out.size();
    out.resize(old + 2 * length);
    out.resize(static_cast<size_t>(WriteField(out.data() + old, text, length) - out.data()));
}

// One column of the dump: a number or a stored text of the article.
struct DumpColumn {
    const char* name;
    long long (*number)(const Article&);
    const char* (*text)(const ArticleBase&, const Article&);
};

const ForumEntry* ForumOf(const ArticleBase& base, const Article& a) { return base.Forum(a.forumIndex); }

const DumpColumn kColumns[] = {
    {"serial", [](const Article& a) -> long long { return a.serial; }, nullptr},
    {"kind", [](const Article& a) -> long long { return a.kind; }, nullptr},
    {"state", [](const Article& a) -> long long { return a.state; }, nullptr},
    {"readFlag", [](const Article& a) -> long long { return a.readFlag; }, nullptr},
    {"offset", [](const Article& a) -> long long { return a.offset; }, nullptr},
    {"firstLine", [](const Article& a) -> long long { return a.firstLine; }, nullptr},
    {"length", [](const Article& a) -> long long { return a.length; }, nullptr},
    {"lineCount", [](const Article& a) -> long long { return a.lineCount; }, nullptr},
    {"fileIndex", [](const Article& a) -> long long { return a.fileIndex; }, nullptr},
    {"forumCode", nullptr,
     [](const ArticleBase& b, const Article& a) { return ForumOf(b, a) != nullptr ? ForumOf(b, a)->code : ""; }},
    {"forumName", nullptr,
     [](const ArticleBase& b, const Article& a) { return ForumOf(b, a) != nullptr ? ForumOf(b, a)->name : ""; }},
    {"forumNumber", nullptr, nullptr},   // read from the forum entry below
    {"number", nullptr, [](const ArticleBase&, const Article& a) -> const char* { return a.number; }},
    {"parentNumber", nullptr, [](const ArticleBase&, const Article& a) -> const char* { return a.parentNumber; }},
    {"id", nullptr, [](const ArticleBase&, const Article& a) -> const char* { return a.id; }},
    {"handle", nullptr, [](const ArticleBase&, const Article& a) -> const char* { return a.handle; }},
    {"date", nullptr, [](const ArticleBase&, const Article& a) -> const char* { return a.date; }},
    {"time", nullptr, [](const ArticleBase&, const Article& a) -> const char* { return a.time; }},
    {"title", nullptr, [](const ArticleBase&, const Article& a) -> const char* { return a.title; }},
    {"hitLine", [](const Article& a) -> long long { return a.hitLine; }, nullptr},
    {"hitColumn", [](const Article& a) -> long long { return a.hitColumn; }, nullptr},
    {"hitLength", [](const Article& a) -> long long { return a.hitLength; }, nullptr},
};

std::string HeaderLine()
{
    std::string line;
    line.reserve(256);
    for (const DumpColumn& c : kColumns) {
        if (!line.empty()) line.push_back('\t');
        line += c.name;
    }
    return line + "\n";
}

constexpr size_t kColumnCount = std::size(kColumns);
constexpr size_t kNumberRoom = 20;   // the digits and sign of any long long

// The line is written in place: the room for it is reserved first, a number's digits
// and each text at most twice its bytes, with the tabs and the line end.
void AppendArticleLine(std::string& out, const ArticleBase& base, const Article& a)
{
    const char* texts[kColumnCount] = {};
    size_t lengths[kColumnCount] = {};
    size_t room = kColumnCount;
    for (size_t k = 0; k < kColumnCount; ++k) {
        if (kColumns[k].text == nullptr) {
            room += kNumberRoom;
            continue;
        }
        texts[k] = kColumns[k].text(base, a);
        lengths[k] = std::strlen(texts[k]);
        room += 2 * lengths[k];
    }
    const size_t old = out.size();
    out.resize(old + room);
    char* at = out.data() + old;
    for (size_t k = 0; k < kColumnCount; ++k) {
        const DumpColumn& c = kColumns[k];
        if (k > 0) *at++ = '\t';
        if (c.number != nullptr) {
            at = std::to_chars(at, at + kNumberRoom, c.number(a)).ptr;
        } else if (c.text != nullptr) {
            at = WriteField(at, texts[k], lengths[k]);
        } else {
            const ForumEntry* forum = ForumOf(base, a);
            at = std::to_chars(at, at + kNumberRoom, static_cast<long long>(forum != nullptr ? forum->number : 0)).ptr;
        }
    }
    *at++ = '\n';
    out.resize(static_cast<size_t>(at - out.data()));
}

std::string ArticleLine(const ArticleBase& base, const Article& a)
{
    std::string line;
    line.reserve(256);
    AppendArticleLine(line, base, a);
    return line;
}

// Prints the lines of the articles from store position `first` up to `last`, in
// blocks of about a megabyte, and the text in `out` before them.
void PrintArticleLines(std::string& out, ArticleBase& base, int first, int last, const StoreDumpOptions& store,
                       const CliOptions& cli)
{
    for (int i = first; i < last; ++i) {
        if (const Article* a = base.At(i)) {
            AppendArticleLine(out, base, *a);
            const std::string extra = ExtraColumns(base, i, store);
            if (!extra.empty()) out.insert(out.size() - 1, extra);
        }
        if (out.size() > (1u << 20)) {
            Print(out, cli);
            out.clear();
        }
    }
    Print(out, cli);
    out.clear();
}

// The lines of the articles from `first` up to `last` in the encoding they are shown in.
std::string ShownArticleLines(const ArticleBase& base, int first, int last, const CliOptions& cli)
{
    std::string lines;
    for (int i = first; i < last; ++i)
        if (const Article* a = base.At(i)) AppendArticleLine(lines, base, *a);
    return cli.sjis ? lines : ShownUtf8(lines);
}

// Without extra columns the lines only read the store: the second half of them is
// made on a thread of its own meanwhile, and printed after the first.
void PrintArticles(ArticleBase& base, const StoreDumpOptions& store, const CliOptions& cli)
{
    const std::string extraHeader = ExtraColumnsHeader(store);
    std::string out = HeaderLine();
    out.insert(out.size() - 1, extraHeader);
    const int count = base.Count();
    const int half = count / 2;
    if (!extraHeader.empty() || half == 0) {
        PrintArticleLines(out, base, 0, count, store, cli);
        return;
    }
    std::string second;
    std::thread maker;
    try {
        maker = std::thread([&] { second = ShownArticleLines(base, half, count, cli); });
    } catch (const std::system_error&) {
        PrintArticleLines(out, base, 0, count, store, cli);
        return;
    }
    PrintArticleLines(out, base, 0, half, store, cli);
    maker.join();
    CliOptions shown = cli;
    shown.sjis = true;   // already in the encoding it is shown in: printed as it is
    Print(second, shown);
}

int RunDump(const std::vector<std::string>& args, const CliOptions& cli)
{
    DumpOptions options;
    std::string error;
    if (!ParseDumpArgs(args, options, error)) {
        PrintError(error, cli);
        return 2;
    }
    std::string pattern;
    if (!BuildPattern(options, pattern)) {
        PrintError("[ ]が閉じていません！\n", cli);
        return 1;
    }
    // The store is large (a fixed table of 20000 slots): keep it off the stack.
    auto base = std::make_unique<ArticleBase>();
    const int status = LoadFiles(*base, options, pattern, cli);
    if (!ApplyStoreOptions(*base, options.store, options.files, options.search, error)) {
        PrintError(error, cli);
        return 2;
    }
    PrintArticles(*base, options.store, cli);
    return status;
}

const CliCommand kDump{"dump", "dump [--search TEXT] [--today YYYY-MM-DD] FILE...   load the logs and print one line per "
                       "article (MIRUKA_TODAY=YYYY-MM-DD also fixes today); then [--dedupe] [--narrow TEXT]... "
                       "[--hide-notices] [--select-id ID] [--tree] [--order 0-7|9|10] [--echo]", RunDump};

}  // namespace

std::string DumpHeaderLine() { return HeaderLine(); }
std::string DumpArticleLine(const ArticleBase& base, const Article& a) { return ArticleLine(base, a); }
void AppendDumpField(std::string& out, const char* text)
{
    out.push_back('\t');
    AppendField(out, text);
}

}  // namespace miruka::cli
