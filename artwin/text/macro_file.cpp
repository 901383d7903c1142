/*
 * Runs one numbered item of a macro file to write a response file, and reads the item labels.
 * RunMacroItem builds a MacroRun, whose Run reads the file top to bottom: "resfile" and "forum"
 * lines settle the mode and folder, the matching "#" line opens the response file, and the lines
 * below it set the handle and title or become body text. Order matters, as path and body are
 * expanded from the context gathered so far. A completed run ends in Finish, one cancelled at the
 * title prompt in Abandon. RefreshMacroLabels keeps a cache keyed by category and file state.
 */
#include "artwin/text/macro_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "artwin/text/response_file.h"
#include "store/file_facts.h"
#include "store/mfile.h"
#include "store/regular_file.h"
#include "store/text_utils.h"

namespace miruka {

const char kMacroFileUnreadable[] = "ﾏｸﾛﾌｧｲﾙがopen出来ません";
const char kResponseFileUnopened[] = "ﾚｽﾌｧｲﾙがOpen出来ません";

namespace {

const char* const kDefaultLabels[kMacroLabelCount] = {"Msg",   "ResMsg", "Mail",  "ResMail", "Res 5",
                                                      "Res 6", "Res 7",  "Res 8", "Res 9",   "Res10"};

// The key must be given in lower case, since only the text is lowered.
bool StartsNoCase(const std::string& s, const char* key)
{
    const size_t n = std::strlen(key);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != key[i]) return false;
    return true;
}

std::string WithoutLineEnd(const std::string& s)
{
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r')) --n;
    return s.substr(0, n);
}

std::string Field(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The item number in columns 2-3 of a "#" line.
int ItemNumber(const std::string& line)
{
    int n = 0;
    // "#03" and "#3" both give 3, "#123" gives 12, and no digit gives 0.
    for (size_t i = 1; i < 3 && i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) n = n * 10 + (line[i] - '0');
    return n;
}

// The label between the first two "'" of a "#" line, when the first stands at column 5
// or later; false when there is none.
bool ItemLabel(const std::string& line, std::string& label, size_t& labelEnd)
{
    const size_t open = line.find('\'');
    // In "#01 'Msg'" the quote stands at index 4 and is taken; in "#1 'Msg'" it stands at 3 and
    // the line has no label.
    if (open == std::string::npos || open < 4) return false;
    const size_t close = line.find('\'', open + 1);
    if (close == std::string::npos) return false;
    label = line.substr(open + 1, close - open - 1);
    labelEnd = close + 1;
    return true;
}

// The macro file read whole (an ordinary file only: a FIFO or a device never hangs the
// reading), handed out as lines of at most 82 bytes like a log.
class LineReader {
public:
    explicit LineReader(const std::string& fileName) : valid_(ReadRegularFile(fileName, text_)), lines_(MFile::WholeText{text_}) {}
    bool IsValid() const { return valid_ && lines_.IsValid(); }
    bool Next(std::string& line)
    {
        const char* bytes = nullptr;
        const int n = lines_.NextLine(bytes);
        if (n <= 0) return false;
        line.assign(bytes, static_cast<size_t>(n));
        return true;
    }

private:
    // The member order matters: text_ must exist before the constructor reads the file into it,
    // and be filled before lines_ is made from it.
    std::string text_;
    bool valid_;
    MFile lines_;
};

std::string PaddedAndCut(const std::string& title, int handleColumn)
{
    if (handleColumn <= 0) {
        std::vector<char> buf(title.begin(), title.end());
        buf.push_back('\0');
        TrimBlanks(buf.data());
        return buf.data();
    }
    std::string padded = title;
    if (padded.size() < 80) padded.append(80 - padded.size(), ' ');
    std::vector<char> buf(padded.begin(), padded.end());
    buf.push_back('\0');
    // Column 20 leaves a room of 17 bytes; with the closing blank the title takes 18, and the
    // full-width blank that $T adds fills up to 20.
    const int room = handleColumn - 3;
    CutAtWidth(buf.data(), room);
    // A double-byte character cut off at the column leaves a blank in its place; one
    // blank then separates the title from what follows it.
    std::string cut = buf.data();
    if (static_cast<int>(cut.size()) < room) cut += ' ';
    return cut + ' ';
}

// One run of a macro item: the expansion context and the state of the reading.
class MacroRun {
public:
    MacroRun(const std::string& macroFile, int number, const MacroArticle& in, ResponsePrompts& prompts)
        : macroFile_(macroFile), number_(number), in_(in), prompts_(prompts)
    {
        // Folder and number text are defaults here: "forum" lines may replace them before the path
        // is expanded.
        context_.article = in.article;
        context_.forumName = Field(in.forum.name, sizeof in.forum.name);
        context_.folder = ForumFolder(in.forum);
        context_.numberText = ForumNumberText(in.article->kind, in.forum);
        context_.clock = in.clock;
    }

    MacroRunResult Run();

private:
    void ForumLine(const std::string& line);
    bool OpenItem(const std::string& line);
    bool TitleLine(const std::string& line);
    void HandleLine(const std::string& line);
    void BodyLine(std::string line);
    void Write(const std::string& text);
    void Finish();
    void Abandon();

    const std::string& macroFile_;
    const int number_;
    const MacroArticle& in_;
    ResponsePrompts& prompts_;
    MacroContext context_;
    MacroRunResult result_;
    ResponseFile response_;
    // Value of the "resfile" line: 0 numbers the response file's name, 1 makes "forum" lines carry
    // a folder and a number text.
    int resfileMode_ = 0;
    size_t longestPattern_ = 0;
    bool stop_ = false;
    bool partialMatch_ = false;
    bool inSection_ = false;
    // 0 for none, otherwise at least 3.
    int handleColumn_ = 0;
};

void MacroRun::ForumLine(const std::string& rawLine)
{
    const std::string line = WithoutLineEnd(rawLine);
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    // In mode 1, "forum=FABC=Dir=12" gives pattern FABC, folder Dir and number text 12; in other
    // modes everything after the second "=" is the folder.
    const std::string fields = line.substr(eq + 1);
    const size_t eq2 = fields.find('=');
    const std::string pattern = fields.substr(0, eq2);
    const std::string value = eq2 == std::string::npos ? std::string() : fields.substr(eq2 + 1);
    if (resfileMode_ != 1 && number_ == 3 && pattern != "メール") return;
    // The longest matching pattern wins whatever the order: after FAB has matched, FA is passed
    // over.
    if (pattern.size() < longestPattern_) return;
    const std::string name = context_.forumName;
    if (!pattern.empty() && name.size() >= pattern.size() && SameTextIgnoringCase(name.substr(0, pattern.size()), pattern)) {
        if (name.size() == longestPattern_) stop_ = true;
        else partialMatch_ = true;
        longestPattern_ = pattern.size();
        if (resfileMode_ == 1) {
            const size_t sep = value.find('=');
            if (sep == std::string::npos) return;
            context_.folder = value.substr(0, sep);
            context_.numberText = value.substr(sep + 1);
        } else {
            context_.folder = value;
        }
        return;
    }
    // For these two items the pattern names a fixed mail entry, compared with the item number
    // instead of the forum name, and it settles the folder for good.
    if (resfileMode_ != 1 && ((number_ == 3 && pattern == "メール") || (number_ == 13 && pattern == "電子メール"))) {
        context_.folder = value;
        stop_ = true;
    }
}

bool MacroRun::OpenItem(const std::string& rawLine)
{
    const std::string line = WithoutLineEnd(rawLine);
    std::string label;
    size_t from = 0;
    // The result is not needed: without a label, from stays 0 and the search for "=" covers the
    // whole line.
    ItemLabel(line, label, from);
    const size_t eq = line.find('=', from);
    if (eq == std::string::npos) {
        // An item without "=" names no response file: nothing is written.
        prompts_.ShowError(kResponseFileUnopened);
        return false;
    }
    const std::string fields = line.substr(eq + 1);
    const size_t eq2 = fields.find('=');
    std::string path = ExpandMacros(fields.substr(0, eq2), context_, MacroTarget::Path);
    // The last field is a line offset, to which the opened file's line count is added below: field
    // 5 and count 40 give 45.
    result_.lineNumber = eq2 == std::string::npos ? 0 : std::atoi(fields.c_str() + eq2 + 1);
    if (!path.empty() && path[0] != '/') path = DirectoryOf(macroFile_) + path;
    if (resfileMode_ == 0) {
        if (partialMatch_) stop_ = true;
        // A path ending in "/" names a directory, and the folder name becomes the file name in it.
        if (!path.empty() && path.back() == '/') path += SafeNamePart(context_.folder);
        path = NumberedResponseName(path);
    }
    if (path.empty() || !OpenResponseFile(path, response_)) {
        prompts_.ShowError(kResponseFileUnopened);
        return false;
    }
    result_.newFile = response_.created;
    result_.lineNumber += response_.lineCount;
    // Set only after a successful open; Abandon removes a created file by this path.
    result_.path = path;
    context_.handleText.clear();
    context_.titleText.clear();
    handleColumn_ = 0;
    return true;
}

void MacroRun::HandleLine(const std::string& rawLine)
{
    const std::string line = WithoutLineEnd(rawLine);
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    const std::string fields = line.substr(eq + 1);
    const size_t eq2 = fields.find('=');
    context_.handleText = fields.substr(0, eq2);
    // The title is fitted to this column, so the "handle" line has to come before the "title" line
    // for the column to take effect.
    handleColumn_ = eq2 == std::string::npos ? 0 : std::atoi(fields.c_str() + eq2 + 1);
    // Columns 1 and 2 leave no room for a title: they count as no column.
    if (handleColumn_ < 3) handleColumn_ = 0;
}

bool MacroRun::TitleLine(const std::string& rawLine)
{
    const std::string line = WithoutLineEnd(rawLine);
    const size_t eq = line.find('=');
    std::string templ;
    // Without a second "=" the template is empty and the user is asked; only a mode below 1, as in
    // "title=$8=0", skips the prompt.
    int mode = 1;
    if (eq != std::string::npos) {
        const std::string fields = line.substr(eq + 1);
        const size_t eq2 = fields.find('=');
        if (eq2 != std::string::npos) {
            templ = fields.substr(0, eq2);
            const std::string after = fields.substr(eq2 + 1);
            mode = after.empty() ? 1 : std::atoi(after.c_str());
        }
    }
    // "$T" stands for the title being made here, so such a template is not expanded; each "$"
    // turns into a blank, and "$T" gives " T".
    if (templ.find("$T") != std::string::npos) {
        for (char& c : templ)
            if (c == '$') c = ' ';
    } else {
        templ = ExpandMacros(templ, context_, MacroTarget::Title);
    }
    if (mode < 1) {
        context_.titleText = PaddedAndCut(templ, handleColumn_);
        return true;
    }
    // Switched on for the prompt; each way out of the loop switches it off again.
    prompts_.InputMethod(true);
    std::string entry = templ;
    for (;;) {
        if (!prompts_.EditTitle(entry)) {
            prompts_.InputMethod(false);
            return false;
        }
        // With column 20 the room is 17, so an entry of 20 bytes overflows by 3. Refusing the
        // overflow asks again.
        const int room = handleColumn_ - 3;
        if (handleColumn_ == 0 || static_cast<int>(entry.size()) <= room) {
            context_.titleText = PaddedAndCut(entry, handleColumn_);
            break;
        }
        if (prompts_.AcceptTitleOverflow(static_cast<int>(entry.size()) - room)) {
            // An accepted overflow is kept whole and unpadded, which moves the handle to the
            // right.
            context_.titleText = entry;
            break;
        }
    }
    prompts_.InputMethod(false);
    return true;
}

void MacroRun::Write(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), response_.file);
}

