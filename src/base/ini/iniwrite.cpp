// Writing an INI file as Qt's INI format writes it.

#include "base/ini/iniformat.h"

#include <QDataStream>
#include <QDateTime>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace crux::ini {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isPlainKeyCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
           || c == u'_' || c == u'-' || c == u'.';
}

// The code units of `text`, for loops that look at each.
struct Units {
    const char16_t* begin() const { return text.utf16(); }
    const char16_t* end() const { return text.utf16() + text.size(); }
    QStringView text;
};

// Most keys and texts need no escape, and go to the file as they are but for the separators of
// a key's groups.
void appendPlain(QStringView text, QByteArray& out, bool quoted, bool isKey)
{
    const int start = out.size();
    out.resize(start + text.size() + (quoted ? 2 : 0));
    char* next = out.data() + start;
    if (quoted)
        *next++ = '"';
    for (const char16_t c : Units{text})
        *next++ = isKey && c == u'/' ? '\\' : char(c);
    if (quoted)
        *next = '"';
}

// Every change counts the bytes of its line, so the commonest keys and texts are looked at eight
// code units at a time, without a branch for each.
using Block = std::uint16_t __attribute__((vector_size(16)));
using BlockMask = std::int16_t __attribute__((vector_size(16)));

constexpr Block splat(char16_t c)
{
    return Block{c, c, c, c, c, c, c, c};
}

// Calls `visit` with blocks of eight code units that together hold every unit of `text`: the last
// block ends with the text, and may hold units of the one before it again. A text shorter than
// a block is filled up with `filler`.
template <typename Visit>
void forEachBlock(QStringView text, char16_t filler, Visit visit)
{
    const char16_t* const units = text.utf16();
    const qsizetype size = text.size();
    Block block;
    if (size < 8) {
        block = splat(filler);
        for (qsizetype index = 0; index < size; ++index)
            block[index] = units[index];
        visit(block);
        return;
    }
    for (qsizetype start = 0; start < size; start += 8) {
        std::memcpy(&block, units + std::min(start, size - 8), sizeof block);
        visit(block);
    }
}

bool isAnySet(BlockMask mask)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The bytes of a key that needs no number escapes, or -1.
int plainKeySize(QStringView key)
{
    BlockMask escaped = {};
    forEachBlock(key, u'a', [&](Block units) {
        const BlockMask isLetter = ((units | splat(0x20)) - splat(u'a')) < splat(26);
        const BlockMask isDigit = (units - splat(u'0')) < splat(10);
        escaped |= ~(isLetter | isDigit | (units == splat(u'_')) | (units == splat(u'-'))
                     | (units == splat(u'.')) | (units == splat(u'/')));
    });
    return isAnySet(escaped) ? -1 : key.size();
}

// The bytes of a text that needs no escapes, with the quotes that keep a ';', ',' or '=' and
// space at either end; or -1.
int plainTextSize(QStringView text)
{
    BlockMask escaped = {};
    BlockMask quoted = {};
    forEachBlock(text, u'a', [&](Block units) {
        escaped |= (units < splat(u' ')) | (units >= splat(u'\x7f')) | (units == splat(u'"'))
                   | (units == splat(u'\\'));
        quoted |= (units == splat(u';')) | (units == splat(u',')) | (units == splat(u'='));
    });
    if (isAnySet(escaped))
        return -1;
    const bool needsQuotes = isAnySet(quoted) || text.startsWith(u' ') || text.endsWith(u' ');
    return text.size() + (needsQuotes ? 2 : 0);
}

// '/' becomes '\\', and every character but a letter, a digit, "_", "-" and "." a number.
void appendKey(QStringView key, QByteArray& out)
{
    if (plainKeySize(key) >= 0) {
        appendPlain(key, out, false, true);
        return;
    }
    for (const QChar unit : key) {
        const char16_t c = unit.unicode();
        if (c == u'/') {
            out += '\\';
        } else if (isPlainKeyCharacter(c)) {
            out += char(c);
        } else if (c <= 0xff) {
            out += '%';
            out += kHexDigits[c / 16];
            out += kHexDigits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(c >> shift) & 0xf];
        }
    }
}

void appendHexEscape(char16_t c, QByteArray& out)
{
    out += "\\x";
    out += QByteArray::number(c, 16);
}

// A character of UTF-8 alone, as Qt's encoder gives it without state: half of a pair gives
// nothing.
void appendUtf8(char16_t c, QByteArray& out)
{
    if (c >= 0xd800 && c <= 0xdfff)
        return;
    if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
    } else {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
    }
    out += char(0x80 | (c & 0x3f));
}

// C's escapes; a digit after a number escape is escaped too, for it would extend the number.
// Quotes keep a ';', ',' or '=' and space at either end.
void appendText(const QString& text, QByteArray& out, Encoding encoding)
{
    if (const int plainSize = plainTextSize(text); plainSize >= 0) {
        appendPlain(text, out, plainSize != text.size(), false);
        return;
    }
    const bool useUtf8 = encoding == Encoding::Utf8
                         && !text.startsWith(QLatin1String("@ByteArray("))
                         && !text.startsWith(QLatin1String("@Variant("));
    const int start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar unit : text) {
        const char16_t c = unit.unicode();
        needsQuotes |= c == u';' || c == u',' || c == u'=';
        const bool isHexDigit =
            (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (escapeNextIfDigit && isHexDigit) {
            appendHexEscape(c, out);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1f || (c >= 0x7f && !useUtf8)) {
                appendHexEscape(c, out);
                escapeNextIfDigit = true;
            } else if (c >= 0x80) {
                appendUtf8(c, out);
            } else {
                out += char(c);
            }
        }
    }
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.endsWith(' ')))) {
        out.insert(start, '"');
        out += '"';
    }
}

