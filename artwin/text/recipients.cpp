/*
 * Turns an article's header lines into a list of addresses and later picks from it those a
 * response goes to. Collect judges one line at a time by the article's kind and remembers in three
 * flags what earlier lines settled, so the lines must come in log order and Clear must run before
 * another article. CollectFromLog does both. ResponseRecipients then leaves out the user's own IDs
 * in a copy, and WritesRecipients tells whether the list applies to the kind.
 */
#include "artwin/text/recipients.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "store/mfile.h"
#include "store/text_utils.h"

namespace miruka {

namespace {

bool StartsWith(const std::string& s, const char* head) { return s.compare(0, std::strlen(head), head) == 0; }

// A line that ends before the column gives an empty string, so a short header line does not make
// substr throw.
std::string From(const std::string& s, size_t column)   // 1-based column
{
    return column - 1 < s.size() ? s.substr(column - 1) : std::string();
}

std::string CutAtBlank(const std::string& s)
{
    const size_t blank = s.find(' ');
    return blank == std::string::npos ? s : s.substr(0, blank);
}

// The 8 characters from column 9, cut at the first blank (a PC-VAN ID in a mail header).
std::string IdAtColumn9(const std::string& line) { return CutAtBlank(From(line, 9).substr(0, 8)); }

// A missing pair and an empty one both give an empty string, which Add then ignores.
std::string Between(const std::string& s, char open, char close)
{
    const size_t a = s.find(open);
    if (a == std::string::npos) return std::string();
    const size_t b = s.find(close, a + 1);
    if (b == std::string::npos) return std::string();
    return s.substr(a + 1, b - a - 1);
}

std::string TrimLeadingBlank(const std::string& s) { return !s.empty() && s[0] == ' ' ? s.substr(1) : s; }

}  // namespace

void RecipientList::Clear()
{
    addresses_.clear();
    inRecipientsBlock_ = fromTaken_ = atLinesTaken_ = false;
}

void RecipientList::Add(const std::string& address)
{
    if (address.empty() || static_cast<int>(addresses_.size()) >= kMaxRecipients) return;
    // The cut comes before the comparison, so two addresses that agree in their first 80 bytes
    // count as one. Case matters in the comparison.
    const std::string a = address.substr(0, kMaxRecipientBytes);
    if (std::find(addresses_.begin(), addresses_.end(), a) == addresses_.end()) addresses_.push_back(a);
}

void RecipientList::CollectFrom(const std::string& line)
{
    if (fromTaken_) {
        return;
    }
    // The caller has already matched "From:", so there are five bytes to skip; a shorter line
    // would make substr throw. "From: Taro <a@b>" and "From: a@b (Taro)" both give "a@b".
    const std::string rest = line.substr(5);
    if (rest.find('<') != std::string::npos) Add(Between(rest, '<', '>'));
    else Add(CutAtBlank(TrimLeadingBlank(rest)));
    // Set even when no address was found: only the first "From:" line counts, not one quoted
    // further down.
    fromTaken_ = true;
}

void RecipientList::Collect(const std::string& line, int kind, const char* articleId)
{
    const std::string ownId = articleId ? articleId : "";
    if (kind == 1) {
        // After "受信者：" each line is read as one more ID, until an empty line or "文書名：" ends the
        // block. That ending line falls through to the tests below; the others return here.
        if (inRecipientsBlock_) {
            if (line.empty() || StartsWith(line, "文書名：")) {
                inRecipientsBlock_ = false;
            } else {
                const std::string id = IdAtColumn9(line);
                if (id != "MHSX400" && id != ownId) Add(id);
                return;
            }
        }
        if (StartsWith(line, "発信者：")) {
            // The sender is kept even when it equals the article's ID, unlike the recipients
            // below.
            const std::string id = IdAtColumn9(line);
            if (id != "MHSX400") Add(id);
        } else if (StartsWith(line, "受信者：")) {
            inRecipientsBlock_ = true;
            const std::string id = IdAtColumn9(line);
            if (id != "MHSX400" && id != ownId) Add(id);
        } else if (StartsWith(line, "TO:INET#")) {
            Add(line.substr(3));
        }
    }
    if (kind == 11 && StartsWith(line, "同報受信者：")) {
        Add(ownId);
        std::string list = From(line, 13);
        size_t start = 0;
        // With "<=" a list that is empty or ends in a comma yields one last empty piece, which Add
        // drops. "a,b" gives "a", then start is 2 and the rest "b" ends the loop.
        while (start <= list.size()) {
            const size_t comma = list.find(',', start);
            Add(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    if (kind == 1 || kind == 11 || kind == 40 || kind == 41 || kind == 42) {
        if (StartsWith(line, "From:")) {
            CollectFrom(line);
        } else if (StartsWith(line, "Reply-To:")) {
            // Ten bytes are "Reply-To:" and the blank after it.
            const std::string address = line.size() > 10 ? line.substr(10) : std::string();
            if (!address.empty() && address[0] != '<') {
                std::string cut = address.substr(0, address.find('('));
                while (!cut.empty() && cut.back() == ' ') cut.pop_back();
                // The reply address takes the place of the address collected last: "From: a@x"
                // followed by "Reply-To: b@y" leaves b@y. With an empty list it is simply added.
                if (!addresses_.empty()) addresses_.back() = cut.substr(0, kMaxRecipientBytes);
                else Add(cut);
                // Keeps a "From:" line that follows from adding its address beside the reply
                // address.
                fromTaken_ = true;
            }
        }
    }
    if (kind == 31 && StartsWith(line, "===")) {
        // The address is first sought in angle brackets from column 25; failing that, the text
        // from column 38 up to "(" is taken, provided it also holds "@".
        const std::string tail = From(line, 25);
        std::string address = Between(tail, '<', '>');
        if (address.empty()) {
            const std::string late = From(line, 38);
            if (late.find('@') != std::string::npos && late.find('(') != std::string::npos)
                address = TrimLeadingBlank(late.substr(0, late.find('(')));
        }
        Add(address);
    }
    if (kind == 32 && StartsWith(line, "===") && line.find('@') != std::string::npos) {
        // The address starts at offset 4, after "===" and one more character. In "=== a@b(Taro)"
        // the parenthesis is at 7, so three bytes are taken.
        const size_t paren = line.find('(');
        if (paren != std::string::npos && paren > 4) Add(line.substr(4, paren - 4));
    }
    if (kind > 50 && !atLinesTaken_ && StartsWith(line, "@@@") && line.find('/') != std::string::npos &&
        line.find(':') != std::string::npos) {
        atLinesTaken_ = true;
        size_t start = 0;
        // Steps past three commas to reach the fourth field; with fewer commas start becomes npos
        // and nothing is added. When no comma follows the field, the oversized length makes substr
        // run to the end of the line.
        for (int field = 0; field < 3 && start != std::string::npos; ++field) {
            start = line.find(',', start);
            if (start != std::string::npos) ++start;
        }
        if (start != std::string::npos) Add(line.substr(start, line.find(',', start) - start));
    }
}

bool RecipientList::CollectFromLog(const std::string& fileName, const Article& a)
{
    // Cleared before the log is opened, so a failed read leaves an empty list and not the previous
    // article's addresses.
    Clear();
    MFile file(fileName, a.offset, a.length);
    if (!file.IsValid()) return false;
    char buffer[kMaxLineBytes + 1];
    std::string line;
    int n;
    while ((n = file.GetLine(buffer)) > 0) {
        line.assign(buffer, static_cast<size_t>(n));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        Collect(line, a.kind, a.id);
    }
    return true;
}

bool WritesRecipients(const RecipientList& list, int kind)
{
    if (list.Empty()) return false;
    // These kinds and those from 51 up are the ones Collect gathers addresses for; a kind added
    // there has to be added here too.
    const bool listKind = kind == 1 || kind == 11 || kind == 31 || kind == 32 || kind == 40 || kind == 41 || kind == 42;
    return listKind || kind >= 51;
}

std::vector<std::string> ResponseRecipients(const RecipientList& list, int kind, const std::vector<std::string>& ownIds)
{
    std::vector<std::string> out;
    for (const std::string& address : list.Addresses()) {
        if (SameTextIgnoringCase(address, "MHSX400") || StartsWith(address, "INE00")) continue;
        bool own = false;
        // Empty ID slots are skipped and case is ignored. The result can be empty even when the
        // list is not.
        for (const std::string& id : ownIds) own = own || (!id.empty() && SameTextIgnoringCase(address, id));
        if (own) continue;
        if (kind == 11 && address.find(".jp") != std::string::npos) out.push_back("INET:" + address);
        else out.push_back(address);
    }
    return out;
}

}  // namespace miruka
