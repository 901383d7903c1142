// The pattern matcher: a small regular-expression engine over whole Shift-JIS
// characters.
//
// The pattern is parsed into a syntax tree and compiled into a graph of nodes in
// which every node knows its continuation, once per CompiledPattern (MatchPattern
// compiles for its one call); a match runs the graph over the text
// as a priority-ordered set of threads, one step per character. The threads are kept
// in the order in which a plain backtracker would try them (earlier start position
// first, then left alternative before right, more repetitions before fewer), so the
// first match in that order is the match a backtracker finds. Two threads that reach
// the same node at the same position with the same loop state have the same future;
// only the first (the one the backtracker would try first) is kept. That bounds the
// work by nodes x loop states x characters, so no pattern can make a call hang.
//
// Loops that match empty: like the usual backtracking engines, a repetition that ends
// where it began does not start another one; the rest of the pattern is tried instead.
// For every loop around a node the state records whether its current repetition began
// at the current position. Repetitions nest, so those loops are always the innermost
// ones, and one number per thread holds the whole state: the count of enclosing loops,
// from the outside, whose repetition has already consumed something.
//
// Only loops whose body can match empty are counted: a repetition of any other body
// has always consumed something by the time it ends.
//
// Size: the pattern's bytes, the nesting of its groups and repetitions and the number
// of visit marks (nodes x loop states) are limited, and a pattern beyond a limit is
// reported as not found (see kMaxPatternBytes). The limits bound the stack and the
// work of a call. The work areas of compiling and matching live per thread and only
// their capacity survives a call.
//
// Lines that cannot match are rejected before the graph runs, and the graph starts
// where a match can first begin. When the characters that can begin a match are few
// (the literals and small classes that take the first character), no match begins
// before the first of them in the text. Every match consumes a character of each
// required set (the literals and small classes that the pattern's top-level sequence
// cannot do without, or the union of them over its alternatives) at or after its
// start, so a text that holds no member of one such set from there on has no match.
// Both are found 16 bytes at a time and kept only where the bytes begin a character
// of the text, never where they are the second byte of a double-byte character.
//
// Escapes with too few hexadecimal digits: "\x", "\j" and "\J" take the hexadecimal
// digits that follow, up to two for "\x" and four for "\j" and "\J"; with no digit at
// all the escape is the letter itself, capitalised like every other escaped letter
// ("\x" and "\X" are "X", "\j" and "\J" are "J"). A "\j" or "\J" value below 0x100
// is the single byte of that value. A "\J" value whose bytes are not a lead byte and
// a valid trail byte stands for exactly that pair of bytes, which the text reader
// gives the same code, so it matches such an irregular pair in the text.
#include "store/pattern_matcher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/text_utils.h"