QString streamedText(const QVariant& value)
{
    const bool isTime = value.userType() == QMetaType::QDateTime;
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(isTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        stream << value;
    }
    return QLatin1String(isTime ? "@DateTime(" : "@Variant(")
           + QLatin1String(bytes.constData(), bytes.size()) + u')';
}

// A text that holds a null character is marked, and one that starts with "@" gets another.
QString textOfText(QString text)
{
    if (text.contains(QChar::Null))
        return QLatin1String("@String(") + text + u')';
    return text.startsWith(u'@') ? u'@' + text : text;
}

// The text of one value: a few types have a text form, and "@" marks every other.
QString textOf(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QLatin1String("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + u')';
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence:
        return textOfText(value.toString());
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default:
        return streamedText(value);
    }
}

// The items of a list apart by ", "; the empty list as "@Invalid()", which reads back as no value.
template <typename Items, typename TextOf>
void appendItems(const Items& items, TextOf textOfItem, QByteArray& out, Encoding encoding)
{
    if (items.isEmpty())
        out += "@Invalid()";
    for (int i = 0; i < items.size(); ++i) {
        if (i != 0)
            out += ", ";
        appendText(textOfItem(items.at(i)), out, encoding);
    }
}

// A string list, and a list of any other length than one, is written item by item. A string
// list's items are its texts, taken as they are rather than through a list of values.
void appendValue(const QVariant& value, QByteArray& out, Encoding encoding)
{
    const int type = value.userType();
    if (type == QMetaType::QStringList) {
        appendItems(*static_cast<const QStringList*>(value.constData()), textOfText, out, encoding);
        return;
    }
    if (type == QMetaType::QVariantList) {
        if (const QVariantList items = value.toList(); items.size() != 1) {
            appendItems(items, textOf, out, encoding);
            return;
        }
    }
    appendText(textOf(value), out, encoding);
}

} // namespace

int plainValueSize(const QVariant& value)
{
    const auto plainSize = [](QStringView text) {
        return text.startsWith(u'@') ? -1 : plainTextSize(text);
    };
    switch (value.userType()) {
    case QMetaType::QString:
        return plainSize(*static_cast<const QString*>(value.constData()));
    case QMetaType::QStringList: {
        const auto& texts = *static_cast<const QStringList*>(value.constData());
        int size = 2 * (texts.size() - 1); // the ", " between items
        for (const QString& text : texts) {
            const int textSize = plainSize(text);
            if (textSize < 0)
                return -1;
            size += textSize;
        }
        return texts.isEmpty() ? -1 : size;
    }
    default:
        return -1;
    }
}

namespace {

void appendLine(QStringView name, const QVariant& value, const QByteArray& verbatim,
                QByteArray& out, Encoding encoding)
{
    appendKey(name, out);
    out += '=';
    if (verbatim.isNull())
        appendValue(value, out, encoding);
    else
        out += verbatim;
    out += '\n';
}

void appendHeader(const QString& section, QByteArray& out)
{
    QByteArray name;
    appendKey(section, name);
    if (name.isEmpty())
        out += "[General]";
    else if (name.compare("general", Qt::CaseInsensitive) == 0)
        out += "[%General]";
    else
        out += '[' + name + ']';
    out += '\n';
}

} // namespace

QString sectionOf(const QString& key)
{
    const int slash = key.indexOf(u'/');
    return slash == -1 ? QString() : key.left(slash);
}

QStringView nameOf(const QString& key)
{
    return QStringView(key).mid(key.indexOf(u'/') + 1);
}

QByteArray write(const Content& content, Encoding encoding)
{
    if (content.isUtf8)
        encoding = Encoding::Utf8;
    using Setting = QSettings::SettingsMap::const_iterator;
    QMap<QString, QVector<Setting>> sections;
    for (Setting setting = content.values.cbegin(); setting != content.values.cend(); ++setting)
        sections[sectionOf(setting.key())].append(setting);
    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (section != sections.cbegin())
            out += '\n';
        appendHeader(section.key(), out);
        for (const Setting& setting : section.value()) {
            appendLine(nameOf(setting.key()), setting.value(),
                       content.verbatim.value(setting.key()), out, encoding);
        }
    }
    return out;
}

// Counted at every change, so a plain name or text, and a list of texts, is counted without being
// written.
qint64 nameSize(QStringView name)
{
    if (const int plainSize = plainKeySize(name); plainSize >= 0)
        return plainSize;
    QByteArray bytes;
    appendKey(name, bytes);
    return bytes.size();
}

qint64 valueSize(const QVariant& value, Encoding encoding)
{
    if (const int plainSize = plainValueSize(value); plainSize >= 0)
        return plainSize;
    QByteArray bytes;
    appendValue(value, bytes, encoding);
    return bytes.size();
}

qint64 lineSize(QStringView name, const QVariant& value, const QByteArray& verbatim,
                Encoding encoding)
{
    return nameSize(name) + (verbatim.isNull() ? valueSize(value, encoding) : verbatim.size())
           + kLineOverhead;
}

qint64 headerSize(const QString& section)
{
    QByteArray header;
    appendHeader(section, header);
    return header.size();
}

} // namespace crux::ini
