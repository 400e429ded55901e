// Reading an INI file as Qt's INI format reads it, line by line and section by section.

#include "base/ini/iniformat.h"

#include "base/values/boundedvariant.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>

namespace crux::ini {
namespace {

constexpr char kUtf8Mark[] = "\xef\xbb\xbf";
constexpr int kUtf8MarkSize = 3;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What a byte is to the readers, looked up since they look at every byte of a file.
enum ByteClass : unsigned char {
    kSpecial = 1, // where a line reader stops to look
    kRunEnd = 2,  // where a run of plain text in a value ends
};

constexpr std::array<unsigned char, 256> kByteClasses = [] {
    std::array<unsigned char, 256> classes = {};
    for (const char c : {'\n', '\r', '"', ';', '=', '\\'})
        classes[static_cast<unsigned char>(c)] |= kSpecial;
    for (const char c : {'\\', '"', ','})
        classes[static_cast<unsigned char>(c)] |= kRunEnd;
    return classes;
}();

bool isSpecial(char c)
{
    return (kByteClasses[static_cast<unsigned char>(c)] & kSpecial) != 0;
}

bool endsRun(char c)
{
    return (kByteClasses[static_cast<unsigned char>(c)] & kRunEnd) != 0;
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// One line of an INI file as Qt splits it: a quote runs on over line ends, a backslash joins the
// next line, and a ';' outside quotes ends the line, or makes it a comment where the line starts.
struct Line {
    int start = 0;
    int end = 0;
    int equals = -1; // the first '=' outside quotes
};

class LineReader
{
public:
    LineReader(const QByteArray& data, int from)
        : m_data(data.constData()), m_size(data.size()), m_pos(from)
    {}

    int pos() const { return m_pos; }

    // False once no line is left.
    bool next(Line& line)
    {
        m_inQuotes = false;
        line.equals = -1;
        skipSpaces();
        line.start = m_pos;
        while (m_pos < m_size && !endsBeforeNextSpecial(line)) {
        }
        line.end = m_pos;
        return line.end > line.start;
    }

private:
    void skipSpaces()
    {
        while (m_pos < m_size && isSpace(m_data[m_pos]))
            ++m_pos;
    }

    // Takes the bytes up to and including the next special one; true when the line ends before it,
    // or with the data.
    bool endsBeforeNextSpecial(Line& line)
    {
        while (!isSpecial(m_data[m_pos])) {
            if (++m_pos == m_size)
                return true;
        }
        const char c = m_data[m_pos++];
        const bool startsLine = m_pos == line.start + 1;
        if (c == '=') {
            if (!m_inQuotes && line.equals == -1)
                line.equals = m_pos - 1;
        } else if (c == '\\') {
            skipEscaped();
        } else if (c == '"') {
            m_inQuotes = !m_inQuotes;
        } else if (startsLine) { // an empty line, or a comment
            if (isLineEnd(c)) {
                ++line.start;
            } else {
                skipComment();
                line.start = m_pos;
            }
        } else if (!m_inQuotes) {
            --m_pos; // the line end or ';' starts what comes next
            return true;
        }
        return false;
    }

    // One byte after a backslash, or a line end of two.
    void skipEscaped()
    {
        if (m_pos == m_size)
            return;
        const char escaped = m_data[m_pos++];
        if (m_pos < m_size && isLineEnd(escaped) && isLineEnd(m_data[m_pos])
            && m_data[m_pos] != escaped) {
            ++m_pos;
        }
    }

    void skipComment()
    {
        while (m_pos < m_size && !isLineEnd(m_data[m_pos]))
            ++m_pos;
        skipSpaces();
    }

    const char* m_data;
    const int m_size;
    int m_pos;
    bool m_inQuotes = false;
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends the key of the bytes from `from` to `to`: '\\' is the separator of groups, "%XX" and
// "%UXXXX" give a character by its number, and any other byte is a character of Latin-1, in
// either encoding. Most keys hold neither, and are taken whole.
void appendUnescapedKey(QString& key, const char* data, int from, int to)
{
    const auto isPlain = [](char c) { return c != '\\' && c != '%'; };
    if (std::all_of(data + from, data + to, isPlain)) {
        key += QLatin1String(data + from, to - from);
        return;
    }
    for (int i = from; i < to;) {
        const char c = data[i];
        if (c == '\\') {
            key += u'/';
            ++i;
            continue;
        }
        const int digitsStart = i + 1 + (c == '%' && i + 1 < to && data[i + 1] == 'U');
        const int digitCount = digitsStart == i + 1 ? 2 : 4;
        bool isNumber = c == '%' && i != to - 1 && digitsStart + digitCount <= to;
        const int code =
            isNumber ? QByteArray(data + digitsStart, digitCount).toInt(&isNumber, 16) : 0;
        if (isNumber) {
            key += QChar(code);
            i = digitsStart + digitCount;
        } else {
            key += QLatin1Char(c);
            ++i;
        }
    }
}

constexpr char kEscapes[][2] = {
    {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'},  {'t', '\t'},
    {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'},
};

int octalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The texts of a value, one or a list split at commas outside quotes, as Qt reads them: quotes
// fall away, and so does the space around an unquoted text; escapes are C's, with any number of
// hexadecimal or octal digits, and a backslash before a line end joins the lines.
class ValueText
{
public:
    ValueText(const char* data, int from, int to, Encoding encoding)
        : m_data(data), m_pos(from), m_end(to), m_encoding(encoding)
    {}

    QStringList texts()
    {
        skipSpaces();
        m_chopLimit = 0;
        while (m_pos < m_end) {
            if (!takeNext()) // the value ends within an escape
                return finish();
        }
        if (!m_isQuoted)
            chopTrailingSpaces();
        return finish();
    }

private:
    QStringList finish()
    {
        m_items.append(m_text);
        return m_items;
    }

    void skipSpaces()
    {
        while (m_pos < m_end && (m_data[m_pos] == ' ' || m_data[m_pos] == '\t'))
            ++m_pos;
    }

    void chopTrailingSpaces()
    {
        int n = m_text.size();
        while (n > m_chopLimit && (m_text.at(n - 1) == u' ' || m_text.at(n - 1) == u'\t'))
            --n;
        m_text.truncate(n);
    }

    // False when the value ends before an escape is whole.
    bool takeNext()
    {
        const char c = m_data[m_pos];
        if (c == '\\')
            return takeEscape();
        if (c == '"') {
            ++m_pos;
            m_isQuoted = true;
            m_inQuotes = !m_inQuotes;
            if (!m_inQuotes)
                restartAfterSpaces();
        } else if (c == ',' && !m_inQuotes) {
            if (!m_isQuoted)
                chopTrailingSpaces();
            m_items.append(m_text);
            m_text.clear();
            m_isQuoted = false;
            ++m_pos;
            restartAfterSpaces();
        } else {
            takeRun();
        }
        return true;
    }

    void restartAfterSpaces()
    {
        skipSpaces();
        m_chopLimit = m_text.size();
    }

    // Qt decodes each run between escapes, quotes and commas on its own, and its decoder, like
    // QString's, drops a byte-order mark at the start of a run.
    void takeRun()
    {
        // A run of ASCII is the same text in either encoding, and needs no decoder.
        unsigned char bits = static_cast<unsigned char>(m_data[m_pos]);
        int end = m_pos + 1;
        for (; end < m_end && !endsRun(m_data[end]); ++end)
            bits |= static_cast<unsigned char>(m_data[end]);
        if (m_encoding == Encoding::Latin1 || bits < 0x80)
            m_text += QLatin1String(m_data + m_pos, end - m_pos);
        else
            m_text += QString::fromUtf8(m_data + m_pos, end - m_pos);
        m_pos = end;
    }

    bool takeEscape()
    {
        if (++m_pos >= m_end)
            return false;
        const char code = m_data[m_pos++];
        for (const auto& escape : kEscapes) {
            if (code == escape[0]) {
                m_text += QLatin1Char(escape[1]);
                m_chopLimit = m_text.size();
                return true;
            }
        }
        if (code == 'x') {
            if (m_pos >= m_end)
                return false;
            if (hexDigit(m_data[m_pos]) >= 0)
                return takeNumber(0, 4, hexDigit);
        } else if (octalDigit(code) >= 0) {
            return takeNumber(octalDigit(code), 3, octalDigit);
        } else if (isLineEnd(code) && m_pos < m_end && isLineEnd(m_data[m_pos])
                   && m_data[m_pos] != code) {
            ++m_pos;
        }
        // Any other escaped character is dropped with its backslash.
        m_chopLimit = m_text.size();
        return true;
    }

    // A character given by its number, which wraps at 16 bits as Qt's does.
    bool takeNumber(char16_t value, int bitsPerDigit, int (*digit)(char))
    {
        while (m_pos < m_end && digit(m_data[m_pos]) >= 0) {
            value = static_cast<char16_t>((value << bitsPerDigit) + digit(m_data[m_pos]));
            ++m_pos;
        }
        m_text += QChar(value);
        m_chopLimit = m_text.size();
        return m_pos < m_end;
    }

    const char* const m_data;
    int m_pos;
    const int m_end;
    const Encoding m_encoding;
    QString m_text = QLatin1String(""); // an empty value is a text, not a missing one
    QStringList m_items;
    int m_chopLimit = 0;
    bool m_isQuoted = false;
    bool m_inQuotes = false;
};

// The numbers of "@Rect(1 2 3 4)" split at spaces as Qt splits them; a ')' before the end
// ends an item without starting the next.
QStringList geometryArguments(const QString& text, int open)
{
    QStringList arguments;
    QString item;
    for (int i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u')') {
            arguments.append(item);
        } else if (c == u' ') {
            arguments.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return arguments;
}

std::optional<QVariant> geometryValue(const QString& text)
{
    if (text.startsWith(QLatin1String("@Rect("))) {
        const QStringList n = geometryArguments(text, 5);
        if (n.size() == 4)
            return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    } else if (text.startsWith(QLatin1String("@Size("))) {
        const QStringList n = geometryArguments(text, 5);
        if (n.size() == 2)
            return QSize(n[0].toInt(), n[1].toInt());
    } else if (text.startsWith(QLatin1String("@Point("))) {
        const QStringList n = geometryArguments(text, 6);
        if (n.size() == 2)
            return QPoint(n[0].toInt(), n[1].toInt());
    }
    return std::nullopt;
}

// The value that a text stands for; nothing when it is a streamed value that cannot be vouched
// for. A streamed value is the Latin-1 form of all after its opening, ')' included.
std::optional<QVariant> valueOf(const QString& text)
{
    if (!text.startsWith(u'@'))
        return QVariant(text);
    if (text.endsWith(u')')) {
        if (text.startsWith(QLatin1String("@ByteArray(")))
            return QVariant(text.midRef(11, text.size() - 12).toLatin1());
        if (text.startsWith(QLatin1String("@String(")))
            return QVariant(text.mid(8, text.size() - 9));
        const bool isTime = text.startsWith(QLatin1String("@DateTime("));
        if (isTime || text.startsWith(QLatin1String("@Variant("))) {
            return readBoundedVariant(text.midRef(isTime ? 10 : 9).toLatin1(),
                                      isTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
        }
        if (std::optional<QVariant> geometry = geometryValue(text))
            return geometry;
        if (text == QLatin1String("@Invalid()"))
            return QVariant();
    }
    return QVariant(text.startsWith(QLatin1String("@@")) ? text.mid(1) : text);
}

// A list is of texts unless an item starts with a single '@', when every item is a value.
std::optional<QVariant> listOf(const QStringList& texts)
{
    const bool isOfValues = std::any_of(texts.begin(), texts.end(), [](const QString& text) {
        return text.startsWith(u'@') && !text.startsWith(QLatin1String("@@"));
    });
    if (!isOfValues) {
        const auto isEscaped = [](const QString& text) { return text.startsWith(u'@'); };
        if (std::none_of(texts.begin(), texts.end(), isEscaped))
            return QVariant(texts);
        QStringList plain = texts;
        for (QString& text : plain) {
            if (isEscaped(text))
                text.remove(0, 1);
        }
        return QVariant(plain);
    }
    QVariantList values;
    values.reserve(texts.size());
    for (const QString& text : texts) {
        std::optional<QVariant> value = valueOf(text);
        if (!value)
            return std::nullopt;
        values.append(*value);
    }
    return QVariant(values);
}

// A section's name as Qt takes it from the line "[...]": up to the first ']', trimmed; "General"
// in any case is the top, and "%General" a section of that name.
QString sectionPrefix(const QByteArray& data, const Line& line)
{
    const int close = data.indexOf(']', line.start);
    const int end = close == -1 || close >= line.end ? line.end : close;
    const QByteArray name = data.mid(line.start + 1, end - line.start - 1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QLatin1String(name.constData() + 1, name.size() - 1) + u'/';
    QString prefix;
    appendUnescapedKey(prefix, name.constData(), 0, name.size());
    return prefix + u'/';
}

void readSection(const QString& prefix, const QByteArray& data, Encoding encoding, Content& content)
{
    LineReader lines(data, 0);
    Line line;
    while (lines.next(line)) {
        if (line.equals == -1)
            continue;
        int keyEnd = line.equals;
        while (keyEnd > line.start && (data[keyEnd - 1] == ' ' || data[keyEnd - 1] == '\t'))
            --keyEnd;
        QString key;
        key.reserve(prefix.size() + keyEnd - line.start);
        key += prefix;
        appendUnescapedKey(key, data.constData(), line.start, keyEnd);
        const QStringList texts =
            ValueText(data.constData(), line.equals + 1, line.end, encoding).texts();
        const std::optional<QVariant> value =
            texts.size() > 1 ? listOf(texts) : valueOf(texts.first());
        content.values.insert(key, value.value_or(QVariant()));
        if (value) {
            content.verbatim.remove(key);
        } else {
            content.verbatim.insert(key, data.mid(line.equals + 1, line.end - line.equals - 1));
            ++content.refusedLines;
        }
    }
}

} // namespace

// Qt first cuts the file into sections at each line that starts with '[': the first one starts
// before the byte-order mark, and a section named twice gets both runs of lines. It then reads
// the sections in the order of their names, and a key read again takes the later value.
Content parse(const QByteArray& bytes, Encoding encoding)
{
    Content content;
    content.isUtf8 = bytes.startsWith(kUtf8Mark);
    if (content.isUtf8)
        encoding = Encoding::Utf8;
    QMap<QString, QByteArray> sections;
    const auto flush = [&](const QString& prefix, int from, int to) {
        QByteArray& section = sections[prefix];
        if (!section.isEmpty())
            section.append('\n');
        section += bytes.mid(from, to - from);
    };
    LineReader lines(bytes, content.isUtf8 ? kUtf8MarkSize : 0);
    QString prefix;
    int sectionStart = 0;
    Line line;
    while (lines.next(line)) {
        if (bytes.at(line.start) != '[')
            continue;
        flush(prefix, sectionStart, line.start);
        prefix = sectionPrefix(bytes, line);
        sectionStart = lines.pos();
    }
    flush(prefix, sectionStart, bytes.size());
    for (auto section = sections.cbegin(); section != sections.cend(); ++section)
        readSection(section.key(), section.value(), encoding, content);
    return content;
}

} // namespace crux::ini