// Drops the "RE:", "Re:" or "Co:" (and one blank) right before "$8" when the article's
// title is a reply of the same kind: $8 brings its own numbered prefix.
std::string WithoutDoubledReplyPrefix(const std::string& line, const std::string& title)
{
    const size_t macro = line.find("$8");
    if (macro == std::string::npos) return line;
    const bool re = line.find("RE:") != std::string::npos || line.find("Re:") != std::string::npos;
    const bool co = line.find("Co:") != std::string::npos;
    const auto has = [&](const char* s) { return title.find(s) != std::string::npos; };
    const bool titleRe = has("RE:") || has("RE^") || has("Re:") || has("Re^");
    const bool titleCo = has("Co:") || has("Co^");
    // For "Re: $8" start moves from 4 to 3, the prefix is "Re:", and a title with "Re^2:" makes
    // the line "$8".
    size_t start = macro;
    if (start > 0 && line[start - 1] == ' ') --start;
    if (start < 3) return line;
    const std::string prefix = line.substr(start - 3, 3);
    const bool remove = ((prefix == "RE:" || prefix == "Re:") && re && titleRe) || (prefix == "Co:" && co && titleCo);
    if (!remove) return line;
    return line.substr(0, start - 3) + line.substr(macro);
}

void MacroRun::BodyLine(std::string line)
{
    const Article& a = *in_.article;
    line = WithoutDoubledReplyPrefix(line, Field(a.title, sizeof a.title));
    // A line with "$a" is replaced as a whole by the article's rows; other text on it is not
    // written.
    if (line.find("$a") != std::string::npos) {
        for (const std::string& row : in_.rows) {
            if (a.kind >= 41 && (row.find("帝国データ") != std::string::npos ||
                                 row.find("企業番号　") != std::string::npos ||
                                 row.find("東京商工リ") != std::string::npos))
                continue;
            Write(row + "\r\n");
        }
        return;
    }
    // Like "$a", but each row is preceded by the line topper and no row is left out.
    if (line.find("$b") != std::string::npos) {
        for (const std::string& row : in_.rows) Write(in_.lineTopper + row + "\r\n");
        return;
    }
    const size_t id = line.find("$3");
    if (id != std::string::npos && WritesRecipients(in_.recipients, a.kind)) {
        const std::vector<std::string> to = ResponseRecipients(in_.recipients, a.kind, in_.ownIds);
        // One line per recipient: "To: $3" with three recipients writes three lines and raises
        // lineNumber by 2, the template line counting as one already. With an empty list the line
        // falls through and "$3" becomes the article's id.
        if (!to.empty()) {
            const std::string prefix = ExpandMacros(line.substr(0, id), context_, MacroTarget::BodyLine);
            const std::string rest = ExpandMacros(line.substr(id + 2), context_, MacroTarget::BodyLine);
            for (size_t i = 0; i < to.size(); ++i) {
                Write(prefix + to[i] + rest);
                if (i + 1 < to.size()) ++result_.lineNumber;
            }
            return;
        }
    }
    Write(ExpandMacros(line, context_, MacroTarget::BodyLine));
}

