#include "store/cp932_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/text_utils.h"

namespace miruka {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One iconv descriptor per direction and thread, opened once: opening one costs more
// than converting a title line.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (Usable()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Appends what converts of `in` to `out`, up to the first sequence that does not;
    // returns how many bytes of `in` were converted.
    size_t Run(std::string_view in, std::string& out)
    {
        if (!Usable()) return 0;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buffer[4096];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            const size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) break;
        }
        return in.size() - left;
    }

private:
    iconv_t cd_;
};

Converter& FromCp932ToUtf8()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}
Converter& FromCp932ToUtf16()
{
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}
Converter& FromUtf8ToCp932()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// How many bytes at the start of `rest` make the one character that did not decode.
size_t UndecodableLength(std::string_view rest)
{
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    return IsLeadByte(c) && rest.size() > 1 && IsTrailByte(static_cast<unsigned char>(rest[1])) ? 2 : 1;
}

// cp932 to the converter's encoding, `replacement` in that encoding for each
// character that does not decode.
std::string Shown(Converter& converter, std::string_view cp932, std::string_view replacement)
{
    std::string out;
    out.reserve(cp932.size() * 2);
    while (!cp932.empty()) {
        const size_t done = converter.Run(cp932, out);
        if (done == cp932.size()) break;
        if (!converter.Usable()) {
            for (size_t i = 0; i < cp932.size(); ++i) out.append(replacement);
            break;
        }
        out.append(replacement);
        cp932.remove_prefix(done + UndecodableLength(cp932.substr(done)));
    }
    return out;
}

// The UTF-8 of single cp932 characters, asked of the converter the first time each is
// met and kept, for texts shown in bulk (a dump of a whole log). cp932 is stateless: a
// text decodes as its characters do one by one. An entry holds the UTF-8 bytes in its
// low three bytes and their count above them; kUndecodable marks a character that does
// not decode, 0 one not asked yet.
class Utf8Characters {
public:
    // Writes the UTF-8 of the character at the start of `rest` at `out` and returns its
    // byte count in cp932, or 0 (nothing written) when it does not decode. Up to four
    // bytes at `out` may be written over.
    size_t Put(std::string_view rest, char*& out)
    {
        const unsigned char c = static_cast<unsigned char>(rest[0]);
        if (!IsLeadByte(c) || rest.size() == 1) {
            uint32_t& entry = singles_[c];
            if (entry == 0) entry = Ask(rest.substr(0, 1), 1);
            return Write(entry, 1, out);
        }
        uint32_t& entry = pairs_[(c - 0x80) * 256 + static_cast<unsigned char>(rest[1])];
        if (entry == 0) entry = Ask(rest.substr(0, 2), 2);
        return Write(entry, 2, out);
    }

private:
    static constexpr uint32_t kUndecodable = 0xFF000000u;

    static uint32_t Ask(std::string_view character, size_t bytes)
    {
        std::string utf8;
        if (FromCp932ToUtf8().Run(character, utf8) != bytes || utf8.empty() || utf8.size() > 3) return kUndecodable;
        uint32_t entry = static_cast<uint32_t>(utf8.size()) << 24;
        for (size_t k = 0; k < utf8.size(); ++k) entry |= static_cast<uint32_t>(static_cast<unsigned char>(utf8[k])) << (8 * k);
        return entry;
    }
    static size_t Write(uint32_t entry, size_t bytes, char*& out)
    {
        if (entry == kUndecodable) return 0;
        out[0] = static_cast<char>(entry & 0xFF);
        out[1] = static_cast<char>((entry >> 8) & 0xFF);
        out[2] = static_cast<char>((entry >> 16) & 0xFF);
        out += entry >> 24;
        return bytes;
    }

    uint32_t singles_[256] = {};
    uint32_t pairs_[0x80 * 256] = {};   // by first byte from 0x80 on and second byte
};

// The length of the run of ASCII at the start of the text, which passes as it is: it
// is copied to `out` on the way, 16 bytes at a time where the text has them (the bytes
// copied beyond the run are written over next).
size_t CopyAscii(std::string_view text, char* out)
{
    size_t n = 0;
#if defined(__SSE2__)
    for (; n + 16 <= text.size(); n += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + n));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), block);
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block));
        if (high != 0) return n + static_cast<size_t>(__builtin_ctz(high));
    }
#endif
    for (; n < text.size() && static_cast<unsigned char>(text[n]) < 0x80; ++n) out[n] = text[n];
    return n;
}

std::string ShownUtf8Fast(std::string_view cp932)
{
    // Kept per thread, and only by the threads that show text in bulk.
    thread_local std::unique_ptr<Utf8Characters> characters;
    if (!characters) characters = std::make_unique<Utf8Characters>();
    // No cp932 byte becomes more than three bytes of UTF-8 (U+FFFD included); a
    // character's bytes are written four at a time.
    std::string shown(cp932.size() * 3 + 4, '\0');
    char* out = shown.data();
    while (!cp932.empty()) {
        const size_t ascii = CopyAscii(cp932, out);
        out += ascii;
        cp932.remove_prefix(ascii);
        // Then the characters up to the next ASCII one.
        while (!cp932.empty() && static_cast<unsigned char>(cp932[0]) >= 0x80) {
            size_t done = characters->Put(cp932, out);
            if (done == 0) {
                std::memcpy(out, "\xEF\xBF\xBD", 3);
                out += 3;
                done = UndecodableLength(cp932);
            }
            cp932.remove_prefix(done);
        }
    }
    shown.resize(static_cast<size_t>(out - shown.data()));
    return shown;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// The next code point of well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF); false at a malformed sequence.
bool NextUtf8(std::string_view s, size_t& i, char32_t& c)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        c = b;
        ++i;
        return true;
    }
    const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (length == 0 || b > 0xF4 || i + length > s.size()) return false;
    c = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return false;
        c = (c << 6) | (t & 0x3F);
    }
    static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
    return true;
}

