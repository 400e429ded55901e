#include "base/inivalues.h"

#include "base/boundedvariant.h"

#include <QStringList>
#include <QTextCodec>

#include <algorithm>
#include <cstring>
#include <utility>

namespace crux {
namespace {

constexpr char kVariantStart[] = "@Variant(";
constexpr char kTimeStart[] = "@DateTime(";
constexpr char kUtf8Mark[] = "\xef\xbb\xbf";

bool holds(const char* data, int size, char wanted)
{
    return std::memchr(data, wanted, size) != nullptr;
}

bool holds(const QByteArray& content, const char* wanted)
{
    return ::memmem(content.constData(), content.size(), wanted, std::strlen(wanted)) != nullptr;
}

// A value's text differs from its bytes only where it has an escape or a quote. Without either,
// it is a piece of the file's bytes; and only an escape spells "@" without the byte.
bool maySpellStreamedValue(const QByteArray& content)
{
    const bool hasEscape = holds(content.constData(), content.size(), '\\');
    if (!hasEscape && !holds(content.constData(), content.size(), '"'))
        return holds(content, kVariantStart) || holds(content, kTimeStart);
    return hasEscape || holds(content.constData(), content.size(), '@');
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isSpecial(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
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
        skipSpaces(m_pos);
        line.start = m_pos;
        while (m_pos < m_size && !endsBeforeNextSpecial(line)) {
        }
        line.end = m_pos;
        return line.end > line.start;
    }

private:
    void skipSpaces(int& i) const
    {
        while (i < m_size && isSpace(m_data[i]))
            ++i;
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
        skipSpaces(m_pos);
    }

    const char* m_data;
    const int m_size;
    int m_pos;
    bool m_inQuotes = false;
};

constexpr char kEscapes[][2] = {
    {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'},  {'t', '\t'},
    {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'},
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

int octalDigit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// The texts of a value, one or a list split at commas outside quotes, as Qt reads them: quotes
// fall away, and so does the space around an unquoted text; escapes are C's, with any number of
// hexadecimal or octal digits, and a backslash before a line end joins the lines. Without a
// codec each byte is one character.
class ValueText
{
public:
    ValueText(const char* data, int from, int to, QTextCodec* codec)
        : m_data(data), m_pos(from), m_end(to), m_codec(codec)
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

    void takeRun()
    {
        int end = m_pos + 1;
        while (end < m_end && m_data[end] != '\\' && m_data[end] != '"' && m_data[end] != ',')
            ++end;
        if (m_codec)
            m_text += m_codec->toUnicode(m_data + m_pos, end - m_pos);
        else
            m_text += QLatin1String(m_data + m_pos, end - m_pos);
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
    QTextCodec* const m_codec;
    QString m_text;
    QStringList m_items;
    int m_chopLimit = 0;
    bool m_isQuoted = false;
    bool m_inQuotes = false;
};

// Qt decodes a text from its stream form when it starts with one of these and ends with ')',
// from the Latin-1 form of all that follows the start.
bool textIsBounded(const QString& text)
{
    if (!text.endsWith(u')'))
        return true;
    for (const auto& [start, version] : {std::pair(kVariantStart, QDataStream::Qt_4_0),
                                         std::pair(kTimeStart, QDataStream::Qt_5_6)}) {
        if (text.startsWith(QLatin1String(start))) {
            const QByteArray bytes = text.midRef(int(std::strlen(start))).toLatin1();
            return readBoundedVariant(bytes, version).has_value();
        }
    }
    return true;
}

bool textsAreBounded(const QStringList& texts)
{
    return std::all_of(texts.begin(), texts.end(), textIsBounded);
}

bool valueIsBounded(const char* data, int from, int to)
{
    const int size = to - from;
    if (size <= 0 || (!holds(data + from, size, '@') && !holds(data + from, size, '\\')))
        return true;
    if (!textsAreBounded(ValueText(data, from, to, nullptr).texts()))
        return false;
    static QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    const bool readsOtherwiseInUtf8 =
        std::any_of(data + from, data + to, [](char c) { return (c & 0x80) != 0; });
    return !readsOtherwiseInUtf8 || textsAreBounded(ValueText(data, from, to, utf8).texts());
}

// Qt reads a group's lines again from the group's own bytes, so they are split as Qt splits them.
bool groupValuesAreBounded(const QByteArray& group)
{
    LineReader lines(group, 0);
    Line line;
    while (lines.next(line)) {
        if (line.equals != -1 && !valueIsBounded(group.constData(), line.equals + 1, line.end))
            return false;
    }
    return true;
}

} // namespace

// The groups are cut as Qt cuts them: a line that starts with '[' names the next group, and the
// file's first group starts before its byte-order mark.
bool iniValuesAreBounded(const QByteArray& content)
{
    if (!maySpellStreamedValue(content))
        return true;
    LineReader lines(content, content.startsWith(kUtf8Mark) ? int(std::strlen(kUtf8Mark)) : 0);
    int groupStart = 0;
    Line line;
    while (lines.next(line)) {
        if (content.at(line.start) != '[')
            continue;
        if (!groupValuesAreBounded(content.mid(groupStart, line.start - groupStart)))
            return false;
        groupStart = lines.pos();
    }
    return groupValuesAreBounded(content.mid(groupStart));
}

} // namespace crux