namespace miruka {

namespace {

// Limits of the work area; a pattern beyond any of them is not found. Each is well
// above what the search-text builder makes of a 255-byte search text: at most eight
// pattern bytes per text byte (2040 bytes), at most 255 groups and repetitions inside
// one another, and some 4100 visit marks (about 50 loops inside one another, each
// with an element beside the inner loop so that they do not fold into one).
constexpr size_t kMaxPatternBytes = 4096;
constexpr int kMaxNesting = 256;
constexpr size_t kMaxVisitMarks = size_t{1} << 14;

// Codes of characters that are a lead byte with a byte that no Shift-JIS character
// uses as its second byte: above every JIS code, unique per byte pair.
constexpr uint32_t kIrregularPair = 0x10000;

bool IsTrailByte(unsigned c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// JIS X 0208 code of the Shift-JIS pair (lead, trail).
inline uint32_t PairCode(unsigned lead, unsigned trail)
{
    if (!IsLeadByte(static_cast<unsigned char>(lead)) || !IsTrailByte(trail))
        return kIrregularPair | (lead << 8) | trail;
    unsigned row = lead >= 0xE0 ? lead - 0xC1 : lead - 0x81;   // 0 .. 0x3B
    unsigned high = row * 2 + 0x21;
    unsigned low;
    if (trail >= 0x9F) {
        ++high;
        low = trail - 0x7E;
    } else {
        low = trail - (trail >= 0x80 ? 0x20 : 0x1F);
    }
    return (high << 8) | low;
}

struct Character {
    uint32_t code;
    int length;
};

// The character at s (s[0] != NUL). A lead byte directly before the NUL is a
// single-byte character, so this never looks past the terminator.
inline Character ReadCharacter(const unsigned char* s)
{
    if (IsLeadByte(s[0]) && s[1] != 0) return {PairCode(s[0], s[1]), 2};
    return {s[0], 1};
}

int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// ---- syntax tree -----------------------------------------------------------------

struct Range {
    uint32_t low;
    uint32_t high;
};

enum class Syntax : uint8_t { Literal, Any, Class, End, Sequence, Alternatives, Star, Plus, Optional };

struct SyntaxNode {
    Syntax kind;
    bool negated;     // Class
    uint32_t code;    // Literal
    int first;        // Class: ranges; Sequence, Alternatives: entries in lists
    int count;
    int child;        // Star, Plus, Optional
    bool nullable;    // can match without consuming a character
    int height;       // groups and repetitions inside, itself included
};

// ---- compiled graph --------------------------------------------------------------

enum class Op : uint8_t { Char, Any, Class, Split, Repeat, End, Match };

// Char, Any and Class consume one character and go on at next. Split tries next,
// then other. Repeat ends one repetition of a loop: body starts another, next leaves
// the loop. End goes on at next only at the end of the text.
struct Node {
    Op op;
    bool negated;
    bool counted;     // Repeat: the loop is one of those counted in depth
    uint16_t depth;   // counted loops around the node; a Repeat counts its own loop
    uint32_t code;
    int next;
    int other;        // Split: second choice; Repeat: first node of the body
    int first;        // Class ranges
    int count;
    int slot;         // first visit mark of the node
};

struct Thread {
    int node;
    int start;      // byte offset where this attempt began
    int consumed;   // as in Visit, at the thread's node
};

struct Visit {
    int node;
    int consumed;   // enclosing loops whose current repetition consumed something
};

// What compiling needs on the way; the nodes, ranges and first nodes go into the
// compiled program at the end.
struct WorkArea {
    std::vector<SyntaxNode> syntax;
    std::vector<int> lists;
    std::vector<int> scratch;
    std::vector<Range> ranges;
    std::vector<Node> nodes;
    std::vector<uint8_t> seen;
    std::vector<int> firstNodes;
};

// What matching needs on the way.
struct RunArea {
    std::vector<uint32_t> marks;
    uint32_t generation = 0;
    std::vector<Thread> pending;
    std::vector<Thread> consumers;
    std::vector<Visit> stack;
};

// ---- parser ------------------------------------------------------------------------

class Parser {
public:
    Parser(const unsigned char* pattern, WorkArea& work) : p_(pattern), work_(work)
    {
        if (*p_ == '^') {
            anchored_ = true;
            ++p_;
        }
    }

    bool anchored() const { return anchored_; }
    bool tooDeep() const { return tooDeep_; }

    int ParseAll() { return ParseAlternatives(); }

private:
    // Adds the node with its nullable flag and height worked out from its children.
    int Add(SyntaxNode node)
    {
        const std::vector<SyntaxNode>& syntax = work_.syntax;
        switch (node.kind) {
        case Syntax::Literal:
        case Syntax::Any:
        case Syntax::Class: break;
        case Syntax::End: node.nullable = true; break;
        case Syntax::Sequence:
        case Syntax::Alternatives: {
            const bool all = node.kind == Syntax::Sequence;
            node.nullable = all;
            for (int i = 0; i < node.count; ++i) {
                const SyntaxNode& item = syntax[work_.lists[node.first + i]];
                node.nullable = all ? node.nullable && item.nullable : node.nullable || item.nullable;
                node.height = std::max(node.height, item.height);
            }
            if (!all) ++node.height;
            break;
        }
        case Syntax::Star:
        case Syntax::Plus:
        case Syntax::Optional:
            node.nullable = node.kind != Syntax::Plus || syntax[node.child].nullable;
            node.height = syntax[node.child].height + 1;
            break;
        }
        if (node.height > kMaxNesting) {
            tooDeep_ = true;
            stopped_ = true;
        }
        work_.syntax.push_back(node);
        return static_cast<int>(work_.syntax.size()) - 1;
    }

    // Moves the scratch entries from base on into lists; returns where they start.
    int Collect(size_t base)
    {
        const int first = static_cast<int>(work_.lists.size());
        work_.lists.insert(work_.lists.end(), work_.scratch.begin() + base, work_.scratch.end());
        work_.scratch.resize(base);
        return first;
    }

    int ParseAlternatives()
    {
        const size_t base = work_.scratch.size();
        for (;;) {
            const int sequence = ParseSequence();
            work_.scratch.push_back(sequence);
            if (stopped_ || *p_ != '|') break;
            ++p_;
        }
        const int count = static_cast<int>(work_.scratch.size() - base);
        const int first = Collect(base);
        return Add({Syntax::Alternatives, false, 0, first, count, -1});
    }

    // Reads elements up to "|", ")" or the end. "*", "+", "?" and "|" with no element
    // before them are skipped; a ")" outside every group ends the pattern.
    int ParseSequence()
    {
        const size_t base = work_.scratch.size();
        while (!stopped_) {
            const unsigned char c = *p_;
            if (c == 0) break;
            if (c == '|' || c == '*' || c == '+' || c == '?') {
                const bool empty = work_.scratch.size() == base;
                if (c == '|' && !empty) break;
                ++p_;
                if (empty) continue;
                const Syntax kind = c == '*' ? Syntax::Star : c == '+' ? Syntax::Plus : Syntax::Optional;
                work_.scratch.back() = Repeat(kind, work_.scratch.back());
                continue;
            }
            if (c == ')') {
                if (groupDepth_ == 0) stopped_ = true;
                break;
            }
            const int element = ParseElement();
            if (element >= 0) work_.scratch.push_back(element);
        }
        const int count = static_cast<int>(work_.scratch.size() - base);
        const int first = Collect(base);
        return Add({Syntax::Sequence, false, 0, first, count, -1});
    }

    // One element, or -1 for an escape that stands for nothing.
    int ParseElement()
    {
        const unsigned char c = *p_;
        switch (c) {
        case '(': {
            if (groupDepth_ >= kMaxNesting) {
                tooDeep_ = true;
                stopped_ = true;
                return -1;
            }
            ++p_;
            ++groupDepth_;
            const int group = ParseAlternatives();
            --groupDepth_;
            if (!stopped_ && *p_ == ')') ++p_;
            return group;
        }
        case '[':
            ++p_;
            return ParseClass();
        case '.':
            ++p_;
            return Add({Syntax::Any, false, 0, 0, 0, -1});
        case '$':
            ++p_;
            if (EndsPattern()) return Add({Syntax::End, false, 0, 0, 0, -1});
            return Literal('$');
        case '\\': {
            ++p_;
            uint32_t code;
            if (!ParseEscape(&code)) return -1;
            return Literal(code);
        }
        default: {
            const Character ch = ReadCharacter(p_);
            p_ += ch.length;
            return Literal(ch.code);
        }
        }
    }

    static bool IsRepetition(Syntax kind)
    {
        return kind == Syntax::Star || kind == Syntax::Plus || kind == Syntax::Optional;
    }

    // The repetition that the element is, alone or as the only content of a group;
    // -1 when it is none.
    int RepetitionIn(int element) const
    {
        const std::vector<SyntaxNode>& syntax = work_.syntax;
        if (IsRepetition(syntax[element].kind)) return element;
        const SyntaxNode& group = syntax[element];
        if (group.kind != Syntax::Alternatives || group.count != 1) return -1;
        const SyntaxNode& sequence = syntax[work_.lists[group.first]];
        if (sequence.count != 1) return -1;
        const int only = work_.lists[sequence.first];
        return IsRepetition(syntax[only].kind) ? only : -1;
    }

    // The element repeated. A repetition of a repetition finds what one repetition
    // finds, in the same order: "++" is "+", "??" is "?", every other pair is "*".
    // Folding them keeps the loop states of stacked operators from multiplying.
    int Repeat(Syntax kind, int element)
    {
        const int inner = RepetitionIn(element);
        if (inner < 0) return Add({kind, false, 0, 0, 0, element});
        const SyntaxNode& r = work_.syntax[inner];
        const Syntax folded = r.kind == kind ? kind : Syntax::Star;
        return Add({folded, false, 0, 0, 0, r.child});
    }

    int Literal(uint32_t code) { return Add({Syntax::Literal, false, code, 0, 0, -1}); }

    // Whether a "$" just read is the last element: only ")" follow it before the end
    // of the pattern, or one of them has no "(" and so ends the pattern.
    bool EndsPattern() const
    {
        int closing = 0;
        const unsigned char* q = p_;
        while (*q == ')') {
            ++closing;
            ++q;
        }
        return *q == 0 || closing > groupDepth_;
    }

    // The escape after a backslash; false for a backslash at the end of the pattern.
    bool ParseEscape(uint32_t* code)
    {
        const unsigned char c = *p_;
        if (c == 0) return false;
        const Character ch = ReadCharacter(p_);
        p_ += ch.length;
        if (ch.length == 2) {
            *code = ch.code;
            return true;
        }
        switch (c) {
        case 't': case 'T': *code = '\t'; return true;
        case 'n': case 'N': *code = '\n'; return true;
        case 'r': case 'R': *code = '\r'; return true;
        case 'x': case 'X': HexEscape(2, 'X', code); return true;
        case 'j': HexEscape(4, 'J', code); return true;
        case 'J':
            if (HexEscape(4, 'J', code) && *code > 0xFF) *code = PairCode(*code >> 8, *code & 0xFF);
            return true;
        default:
            *code = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            return true;
        }
    }

    // Up to maxDigits hexadecimal digits; with none, the capital letter of the escape
    // and false.
    bool HexEscape(int maxDigits, uint32_t letter, uint32_t* code)
    {
        uint32_t value = 0;
        int digits = 0;
        while (digits < maxDigits && HexValue(*p_) >= 0) {
            value = value * 16 + static_cast<uint32_t>(HexValue(*p_));
            ++p_;
            ++digits;
        }
        *code = digits == 0 ? letter : value;
        return digits > 0;
    }

    // After "[": members up to the next "]" that is not escaped, or to the end.
    int ParseClass()
    {
        bool negated = false;
        if (*p_ == '^') {
            negated = true;
            ++p_;
        }
        const int first = static_cast<int>(work_.ranges.size());
        if (*p_ == ']') {
            ++p_;
            return Add({Syntax::Class, negated, 0, first, 0, -1});
        }
        bool single = false;   // the last member is one character that may open a range
        for (;;) {
            const unsigned char c = *p_;
            if (c == 0) break;
            if (c == ']') {
                ++p_;
                break;
            }
            if (c == '-' && single) {
                ++p_;
                single = false;
                uint32_t high;
                if (*p_ == ']' || !ReadMember(&high)) continue;   // dropped
                Range& range = work_.ranges.back();
                if (high < range.low) range.low = high;
                else range.high = high;
                continue;
            }
            uint32_t code;
            if (!ReadMember(&code)) break;
            work_.ranges.push_back({code, code});
            single = true;
        }
        const int count = static_cast<int>(work_.ranges.size()) - first;
        return Add({Syntax::Class, negated, 0, first, count, -1});
    }

    // A class member: a character or an escape; false at the end of the pattern.
    bool ReadMember(uint32_t* code)
    {
        if (*p_ == 0) return false;
        if (*p_ == '\\') {
            ++p_;
            return ParseEscape(code);
        }
        const Character ch = ReadCharacter(p_);
        p_ += ch.length;
        *code = ch.code;
        return true;
    }

    const unsigned char* p_;
    WorkArea& work_;
    bool anchored_ = false;
    bool stopped_ = false;   // the rest of the pattern is ignored
    bool tooDeep_ = false;
    int groupDepth_ = 0;
};

// ---- compiler ----------------------------------------------------------------------

class Compiler {
public:
    explicit Compiler(WorkArea& work) : work_(work) {}

    // Node that matches the syntax node and then goes on at next.
    int Compile(int index, int next, int depth)
    {
        const SyntaxNode s = work_.syntax[index];
        switch (s.kind) {
        case Syntax::Literal: return Add(Op::Char, depth, next, -1, s.code);
        case Syntax::Any: return Add(Op::Any, depth, next);
        case Syntax::Class: {
            const int n = Add(Op::Class, depth, next);
            work_.nodes[n].negated = s.negated;
            work_.nodes[n].first = s.first;
            work_.nodes[n].count = s.count;
            return n;
        }
        case Syntax::End: return Add(Op::End, depth, next);
        case Syntax::Sequence:
            for (int i = s.count - 1; i >= 0; --i) next = Compile(work_.lists[s.first + i], next, depth);
            return next;
        case Syntax::Alternatives: {
            int choice = Compile(work_.lists[s.first + s.count - 1], next, depth);
            for (int i = s.count - 2; i >= 0; --i) {
                const int left = Compile(work_.lists[s.first + i], next, depth);
                choice = Add(Op::Split, depth, left, choice);
            }
            return choice;
        }
        case Syntax::Star:
        case Syntax::Plus: {
            const bool counted = work_.syntax[s.child].nullable;
            const int inner = counted ? depth + 1 : depth;
            const int repeat = Add(Op::Repeat, inner, next);
            work_.nodes[repeat].counted = counted;
            const int body = Compile(s.child, repeat, inner);
            work_.nodes[repeat].other = body;
            // A "+" enters its first repetition without the choice to skip it.
            return s.kind == Syntax::Plus ? body : Add(Op::Split, depth, body, next);
        }
        case Syntax::Optional: {
            const int body = Compile(s.child, next, depth);
            return Add(Op::Split, depth, body, next);
        }
        }
        return next;
    }

    int Add(Op op, int depth, int next, int other = -1, uint32_t code = 0)
    {
        work_.nodes.push_back({op, false, false, static_cast<uint16_t>(depth), code, next, other, 0, 0, 0});
        return static_cast<int>(work_.nodes.size()) - 1;
    }

private:
    WorkArea& work_;
};

bool IsConsuming(const Node& n) { return n.op == Op::Char || n.op == Op::Any || n.op == Op::Class; }

// Gives every node its visit marks: one for a node that consumes a character (what
// follows does not depend on the loops), one per loop state for the others.
size_t AssignSlots(std::vector<Node>& nodes)
{
    size_t slots = 0;
    for (Node& n : nodes) {
        n.slot = static_cast<int>(slots);
        slots += IsConsuming(n) ? 1 : n.depth + 1u;
    }
    return slots;
}

bool ClassHas(const Node& n, const std::vector<Range>& ranges, uint32_t code)
{
    bool found = false;
    for (int i = 0; i < n.count && !found; ++i) {
        const Range& r = ranges[n.first + i];
        found = code >= r.low && code <= r.high;
    }
    return found != n.negated;
}

bool Consumes(const Node& n, const std::vector<Range>& ranges, uint32_t code)
{
    switch (n.op) {
    case Op::Char: return n.code == code;
    case Op::Any: return true;
    case Op::Class: return ClassHas(n, ranges, code);
    default: return false;
    }
}

// Marks the first bytes of the characters whose codes lie in [low, high].
void MarkFirstBytes(uint32_t low, uint32_t high, bool table[256])
{
    for (uint32_t b = std::max<uint32_t>(low, 1); b <= std::min<uint32_t>(high, 0xFF); ++b) table[b] = true;
    if (high >= kIrregularPair) {
        for (int b = 0x81; b <= 0xFC; ++b)
            if (IsLeadByte(static_cast<unsigned char>(b))) table[b] = true;
        high = kIrregularPair - 1;
    }
    // A pair's JIS row (high byte 0x21 .. 0x98) comes from its lead byte.
    const uint32_t firstRow = std::max<uint32_t>(low >> 8, 0x21);
    const uint32_t lastRow = std::min<uint32_t>(high >> 8, 0x98);
    for (uint32_t row = firstRow; row <= lastRow; ++row) {
        const uint32_t lead = ((row - 0x21) >> 1) + 0x81;
        table[lead >= 0xA0 ? lead + 0x40 : lead] = true;
    }
}

// Bytes that can begin a match, and the nodes that take the first character, when
// every match consumes at least one character; false when the pattern can succeed
// without consuming anything.
bool FirstCharacters(WorkArea& work, int start, bool table[256])
{
    std::vector<int>& todo = work.scratch;
    std::vector<uint8_t>& seen = work.seen;
    todo.assign(1, start);
    seen.assign(work.nodes.size(), 0);
    work.firstNodes.clear();
    std::fill(table, table + 256, false);
    while (!todo.empty()) {
        const int index = todo.back();
        todo.pop_back();
        if (seen[index]) continue;
        seen[index] = 1;
        const Node& n = work.nodes[index];
        switch (n.op) {
        case Op::Match: return false;
        case Op::End: todo.push_back(n.next); break;
        case Op::Split:
        case Op::Repeat:
            todo.push_back(n.next);
            todo.push_back(n.other);
            break;
        case Op::Char:
            work.firstNodes.push_back(index);
            MarkFirstBytes(n.code, n.code, table);
            break;
        case Op::Class:
            work.firstNodes.push_back(index);
            if (!n.negated) {
                for (int i = 0; i < n.count; ++i)
                    MarkFirstBytes(work.ranges[n.first + i].low, work.ranges[n.first + i].high, table);
                break;
            }
            MarkFirstBytes(1, 0xFFFFFFFF, table);
            break;
        case Op::Any:
            work.firstNodes.push_back(index);
            MarkFirstBytes(1, 0xFFFFFFFF, table);
            break;
        }
    }
    return true;
}

int CountCharacters(const unsigned char* from, const unsigned char* to)
{
    int count = 0;
    while (from < to) {
        from += ReadCharacter(from).length;
        ++count;
    }
    return count;
}

// ---- required sets -----------------------------------------------------------------

// The bytes of a character in a text: its code read back.
struct Form {
    unsigned char bytes[2];
    int length;
};

// A set of codes of which every match of a node consumes one; false when there is
// none small enough (a repetition that may be skipped, a dot, a negated or wide
// class, an alternative without such a set).
constexpr size_t kMaxRequiredCodes = 16;

bool RequiredCodes(const WorkArea& work, int index, std::vector<uint32_t>& codes)
{
    const SyntaxNode& s = work.syntax[index];
    switch (s.kind) {
    case Syntax::Literal:
        codes.assign(1, s.code);
        return true;
    case Syntax::Class: {
        if (s.negated || s.count == 0) return false;
        codes.clear();
        for (int i = 0; i < s.count; ++i) {
            const Range& r = work.ranges[s.first + i];
            if (r.high - r.low >= kMaxRequiredCodes || codes.size() + (r.high - r.low) >= kMaxRequiredCodes)
                return false;
            for (uint32_t c = r.low; c <= r.high; ++c) codes.push_back(c);
        }
        return true;
    }
    case Syntax::Plus: return RequiredCodes(work, s.child, codes);
    case Syntax::Sequence: {
        // The smallest set of the elements.
        bool found = false;
        std::vector<uint32_t> item;
        for (int i = 0; i < s.count; ++i) {
            if (!RequiredCodes(work, work.lists[s.first + i], item)) continue;
            if (!found || item.size() < codes.size()) codes = item;
            found = true;
        }
        return found;
    }
    case Syntax::Alternatives: {
        codes.clear();
        std::vector<uint32_t> item;
        for (int i = 0; i < s.count; ++i) {
            if (!RequiredCodes(work, work.lists[s.first + i], item)) return false;
            codes.insert(codes.end(), item.begin(), item.end());
            if (codes.size() > kMaxRequiredCodes) return false;
        }
        return true;
    }
    default: return false;
    }
}

// The bytes that stand for the code in a text; false for a code that no bytes give.
bool FormOf(uint32_t code, Form* form)
{
    if (code == 0) return false;
    if (code < 0x100) {
        *form = {{static_cast<unsigned char>(code), 0}, 1};
        return true;
    }
    unsigned lead, trail;
    if (code >= kIrregularPair) {
        lead = (code >> 8) & 0xFF;
        trail = code & 0xFF;
    } else {
        const unsigned high = code >> 8, low = code & 0xFF;
        if (high < 0x21 || low < 0x21 || low > 0x7E) return false;
        lead = ((high - 0x21) >> 1) + 0x81;
        if (lead > 0x9F) lead += 0x40;
        if ((high - 0x21) % 2 == 0) trail = low + (low >= 0x60 ? 0x20 : 0x1F);
        else trail = low + 0x7E;
    }
    if (lead > 0xFF || trail > 0xFF || trail == 0 || PairCode(lead, trail) != code) return false;
    *form = {{static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)}, 2};
    return true;
}

bool FormsOf(const std::vector<uint32_t>& codes, std::vector<Form>& forms)
{
    forms.clear();
    for (uint32_t code : codes) {
        Form f;
        if (!FormOf(code, &f)) return false;
        forms.push_back(f);
    }
    return true;
}

constexpr size_t kNowhere = static_cast<size_t>(-1);

struct RequiredSet;

// The first character of the set that begins at or after `from` (a character
// boundary) and before `length`; kNowhere when there is none. The text's NUL is at
// text[length]; a NUL before it is taken as any other byte.
using CharacterScan = size_t (*)(const unsigned char* text, size_t from, size_t length, const RequiredSet& set);

#if defined(__SSE2__)
template <size_t Singles, size_t Pairs>
size_t ScanBlocks(const unsigned char* text, size_t from, size_t length, const RequiredSet& set);
size_t ScanBlocksOfAnySet(const unsigned char* text, size_t from, size_t length, const RequiredSet& set);
#else
size_t ScanBytes(const unsigned char* text, size_t from, size_t length, const RequiredSet& set);
#endif

// A required set: the bytes of its members and, for the scan 16 bytes at a time, the
// same bytes repeated across a block.
struct RequiredSet {
    std::vector<Form> forms;
    CharacterScan scan;
#if defined(__SSE2__)
    // One-byte forms, then the first and second bytes of two-byte forms.
    __m128i singles[kMaxRequiredCodes];
    __m128i firsts[kMaxRequiredCodes];
    __m128i seconds[kMaxRequiredCodes];
    size_t singleCount = 0;
    size_t pairCount = 0;
#endif

