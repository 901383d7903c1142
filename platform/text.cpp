#include "platform/text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <iconv.h>

#include <cerrno>

namespace miruka::platform {

namespace {

bool Iconv(const char* to, const char* from, std::string_view in, std::string& out)
{
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buffer[1024];
    bool ok = true;
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, dst - buffer);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

char16_t FoldInputForm(char16_t c)
{
    switch (c) {
    case 0x301C: return 0xFF5E;
    case 0x2212: return 0xFF0D;
    case 0x2016: return 0x2225;
    case 0x00A2: return 0xFFE0;
    case 0x00A3: return 0xFFE1;
    case 0x00AC: return 0xFFE2;
    case 0x00A5: return u'\\';
    default: return c;
    }
}

}  // namespace

QString ToScreen(std::string_view cp932)
{
    // A lead byte cut off at the end would be swallowed by the decoder: show it as U+FFFD.
    size_t whole = 0;
    while (whole < cp932.size()) {
        unsigned char c = static_cast<unsigned char>(cp932[whole]);
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && whole + 1 == cp932.size())
            break;
        whole += lead ? 2 : 1;
    }
    QStringDecoder decoder("CP932", QStringDecoder::Flag::Stateless);
    QString text = decoder.isValid()
                       ? QString(decoder.decode(QByteArrayView(cp932.data(), static_cast<qsizetype>(whole))))
                       : QString::fromLatin1(cp932.data(), static_cast<qsizetype>(whole));
    if (whole < cp932.size())
        text += QChar(QChar::ReplacementCharacter);
    return text;
}

bool FromScreen(const QString& text, std::string& out, QString* bad)
{
    out.clear();
    QStringEncoder encoder("CP932", QStringEncoder::Flag::Stateless);
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one;
        QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            one = text.mid(i, 2);
            ++i;
        } else {
            one = QChar(FoldInputForm(c.unicode()));
        }
        QByteArray bytes = encoder.encode(one);
        // The encoder writes FC FC (or '?') for what it cannot map; a real "?" maps to itself.
        bool unmapped = encoder.hasError() || bytes.isEmpty() || bytes == QByteArray("\xFC\xFC", 2) ||
                        (bytes == "?" && one != QStringLiteral("?"));
        if (unmapped) {
            out.clear();
            if (bad)
                *bad = one;
            return false;
        }
        out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return true;
}

bool Cp932ToUtf8(std::string_view cp932, std::string& out) { return Iconv("UTF-8", "CP932", cp932, out); }
bool Utf8ToCp932(std::string_view utf8, std::string& out) { return Iconv("CP932", "UTF-8", utf8, out); }

std::string UnmappableMessage(const QString& bad)
{
    std::string code = "U+" + QString::number(bad.isEmpty() ? 0 : bad.at(0).unicode(), 16).toUpper().toStdString();
    return "この文字は使えません (" + code + ")";
}

}  // namespace miruka::platform
