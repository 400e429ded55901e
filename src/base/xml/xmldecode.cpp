#include "base/xml/xmldecode.h"

#include <QTextCodec>

namespace crux {
namespace {

// A declaration is a line at most; "<?xml-stylesheet" and the like are instructions, not one.
constexpr int kMaxDeclarationLength = 1024;

// A document that starts without a byte-order mark still shows the width of its characters,
// since it must start with '<'.
const char* codecNameByWidth(const QByteArray& xml)
{
    if (xml.startsWith(QByteArray("<\0\0\0", 4)))
        return "UTF-32LE";
    if (xml.startsWith(QByteArray("\0\0\0<", 4)))
        return "UTF-32BE";
    if (xml.startsWith(QByteArray("<\0", 2)))
        return "UTF-16LE";
    if (xml.startsWith(QByteArray("\0<", 2)))
        return "UTF-16BE";
    return nullptr;
}

bool isXmlSpace(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

// Whatever the process's locale: a name of an encoding is ASCII.
bool isLetterByte(char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool isWordByte(char byte)
{
    return isLetterByte(byte) || (byte >= '0' && byte <= '9') || byte == '_';
}

bool isEncodingNameByte(char byte)
{
    return isWordByte(byte) || byte == '.' || byte == '-';
}

// The name in `="name"` or `='name'` at `at` of `declaration`, spaces allowed around the '=', or
// an empty one when there is none.
QByteArray quotedName(const QByteArray& declaration, int at)
{
    const auto skipSpaces = [&] {
        while (at < declaration.size() && isXmlSpace(declaration[at]))
            ++at;
    };
    skipSpaces();
    if (at == declaration.size() || declaration[at] != '=')
        return {};
    ++at;
    skipSpaces();
    if (at == declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const char quote = declaration[at];
    const int start = ++at;
    while (at < declaration.size() && isEncodingNameByte(declaration[at]))
        ++at;
    if (at == start || at == declaration.size() || declaration[at] != quote
        || !isLetterByte(declaration[start]))
        return {};
    return declaration.mid(start, at - start);
}

// A plain scan, since a file may be read while the process ends, when Qt's lazily built globals
// may be gone already.
QByteArray declaredEncoding(const QByteArray& xml)
{
    constexpr int kStart = 6; // "<?xml" and a space
    if (!xml.startsWith("<?xml") || xml.size() <= kStart || !isXmlSpace(xml[kStart - 1]))
        return {};
    QByteArray declaration = xml.left(kMaxDeclarationLength);
    if (const int end = declaration.indexOf('>'); end >= 0)
        declaration.truncate(end);
    for (int at = declaration.indexOf("encoding", kStart); at >= 0;
         at = declaration.indexOf("encoding", at + 1)) {
        if (isWordByte(declaration[at - 1]))
            continue;
        const QByteArray name = quotedName(declaration, at + int(qstrlen("encoding")));
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QTextCodec* declaredCodec(const QByteArray& xml)
{
    const QByteArray name = declaredEncoding(xml);
    return QTextCodec::codecForName(name.isEmpty() ? QByteArray("UTF-8") : name);
}

// The bytes of a code unit: those of UTF-16 and UTF-32 have two and four.
int codeUnitWidth(const QTextCodec& codec)
{
    switch (codec.mibEnum()) {
    case 1013: // UTF-16BE
    case 1014: // UTF-16LE
    case 1015: // UTF-16
        return 2;
    case 1017: // UTF-32
    case 1018: // UTF-32BE
    case 1019: // UTF-32LE
        return 4;
    default:
        return 1;
    }
}

QTextCodec* codecOf(const QByteArray& xml)
{
    if (QTextCodec* const marked = QTextCodec::codecForUtfText(xml, nullptr))
        return marked;
    if (const char* const name = codecNameByWidth(xml))
        return QTextCodec::codecForName(name);
    return declaredCodec(xml);
}

} // namespace

std::optional<QString> decodeXml(const QByteArray& xml)
{
    QTextCodec* const codec = codecOf(xml);
    if (!codec)
        return std::nullopt;
    // Readers of XML have always dropped the bytes of an incomplete last code unit.
    const qsizetype whole = xml.size() - xml.size() % codeUnitWidth(*codec);
    QTextCodec::ConverterState state;
    QString text = codec->toUnicode(xml.constData(), int(whole), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return std::nullopt;
    return text;
}

} // namespace crux