    explicit RequiredSet(const std::vector<Form>& members) : forms(members)
    {
#if defined(__SSE2__)
        for (const Form& f : forms) {
            const __m128i first = _mm_set1_epi8(static_cast<char>(f.bytes[0]));
            if (f.length == 2) {
                firsts[pairCount] = first;
                seconds[pairCount++] = _mm_set1_epi8(static_cast<char>(f.bytes[1]));
            } else {
                singles[singleCount++] = first;
            }
        }
        // The sets that search texts make: a kana, a digit or a voiced kana with its
        // full-width form, a letter or a hyphen with three more.
        if (singleCount == 1 && pairCount == 1) scan = ScanBlocks<1, 1>;
        else if (singleCount == 2 && pairCount == 2) scan = ScanBlocks<2, 2>;
        else scan = ScanBlocksOfAnySet;
#else
        scan = ScanBytes;
#endif
    }
};

bool SameForms(const std::vector<Form>& a, const std::vector<Form>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].length != b[k].length || a[k].bytes[0] != b[k].bytes[0] || a[k].bytes[1] != b[k].bytes[1])
            return false;
    return true;
}

// Whether a character of the text begins at `at`: a form found in the middle of other
// characters (a half-width kana byte that is the second byte of a kanji, say) is none.
bool StartsCharacter(const unsigned char* text, size_t at)
{
    const char* line = reinterpret_cast<const char*>(text);
    return miruka::StartsCharacter(line, line + at);
}

