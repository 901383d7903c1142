#include "store/start_prefilter.h"

#include <algorithm>
#include <bitset>
#include <string_view>

#include "store/line_text.h"
#include "store/text_utils.h"

namespace miruka {

namespace {

// The beginnings that the detectors of ordinary lines look for, each as short as the
// shortest of the detectors' own texts that starts with it: "ＩＤ" of the profile and
// the SIG entry, "コマンド" and "番号またはコマンド" of the SIG entry, "番号" of the OSL
// search list and both tables of contents, "データライブラリ (1:" and "データ名：",
// "ＯＳＬ\r" and "ライブラリィ\r", the NIFTY-Serve notices, the HP password prompt,
// every line after "＞", the conference list "－会議室", the news banner, the PC-VAN
// menus, the report heads "東京商" and "【企業名】"; "lib>", "ID (", "ID  <" and
// "HP>REA" (in either case where the detector ignores it).
constexpr std::string_view kBeginnings[] = {
    "ＩＤ", "コマンド", "番号", "データ", "ＯＳＬ\r", "ライブラリィ\r", "前回までのお知らせ\r",
    "今週のお知らせ", "パスワード\r", "＞", "－会議室", "インターネットニュース\r", "フォーラム\r",
    "電子会議室\r", "東京商", "【企業名】", "ID (", "ID  <"};
constexpr std::string_view kBeginningsNoCase[] = {"lib>", "HP>REA"};

// For every first byte: 0 when no detector looks at it, 1 when a detector may take
// the line, 2 when the line must start with one of the beginnings; the first two
// bytes of the beginnings; and every pair of first bytes that a detector may look at
// further: those of the first bytes that are 1 or digits, and those of the beginnings.
struct FirstByteTable {
    unsigned char of[256] = {};
    std::bitset<0x10000> firstTwo;
    std::bitset<0x10000> lookedAt;
    FirstByteTable()
    {
        // First bytes with chains of their own; a line whose text ends at once.
        for (unsigned char c : {' ', '#', '-', '=', '@', 'A', 'F', 'C', 'L', 'R'}) of[c] = 1;
        of[0] = 1;
        for (std::string_view b : kBeginnings) Add(b[0], b[1]);
        for (std::string_view b : kBeginningsNoCase)
            for (char c0 : {b[0], AsciiUpper(b[0]), static_cast<char>(b[0] | 0x20)})
                for (char c1 : {b[1], AsciiUpper(b[1]), static_cast<char>(b[1] | 0x20)}) Add(c0, c1);
        for (unsigned c0 = 0; c0 < 256; ++c0) {
            if (of[c0] != 1 && !IsDigitByte(static_cast<unsigned char>(c0))) continue;
            for (unsigned c1 = 0; c1 < 256; ++c1) lookedAt.set(BytePair(static_cast<char>(c0), static_cast<char>(c1)));
        }
        lookedAt |= firstTwo;
    }
    void Add(char c0, char c1)
    {
        of[static_cast<unsigned char>(c0)] = 2;
        firstTwo.set(BytePair(c0, c1));
    }
};

const FirstByteTable kTable;

bool StartsWithBeginning(const char* s, int n)
{
    const std::string_view line(s, static_cast<size_t>(n));
    for (std::string_view b : kBeginnings)
        if (s[0] == b[0] && s[1] == b[1] && line.substr(0, b.size()) == b) return true;
    for (std::string_view b : kBeginningsNoCase)
        if (b.size() <= line.size() && std::equal(b.begin(), b.end(), s, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); }))
            return true;
    return false;
}

// The lines of digits that a detector may take: a forum message ("12/" after the
// digits), an HP message ("[" at byte 6), a BBS message or a news clip (a blank at
// byte 4).
bool DigitsMayStart(const char* s, int n)
{
    int i = 0;
    while (i < n && IsDigitByte(static_cast<unsigned char>(s[i]))) ++i;
    return ByteAt(s, n, i + 1) == '/' || ByteAt(s, n, 4) == ' ' || ByteAt(s, n, 6) == '[';
}

}  // namespace

bool StartsNothing(const ParseLine& p)
{
    return StartsNothingHolds(p.ctx) && LineStartsNothing(p.text, TextLength(p));
}

// The HP name is read from the lines after its prompt, whatever they hold.
bool StartsNothingHolds(const ParserContext& ctx) { return ctx.niftyStep != 130 && ctx.niftyStep != 131; }

namespace {

// Whether a detector may take a line whose first two bytes it looks at further. Kept
// out of LineStartsNothing, which most lines leave at once.
[[gnu::noinline]] bool MayBeTaken(const char* s, int n)
{
    const unsigned char c0 = ByteAt(s, n, 1);
    switch (kTable.of[c0]) {
    case 1: return true;
    case 2: return kTable.firstTwo[BytePair(static_cast<char>(c0), static_cast<char>(ByteAt(s, n, 2)))] && StartsWithBeginning(s, n);
    default: return IsDigitByte(c0) && DigitsMayStart(s, n);
    }
}

}  // namespace

bool LineStartsNothing(const char* s, int n)
{
    // Most lines begin with bytes that no detector looks at further.
    const unsigned pair = BytePair(static_cast<char>(ByteAt(s, n, 1)), static_cast<char>(ByteAt(s, n, 2)));
    if (kTable.lookedAt[pair] && MayBeTaken(s, n)) return false;
    // NIFTY-Serve mail has a blank at byte 3; the report heads a "/" at byte 64 or 68.
    return (ByteAt(s, n, 3) != ' ') & (ByteAt(s, n, 64) != '/') & (ByteAt(s, n, 68) != '/');
}

}  // namespace miruka