void MacroRun::Finish()
{
    const int kind = in_.article->kind;
    if (kind == 46) Write("\t\t\t----- 帝国データバンク ---\r\n");
    if (kind == 47) Write("\t\t\t----- 東京商工リサーチ ---\r\n");
    std::fclose(response_.file);
    response_.file = nullptr;
    result_.written = true;
}

// A cancelled run leaves no trace: a file it created is removed, a file it appended to
// goes back to the text it held before (the user's earlier responses are kept).
void MacroRun::Abandon()
{
    if (response_.file) {
        // Buffered text must reach the file before the cut, or fclose would write it behind the
        // restored end.
        std::fflush(response_.file);
        if (!response_.created && ftruncate(fileno(response_.file), response_.originalSize) != 0) {
            // The appended text stays; nothing of the earlier text is lost.
        }
        std::fclose(response_.file);
    }
    response_.file = nullptr;
    if (response_.created) std::remove(result_.path.c_str());
    result_.path.clear();
    result_.newFile = false;
}

MacroRunResult MacroRun::Run()
{
    LineReader reader(macroFile_);
    if (!reader.IsValid()) {
        prompts_.ShowError(kMacroFileUnreadable);
        result_.macroFileUnreadable = true;
        return result_;
    }
    std::string line;
    while (reader.Next(line)) {
        if (line.compare(0, 2, "//") == 0) continue;
        // Keyword tests come before the section test, so "resfile" and "forum" lines are never
        // body text.
        if (StartsNoCase(line, "resfile")) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) resfileMode_ = std::atoi(line.c_str() + eq + 1);
            continue;
        }
        if (StartsNoCase(line, "forum")) {
            if (!stop_) ForumLine(line);
            continue;
        }
        if (!line.empty() && line[0] == '#') {
            // Any "#" line after the item's own ends its section.
            if (inSection_) break;
            if (ItemNumber(line) == number_) {
                // The path is expanded here, so "resfile" and "forum" lines take effect on it only
                // from above the item.
                if (!OpenItem(line)) return result_;
                inSection_ = true;
            }
            continue;
        }
        if (!inSection_) continue;
        if (StartsNoCase(line, "handle")) {
            HandleLine(line);
        } else if (StartsNoCase(line, "title")) {
            if (!TitleLine(line)) {
                Abandon();
                return result_;
            }
        } else {
            BodyLine(line);
        }
    }
    if (!inSection_) return result_;   // no such item: nothing is written
    Finish();
    return result_;
}

}  // namespace