#if defined(__SSE2__)
// Bits of the 16 bytes at `at` where a form of the set starts; the byte after them must
// be readable. Zero counts take the set's own.
template <size_t Singles, size_t Pairs>
inline unsigned BlockHits(const unsigned char* at, const RequiredSet& set)
{
    const size_t singles = Singles != 0 ? Singles : set.singleCount;
    const size_t pairs = Pairs != 0 ? Pairs : set.pairCount;
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    __m128i hits = _mm_setzero_si128();
    for (size_t k = 0; k < singles; ++k) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(here, set.singles[k]));
    for (size_t k = 0; k < pairs; ++k)
        hits = _mm_or_si128(hits, _mm_and_si128(_mm_cmpeq_epi8(here, set.firsts[k]), _mm_cmpeq_epi8(after, set.seconds[k])));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

// The first of the hits of one block (bit 0 at `base`) that begins a character.
size_t FirstCharacterAmong(const unsigned char* text, size_t base, unsigned hits)
{
    for (; hits != 0; hits &= hits - 1) {
        const size_t position = base + static_cast<size_t>(__builtin_ctz(hits));
        if (StartsCharacter(text, position)) return position;
    }
    return kNowhere;
}

// 16 bytes at a time; the last block overlaps the one before it, and a text shorter
// than a block is looked at in a copy padded with NULs (no form holds a NUL).
template <size_t Singles, size_t Pairs>
size_t ScanBlocks(const unsigned char* text, size_t from, size_t length, const RequiredSet& set)
{
    size_t at = from;
    for (; at + 16 <= length; at += 16) {
        const unsigned hits = BlockHits<Singles, Pairs>(text + at, set);
        if (hits == 0) continue;
        const size_t found = FirstCharacterAmong(text, at, hits);
        if (found != kNowhere) return found;
    }
    if (at >= length) return kNowhere;
    size_t base = length - 16;
    unsigned hits;
    if (length >= 16) {
        hits = BlockHits<Singles, Pairs>(text + base, set);
    } else {
        unsigned char padded[32] = {};
        std::memcpy(padded, text, length);
        base = 0;
        hits = BlockHits<Singles, Pairs>(padded, set);
    }
    const unsigned skipped = static_cast<unsigned>(at - base);
    hits = hits >> skipped << skipped;
    return hits == 0 ? kNowhere : FirstCharacterAmong(text, base, hits);
}