// The next code point of UTF-16; false at a surrogate without its pair.
bool NextUtf16(std::u16string_view s, size_t& i, char32_t& c)
{
    const char16_t u = s[i];
    if (u < 0xD800 || u > 0xDFFF) {
        c = u;
        ++i;
        return true;
    }
    if (u >= 0xDC00 || i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) {
        c = u;
        return false;
    }
    c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
    i += 2;
    return true;
}

// Folded code points to cp932; the first one without a cp932 form goes to *bad.
bool CodePointsToCp932(const std::vector<char32_t>& text, std::string& out, char32_t* bad)
{
    std::string utf8;
    std::vector<size_t> starts;   // where each code point begins in utf8
    for (char32_t c : text) {
        starts.push_back(utf8.size());
        AppendUtf8(utf8, FoldInputForm(c));
    }
    out.clear();
    size_t done = FromUtf8ToCp932().Run(utf8, out);
    // iconv also takes a few characters one way only (U+2014 to the horizontal bar,
    // U+203E to the tilde): a character has a cp932 form when it comes back as itself.
    std::string back;
    if (done == utf8.size() && !(Cp932ToUtf8(out, back) && back == utf8)) {
        done = 0;
        while (done < back.size() && done < utf8.size() && back[done] == utf8[done]) ++done;
    }
    if (done == utf8.size()) return true;
    out.clear();
    if (bad) {
        size_t k = 0;
        while (k + 1 < starts.size() && starts[k + 1] <= done) ++k;
        *bad = text.empty() ? kReplacement : FoldInputForm(text[k]);
    }
    return false;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        if (!NextUtf8(utf8, i, c)) {
            c = kReplacement;
            ++i;
        }
        AppendUtf16(out, c);
    }
    return out;
}

}  // namespace

bool Cp932ToUtf8(std::string_view cp932, std::string& out)
{
    out.clear();
    if (FromCp932ToUtf8().Run(cp932, out) == cp932.size()) return true;
    out.clear();
    return false;
}

bool Utf8ToCp932(std::string_view utf8, std::string& out)
{
    out.clear();
    if (FromUtf8ToCp932().Run(utf8, out) == utf8.size()) return true;
    out.clear();
    return false;
}

std::string ShownUtf8(std::string_view cp932)
{
    if (!FromCp932ToUtf8().Usable()) return Shown(FromCp932ToUtf8(), cp932, "\xEF\xBF\xBD");
    return ShownUtf8Fast(cp932);
}

std::u16string ShownUtf16(std::string_view cp932)
{
    const std::string bytes = Shown(FromCp932ToUtf16(), cp932, std::string_view("\xFD\xFF", 2));
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t k = 0; k < out.size(); ++k)
        out[k] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                       (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    return out;
}

char32_t FoldInputForm(char32_t c)
{
    switch (c) {
    case 0x301C: return 0xFF5E;
    case 0x2212: return 0xFF0D;
    case 0x2016: return 0x2225;
    case 0x00A2: return 0xFFE0;
    case 0x00A3: return 0xFFE1;
    case 0x00AC: return 0xFFE2;
    case 0x00A5: return U'\\';
    default: return c;
    }
}

bool TypedToCp932(std::string_view utf8, std::string& out, char32_t* bad)
{
    std::vector<char32_t> text;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        if (!NextUtf8(utf8, i, c)) {
            out.clear();
            if (bad) *bad = kReplacement;
            return false;
        }
        text.push_back(c);
    }
    return CodePointsToCp932(text, out, bad);
}

bool TypedToCp932(std::u16string_view utf16, std::string& out, char32_t* bad)
{
    std::vector<char32_t> text;
    for (size_t i = 0; i < utf16.size();) {
        char32_t c = 0;
        if (!NextUtf16(utf16, i, c)) {
            out.clear();
            if (bad) *bad = c;
            return false;
        }
        text.push_back(c);
    }
    return CodePointsToCp932(text, out, bad);
}

std::string UnmappableMessage(char32_t bad)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad));
    return std::string("この文字は使えません (") + code + ")";
}

bool IsUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        if (!NextUtf8(bytes, i, c)) return false;
    }
    return true;
}

std::u16string ShownFileName(std::string_view name)
{
    return IsUtf8(name) ? Utf8ToUtf16(name) : ShownUtf16(name);
}

std::string FileNameOf(std::u16string_view typed)
{
    std::string out;
    for (size_t i = 0; i < typed.size();) {
        char32_t c = 0;
        if (!NextUtf16(typed, i, c)) {
            c = kReplacement;
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string FileNameText(std::string_view name)
{
    if (!IsUtf8(name)) return std::string(name);
    std::string out;
    if (TypedToCp932(name, out)) return out;
    out.clear();
    for (size_t i = 0; i < name.size();) {
        const size_t start = i;
        char32_t c = 0;
        NextUtf8(name, i, c);
        std::string piece;
        out += TypedToCp932(name.substr(start, i - start), piece) ? piece : std::string("?");
    }
    return out;
}

}  // namespace miruka