void MacroLabels::Reset()
{
    for (int i = 0; i < kMacroLabelCount; ++i) labels[static_cast<size_t>(i)] = kDefaultLabels[i];
}

bool MacroModeOf(const std::string& resDefFile)
{
    return !resDefFile.empty() && resDefFile.find('*') == std::string::npos;
}

void RefreshMacroLabels(const std::string& macroFile, int category, MacroLabels& labels)
{
    struct stat st {};
    // A file that cannot be examined gets size and time -1, so its absence is cached too and its
    // later appearance is noticed.
    const bool exists = stat(macroFile.c_str(), &st) == 0;
    const int64_t size = exists ? static_cast<int64_t>(st.st_size) : -1;
    const int64_t timeNs = exists ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : -1;
    if (category == labels.category && macroFile == labels.file && size == labels.fileSize &&
        timeNs == labels.fileTimeNs)
        return;
    // Defaults come first, so items without a label, or an unreadable file, leave the standard
    // names in place.
    labels.Reset();
    // The key is stored before the reading, so an unreadable file is not tried again until the key
    // changes.
    labels.category = category;
    labels.file = macroFile;
    labels.fileSize = size;
    labels.fileTimeNs = timeNs;
    LineReader reader(macroFile);
    if (!reader.IsValid()) return;
    std::string line;
    while (reader.Next(line)) {
        if (line.empty() || line[0] != '#') continue;
        std::string label;
        size_t end = 0;
        if (!ItemLabel(line, label, end)) continue;
        // With category 10, item 13 gives k = 3 and fills labels[2]; numbers outside 1 to
        // kMacroLabelCount belong to other categories.
        const int k = ItemNumber(line) - category;
        if (k < 1 || k > kMacroLabelCount) continue;
        std::vector<char> buf(label.begin(), label.end());
        buf.push_back('\0');
        CutAtWidth(buf.data(), kMacroLabelBytes);
        labels.labels[static_cast<size_t>(k - 1)] = buf.data();
    }
}

std::string ForumNumberText(int kind, const ForumEntry& forum)
{
    // Kind 2 numbers from 51 count anew with a K: 51 gives "K1", while 50 stays "50".
    if (kind == 2 && forum.number >= 51) return "K" + std::to_string(forum.number - 50);
    return std::to_string(forum.number);
}

std::string ForumFolder(const ForumEntry& forum)
{
    const std::string code = Field(forum.code, sizeof forum.code);
    if (code.empty() || SameTextIgnoringCase(code, "FMIRU")) return "Temp";
    return code;
}

MacroRunResult RunMacroItem(const std::string& macroFile, int number, const MacroArticle& in, ResponsePrompts& prompts)
{
    // MacroRun dereferences the article in its constructor, so null has to be caught first.
    if (!in.article) return MacroRunResult{};
    return MacroRun(macroFile, number, in, prompts).Run();
}

}  // namespace miruka