size_t ScanBlocksOfAnySet(const unsigned char* text, size_t from, size_t length, const RequiredSet& set)
{
    return ScanBlocks<0, 0>(text, from, length, set);
}
#else
size_t ScanBytes(const unsigned char* text, size_t from, size_t length, const RequiredSet& set)
{
    for (size_t at = from; at < length; ++at) {
        for (const Form& f : set.forms) {
            if (text[at] != f.bytes[0] || (f.length == 2 && text[at + 1] != f.bytes[1])) continue;
            if (StartsCharacter(text, at)) return at;
        }
    }
    return kNowhere;
}
#endif

size_t FirstCharacterOf(const unsigned char* text, size_t from, size_t length, const RequiredSet& set)
{
    return set.scan(text, from, length, set);
}

// The same for the characters that begin a match, which must lie before the first NUL.
size_t FirstBeginningOf(const unsigned char* text, size_t from, size_t length, const RequiredSet& set)
{
    const size_t found = set.scan(text, from, length, set);
    if (found == kNowhere || std::memchr(text + from, 0, found - from) != nullptr) return kNowhere;
    return found;
}

WorkArea& Work()
{
    thread_local WorkArea work;
    return work;
}

RunArea& Run()
{
    thread_local RunArea run;
    return run;
}

}  // namespace

struct CompiledPattern::Program {
    bool valid = false;   // a pattern beyond a limit matches nothing
    bool anchored = false;
    bool filtered = false;   // every match consumes a character, one of firstBytes
    int start = 0;
    size_t slots = 0;
    bool firstBytes[256] = {};
    std::vector<Node> nodes;
    std::vector<Range> ranges;
    std::vector<int> firstNodes;
    // The characters that can begin a match, when they are few: a match can begin
    // only where one of them stands. Empty when any character may begin one.
    std::vector<RequiredSet> beginning;
    // At most a few further required sets, each as the bytes of its members.
    std::vector<RequiredSet> required;

    // A pattern without choices (no alternatives, no repetitions) is the chain of its
    // nodes up to the match: the answer at a start position is that chain read from
    // there, and the first start position where it reads through is the match.
    bool chained = false;
    std::vector<int> chain;
    int chainCharacters = 0;   // the characters that the chain consumes

    size_t FirstPossibleStart(const unsigned char* text, size_t length) const;
    int Run(const unsigned char* t, size_t length, size_t from, MatchResult* result) const;
    int RunChain(const unsigned char* t, size_t length, size_t from, MatchResult* result) const;
    bool ChainReadsAt(const unsigned char* t, size_t at, size_t* end) const;
};

namespace {

constexpr size_t kMaxRequiredSets = 3;

// The forms of the codes in ascending order, each once; false when a code has none
// or there are too many.
bool SortedFormsOf(std::vector<uint32_t>& codes, std::vector<Form>& forms)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return FormsOf(codes, forms) && forms.size() <= kMaxRequiredCodes;
}

// The characters that the first nodes take, when the pattern cannot match without
// consuming one and they are few literals and small classes.
void FindBeginning(const WorkArea& work, bool filtered, std::vector<RequiredSet>& beginning)
{
    if (!filtered || work.firstNodes.empty()) return;
    std::vector<uint32_t> codes;
    for (int index : work.firstNodes) {
        const Node& n = work.nodes[index];
        if (n.op == Op::Char) {
            codes.push_back(n.code);
            continue;
        }
        if (n.op != Op::Class || n.negated) return;
        for (int i = 0; i < n.count; ++i) {
            const Range& r = work.ranges[n.first + i];
            if (r.high - r.low >= kMaxRequiredCodes) return;
            for (uint32_t c = r.low; c <= r.high; ++c) codes.push_back(c);
            if (codes.size() > kMaxRequiredCodes) return;
        }
    }
    std::vector<Form> forms;
    if (SortedFormsOf(codes, forms)) beginning.emplace_back(forms);
}

// The required sets of the top-level sequence (or of the alternatives as a whole),
// leaving out one that only repeats the beginning characters.
void FindRequiredSets(const WorkArea& work, int root, const std::vector<RequiredSet>& beginning,
                      std::vector<RequiredSet>& required)
{
    std::vector<uint32_t> codes;
    std::vector<Form> forms;
    const auto add = [&]() {
        if (!SortedFormsOf(codes, forms)) return;
        if (!beginning.empty() && SameForms(forms, beginning.front().forms)) return;
        required.emplace_back(forms);
    };
    const SyntaxNode& top = work.syntax[root];
    if (top.kind == Syntax::Alternatives && top.count == 1) {
        const SyntaxNode& sequence = work.syntax[work.lists[top.first]];
        for (int i = 0; i < sequence.count && required.size() < kMaxRequiredSets; ++i)
            if (RequiredCodes(work, work.lists[sequence.first + i], codes)) add();
    } else if (RequiredCodes(work, root, codes)) {
        add();
    }
}

}  // namespace

CompiledPattern::CompiledPattern(const char* pattern) : program_(std::make_unique<Program>())
{
    Program& program = *program_;
    if (std::strlen(pattern) > kMaxPatternBytes) return;
    WorkArea& work = Work();
    work.syntax.clear();
    work.lists.clear();
    work.scratch.clear();
    work.ranges.clear();
    work.nodes.clear();

    Parser parser(reinterpret_cast<const unsigned char*>(pattern), work);
    const int root = parser.ParseAll();
    if (parser.tooDeep()) return;
    Compiler compiler(work);
    const int matchNode = compiler.Add(Op::Match, 0, -1);
    program.start = compiler.Compile(root, matchNode, 0);
    program.slots = AssignSlots(work.nodes);
    if (program.slots > kMaxVisitMarks) return;
    program.filtered = FirstCharacters(work, program.start, program.firstBytes);
    program.anchored = parser.anchored();
    FindBeginning(work, program.filtered, program.beginning);
    FindRequiredSets(work, root, program.beginning, program.required);
    program.nodes = work.nodes;
    program.ranges = work.ranges;
    program.firstNodes = work.firstNodes;
    program.chained = true;
    for (int index = program.start; program.nodes[index].op != Op::Match; index = program.nodes[index].next) {
        const Op op = program.nodes[index].op;
        if (op == Op::Split || op == Op::Repeat) {
            program.chained = false;
            break;
        }
        program.chain.push_back(index);
        if (op != Op::End) ++program.chainCharacters;
    }
    program.valid = true;
}

CompiledPattern::~CompiledPattern() = default;
CompiledPattern::CompiledPattern(CompiledPattern&&) noexcept = default;
CompiledPattern& CompiledPattern::operator=(CompiledPattern&&) noexcept = default;

int CompiledPattern::Match(const char* text, MatchResult* result) const
{
    return Match(text, std::strlen(text), result);
}

int CompiledPattern::Match(const char* text, size_t length, MatchResult* result) const
{
    const Program& program = *program_;
    if (!program.valid) return 0;
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    const size_t from = program.FirstPossibleStart(t, length);
    if (from == kNowhere) return 0;
    if (program.chained) return program.RunChain(t, length, from, result);
    return program.Run(t, length, from, result);
}

bool CompiledPattern::Program::ChainReadsAt(const unsigned char* t, size_t at, size_t* end) const
{
    for (int index : chain) {
        const Node& n = nodes[index];
        if (n.op == Op::End) {
            if (t[at] != 0) return false;
            continue;
        }
        if (t[at] == 0) return false;
        const Character ch = ReadCharacter(t + at);
        if (!Consumes(n, ranges, ch.code)) return false;
        at += static_cast<size_t>(ch.length);
    }
    *end = at;
    return true;
}

// The start positions from `from` on, one character at a time (or from one beginning
// character to the next), including the end of the text; with a leading "^" only the
// first.
int CompiledPattern::Program::RunChain(const unsigned char* t, size_t length, size_t from, MatchResult* result) const
{
    const bool skipping = !beginning.empty() && !anchored;
    for (size_t at = from;;) {
        if (skipping) {
            at = FirstBeginningOf(t, at, length, beginning.front());
            if (at == kNowhere) return 0;
        }
        size_t end = 0;
        if (ChainReadsAt(t, at, &end)) {
            if (result != nullptr) {
                result->byteColumn = static_cast<int>(at);
                result->charColumn = CountCharacters(t, t + at);
                result->byteLength = static_cast<int>(end - at);
                result->charLength = chainCharacters;
            }
            return 1;
        }
        if (anchored || t[at] == 0) return 0;
        at += static_cast<size_t>(ReadCharacter(t + at).length);
    }
}

// No match begins before the first beginning character, and every match holds a
// character of each required set at or after its start; kNowhere when the text
// cannot match.
size_t CompiledPattern::Program::FirstPossibleStart(const unsigned char* text, size_t length) const
{
    size_t from = 0;
    if (!beginning.empty()) {
        from = FirstBeginningOf(text, 0, length, beginning.front());
        if (from == kNowhere || (anchored && from != 0)) return kNowhere;
    }
    for (const RequiredSet& set : required)
        if (FirstCharacterOf(text, from, length, set) == kNowhere) return kNowhere;
    return from;
}

// The matching proper from `from`, a character boundary before which no match begins.
int CompiledPattern::Program::Run(const unsigned char* t, size_t textLength, size_t from, MatchResult* result) const
{
    RunArea& run = miruka::Run();
    if (run.marks.size() < slots) run.marks.resize(slots, 0);

    // Whether the character at `at` can begin a match; its length in *length.
    const auto canBegin = [this](const unsigned char* at, int* length) {
        const bool pair = IsLeadByte(at[0]) && at[1] != 0;
        *length = pair ? 2 : 1;
        if (!firstBytes[at[0]]) return false;
        if (!pair) return true;
        const uint32_t code = PairCode(at[0], at[1]);
        for (int index : firstNodes)
            if (Consumes(nodes[index], ranges, code)) return true;
        return false;
    };

    std::vector<Thread>& pending = run.pending;
    std::vector<Thread>& consumers = run.consumers;
    std::vector<Visit>& stack = run.stack;
    pending.clear();

    bool matched = false;
    int matchStart = 0;
    int matchEnd = 0;
    for (int p = static_cast<int>(from);;) {
        if (!matched && (p == 0 || !anchored)) {
            if (pending.empty() && !beginning.empty() && !anchored) {
                // No attempt is under way: go straight to a character that can begin one.
                const size_t next = FirstBeginningOf(t, static_cast<size_t>(p), textLength, beginning.front());
                if (next == kNowhere) break;
                p = static_cast<int>(next);
            } else if (pending.empty() && filtered) {
                int length = 0;
                if (anchored && !canBegin(t + p, &length)) break;
                while (t[p] != 0 && !canBegin(t + p, &length)) p += length;
                if (t[p] == 0) break;
            }
            // A new attempt starts inside no repetition that has consumed anything.
            pending.push_back({start, p, 0});
        }
        if (pending.empty()) break;

        if (++run.generation == 0) {
            std::fill(run.marks.begin(), run.marks.end(), 0);
            run.generation = 1;
        }
        const uint32_t generation = run.generation;
        consumers.clear();
        bool cut = false;   // a thread matched here; the threads after it rank lower
        for (size_t i = 0; i < pending.size() && !cut; ++i) {
            const Thread thread = pending[i];
            stack.clear();
            stack.push_back({thread.node, thread.consumed});
            while (!stack.empty()) {
                const Visit v = stack.back();
                stack.pop_back();
                const Node& n = nodes[v.node];
                uint32_t& mark = run.marks[n.slot + (IsConsuming(n) ? 0 : v.consumed)];
                if (mark == generation) continue;
                mark = generation;
                switch (n.op) {
                case Op::Char:
                case Op::Any:
                case Op::Class:
                    consumers.push_back({v.node, thread.start, n.depth});
                    break;
                case Op::Match:
                    matched = true;
                    matchStart = thread.start;
                    matchEnd = p;
                    cut = true;
                    stack.clear();
                    break;
                case Op::End:
                    if (t[p] == 0) stack.push_back({n.next, v.consumed});
                    break;
                case Op::Split:
                    stack.push_back({n.other, std::min<int>(v.consumed, nodes[n.other].depth)});
                    stack.push_back({n.next, std::min<int>(v.consumed, nodes[n.next].depth)});
                    break;
                case Op::Repeat:
                    if (!n.counted) {
                        stack.push_back({n.next, std::min<int>(v.consumed, nodes[n.next].depth)});
                        stack.push_back({n.other, v.consumed});
                    } else if (v.consumed < n.depth) {
                        // This repetition began here and consumed nothing: leave the loop.
                        stack.push_back({n.next, v.consumed});
                    } else {
                        stack.push_back({n.next, n.depth - 1});
                        stack.push_back({n.other, n.depth - 1});
                    }
                    break;
                }
            }
        }
        if (t[p] == 0 || consumers.empty()) {
            if (t[p] == 0 || matched || anchored) break;
            p += ReadCharacter(t + p).length;
            pending.clear();
            continue;
        }
        const Character ch = ReadCharacter(t + p);
        pending.clear();
        // After a character, every loop around the node that took it is past the
        // beginning of its repetition.
        for (const Thread& c : consumers)
            if (Consumes(nodes[c.node], ranges, ch.code))
                pending.push_back({nodes[c.node].next, c.start, c.consumed});
        p += ch.length;
    }
    if (!matched) return 0;
    if (result != nullptr) {
        result->byteColumn = matchStart;
        result->charColumn = CountCharacters(t, t + matchStart);
        result->byteLength = matchEnd - matchStart;
        result->charLength = CountCharacters(t + matchStart, t + matchEnd);
    }
    return 1;
}

int MatchPattern(const char* text, const char* pattern, MatchResult* result)
{
    return CompiledPattern(pattern).Match(text, result);
}

}  // namespace miruka
