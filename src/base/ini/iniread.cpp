// Reading an INI file as Qt's INI format reads it, line by line and section by section.

#include "base/ini/iniformat.h"

#include "base/ini/inisyntax.h"
#include "base/values/boundedvariant.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

namespace crux::ini {
namespace {

constexpr char kUtf8Mark[] = "\xef\xbb\xbf";
constexpr int kUtf8MarkSize = 3;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The readers look at every byte of a file, so they look for the bytes that matter to them sixteen
// at a time.
using Block = unsigned char __attribute__((vector_size(16)));
constexpr int kBlockSize = sizeof(Block);

Block splat(char c)
{
    return Block{} + static_cast<unsigned char>(c);
}

template <typename Mask>
bool isAnySet(Mask mask)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The first lane that is set of a mask that has one.
template <typename Mask>
int firstSet(Mask mask)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first lane is the lowest byte");
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    constexpr int kLanesPerHalf = kBlockSize / 2;
    return halves[0] != 0 ? __builtin_ctzll(halves[0]) / CHAR_BIT
                          : kLanesPerHalf + __builtin_ctzll(halves[1]) / CHAR_BIT;
}

// Whether a byte is one of `set`, for the bytes that do not fill a block.
template <char... set>
constexpr std::array<bool, 256> kIsInSet = [] {
    std::array<bool, 256> isInSet = {};
    ((isInSet[static_cast<unsigned char>(set)] = true), ...);
    return isInSet;
}();

// Where the first of the bytes `set` stands from `from` on, or `to` when none does before it.
template <char... set>
int findAny(const char* data, int from, int to)
{
    for (; to - from >= kBlockSize; from += kBlockSize) {
        Block block;
        std::memcpy(&block, data + from, sizeof block);
        const auto matches = ((block == splat(set)) | ...);
        if (isAnySet(matches))
            return from + firstSet(matches);
    }
    while (from < to && !kIsInSet<set...>[static_cast<unsigned char>(data[from])])
        ++from;
    return from;
}

bool isAscii(const char* data, int from, int to)
{
    Block bits = {};
    for (; to - from >= kBlockSize; from += kBlockSize) {
        Block block;
        std::memcpy(&block, data + from, sizeof block);
        bits |= block;
    }
    unsigned char rest = 0;
    for (; from < to; ++from)
        rest |= static_cast<unsigned char>(data[from]);
    return !isAnySet(bits & splat('\x80')) && rest < 0x80;
}

// Where a run of plain text in a value ends.
int findRunEnd(const char* data, int from, int to)
{
    return findAny<'\\', '"', ','>(data, from, to);
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// One line of an INI file as Qt splits it, which may take several lines of the text: a quote runs
// on over line ends, a backslash joins the next line, and a ';' outside quotes ends the line, or
// makes it a comment where the line starts.
struct LogicalLine {
    int start = 0;
    int end = 0;
    int equals = -1; // the first '=' outside quotes
};

class LineReader
{
public:
    // The lines of the bytes from `from` to `to` of `data`.
    LineReader(const QByteArray& data, int from, int to)
        : m_data(data.constData()), m_size(to), m_pos(from)
    {}

    int pos() const { return m_pos; }

    // False once no line is left.
    bool next(LogicalLine& line)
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
    bool endsBeforeNextSpecial(LogicalLine& line)
    {
        m_pos = findAny<'\n', '\r', '"', ';', '=', '\\'>(m_data, m_pos, m_size);
        if (m_pos == m_size)
            return true;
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
// either encoding.
void appendUnescapedKey(QString& key, const char* data, int from, int to)
{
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

// `prefix` and the key of the bytes from `from` to `to`. Most keys need no unescaping, and are
// made in one allocation of their exact size.
QString keyOf(const QString& prefix, const char* data, int from, int to)
{
    if (findAny<'\\', '%'>(data, from, to) != to) {
        QString key = prefix;
        appendUnescapedKey(key, data, from, to);
        return key;
    }
    QString key(prefix.size() + to - from, Qt::Uninitialized);
    QChar* const name = std::copy(prefix.cbegin(), prefix.cend(), key.data());
    std::transform(data + from, data + to, name, [](char c) { return QLatin1Char(c); });
    return key;
}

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
    // The texts are built in `buffer`, which keeps its room from value to value, and each is
    // copied out at its exact size.
    ValueText(const char* data, int from, int to, Encoding encoding, QString& buffer)
        : m_data(data), m_pos(from), m_end(to), m_encoding(encoding), m_text(buffer)
    {
        m_text.resize(0);
    }

    // Reads the value: one text, or a list of them.
    void read()
    {
        skipSpaces();
        m_chopLimit = 0;
        while (m_pos < m_end) {
            if (!takeNext()) // the value ends within an escape
                return finish();
        }
        if (!m_isQuoted)
            chopTrailingSpaces();
        finish();
    }

    bool isList() const { return !m_items.isEmpty(); }
    // The one text of a value that is no list.
    const QString& text() const { return m_last; }
    const QStringList& items() const { return m_items; }

private:
    // Qt's texts start as empty ones, but for each that follows a comma, which starts null and
    // stays so until something is added to it, however little.
    QString takeText() const
    {
        return m_isNull ? QString() : QString(m_text.constData(), m_text.size());
    }

    template <typename Text>
    void append(const Text& text)
    {
        m_text += text;
        m_isNull = false;
    }

    void finish()
    {
        if (isList())
            m_items.append(takeText());
        else
            m_last = takeText();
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
            m_items.append(takeText());
            m_text.resize(0);
            m_isNull = true;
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
        const int end = findRunEnd(m_data, m_pos + 1, m_end);
        if (m_encoding == Encoding::Latin1 || isAscii(m_data, m_pos, end))
            append(QLatin1String(m_data + m_pos, end - m_pos));
        else
            append(QString::fromUtf8(m_data + m_pos, end - m_pos));
        m_pos = end;
    }

    bool takeEscape()
    {
        if (++m_pos >= m_end)
            return false;
        const char code = m_data[m_pos++];
        if (const char character = escapedCharacter(code)) {
            append(QLatin1Char(character));
            m_chopLimit = m_text.size();
            return true;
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
        append(QChar(value));
        m_chopLimit = m_text.size();
        return m_pos < m_end;
    }

    const char* const m_data;
    int m_pos;
    const int m_end;
    const Encoding m_encoding;
    QString& m_text;
    bool m_isNull = false;
    QString m_last;
    QStringList m_items;
    int m_chopLimit = 0;
    bool m_isQuoted = false;
    bool m_inQuotes = false;
};

// The numbers of a geometry form split at spaces as Qt splits them; a ')' before the end ends an
// item without starting the next.
QStringList geometryArguments(QStringView text, const GeometryForm& form)
{
    QStringList arguments;
    QString item;
    for (const QChar c : text.mid(form.opening.size())) {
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
    for (const GeometryForm* form : {&forms::kRect, &forms::kSize, &forms::kPoint}) {
        if (!form->opens(text))
            continue;
        const QStringList n = geometryArguments(text, *form);
        if (n.size() != form->numbers)
            return std::nullopt;
        if (form == &forms::kRect)
            return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
        if (form == &forms::kSize)
            return QSize(n[0].toInt(), n[1].toInt());
        return QPoint(n[0].toInt(), n[1].toInt());
    }
    return std::nullopt;
}

// A streamed value is the Latin-1 form of all after its opening, ')' included. One that reads as
// no value, such as a type that only its own program registers or a stream cut short, is kept
// as its bytes like one that cannot be vouched for, so that saving the file gives them back.
std::optional<QVariant> streamedValue(const QString& text, const StreamedForm& form)
{
    std::optional<QVariant> value =
        readBoundedVariant(QStringView(text).mid(form.opening.size()).toLatin1(), form.version);
    if (value && !value->isValid())
        return std::nullopt;
    return value;
}

// The value that a text stands for; nothing when it is a streamed value that cannot be vouched
// for, or that reads as no value.
std::optional<QVariant> valueOf(const QString& text)
{
    if (!text.startsWith(u'@'))
        return QVariant(text);
    if (text.endsWith(u')')) {
        if (forms::kByteArray.opens(text))
            return QVariant(forms::kByteArray.inside(text).toLatin1());
        if (forms::kString.opens(text))
            return QVariant(forms::kString.inside(text).toString());
        for (const StreamedForm* form : {&forms::kDateTime, &forms::kVariant}) {
            if (form->opens(text))
                return streamedValue(text, *form);
        }
        if (std::optional<QVariant> geometry = geometryValue(text))
            return geometry;
        if (text == forms::kInvalid)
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

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The value of the bytes from `from` to `to`. Most are one text without escapes, quotes or
// commas, which is taken whole: decoded as one run, without the blanks around it. The others are
// built in `buffer`.
std::optional<QVariant> valueOf(const char* data, int from, int to, Encoding encoding,
                                QString& buffer)
{
    int start = from;
    while (start < to && isBlank(data[start]))
        ++start;
    if (findRunEnd(data, start, to) != to) {
        ValueText texts(data, from, to, encoding, buffer);
        texts.read();
        return texts.isList() ? listOf(texts.items()) : valueOf(texts.text());
    }
    int end = to;
    while (end > start && isBlank(data[end - 1]))
        --end;
    const char* const run = data + start;
    const QString text = start == end ? QString(QLatin1String(""))
                         : encoding == Encoding::Latin1 || isAscii(data, start, end)
                             ? QString::fromLatin1(run, end - start)
                             : QString::fromUtf8(run, end - start);
    return text.startsWith(u'@') ? valueOf(text) : QVariant(text);
}

// A section's name as Qt takes it from the line "[...]": up to the first ']', trimmed; "General"
// in any case is the top, and "%General" a section of that name.
QString sectionPrefix(const QByteArray& data, const LogicalLine& line)
{
    const char* const start = data.constData() + line.start + 1;
    const auto* close =
        static_cast<const char*>(std::memchr(start, ']', line.end - line.start - 1));
    const int end = close ? int(close - data.constData()) : line.end;
    // A copy: trimming a temporary trims it in place, which would write into the file's bytes.
    const QByteArray name = QByteArray(start, end - line.start - 1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QLatin1String(name.constData() + 1, name.size() - 1) + u'/';
    QString prefix;
    appendUnescapedKey(prefix, name.constData(), 0, name.size());
    return prefix + u'/';
}

// A part of the file that belongs to one section: the lines from a section's header, or from the
// start, up to the next header.
struct Run {
    int from = 0;
    int to = 0;
};

// Qt reads a section's runs joined by line ends. Each run ends where a line starts, so reading
// each on its own gives the same lines.
void readRun(const QString& prefix, const QByteArray& bytes, Run run, Encoding encoding,
             QString& buffer, Content& content, int& refusedLines)
{
    const char* const data = bytes.constData();
    LineReader lines(bytes, run.from, run.to);
    LogicalLine line;
    while (lines.next(line)) {
        if (line.equals == -1)
            continue;
        int keyEnd = line.equals;
        while (keyEnd > line.start && isBlank(data[keyEnd - 1]))
            --keyEnd;
        const QString key = keyOf(prefix, data, line.start, keyEnd);
        std::optional<QVariant> value = valueOf(data, line.equals + 1, line.end, encoding, buffer);
        // Keys mostly come in order, which the hint makes cheap to insert; and the value is
        // swapped in rather than copied.
        const auto inserted = content.values.insert(content.values.cend(), key, QVariant());
        if (value)
            inserted->swap(*value);
        if (!value) {
            content.verbatim.insert(key, bytes.mid(line.equals + 1, line.end - line.equals - 1));
            ++refusedLines;
        } else if (!content.verbatim.isEmpty()) {
            content.verbatim.remove(key);
        }
    }
}

// The runs of each section, by the section's prefix. Qt first cuts the file into sections at each
// line that starts with '[': the first one starts before the byte-order mark, and a section named
// twice gets both runs of lines.
using Sections = QMap<QString, QVarLengthArray<Run, 1>>;

Sections sectionsOf(const QByteArray& bytes, bool isUtf8)
{
    Sections sections;
    LineReader lines(bytes, isUtf8 ? kUtf8MarkSize : 0, bytes.size());
    QString prefix;
    int sectionStart = 0;
    LogicalLine line;
    while (lines.next(line)) {
        if (bytes.at(line.start) != '[')
            continue;
        sections[prefix].append({sectionStart, line.start});
        prefix = sectionPrefix(bytes, line);
        sectionStart = lines.pos();
    }
    sections[prefix].append({sectionStart, int(bytes.size())});
    return sections;
}

} // namespace

// Qt reads the sections in the order of their names, and a key read again takes the later value.
Content parse(const QByteArray& bytes, Encoding encoding, int* refusedLines)
{
    Content content;
    int refused = 0;
    content.isUtf8 = bytes.startsWith(kUtf8Mark);
    if (content.isUtf8)
        encoding = Encoding::Utf8;
    const Sections sections = sectionsOf(bytes, content.isUtf8);
    QString buffer;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        for (const Run& run : section.value())
            readRun(section.key(), bytes, run, encoding, buffer, content, refused);
    }
    if (refusedLines)
        *refusedLines = refused;
    return content;
}

// A line of a section gives a key that starts with the section's prefix, so only the sections
// whose prefixes start `key` can give it: [General]'s, and those of the texts up to each of its
// '/'. Shorter prefixes come first among the names, so they are read in the order that parse
// reads them, and the value that stays is the one that parse keeps.
QVariant valueOf(const QByteArray& bytes, Encoding encoding, const QString& key)
{
    const bool isUtf8 = bytes.startsWith(kUtf8Mark);
    if (isUtf8)
        encoding = Encoding::Utf8;
    const Sections sections = sectionsOf(bytes, isUtf8);
    Content content;
    int refused = 0;
    QString buffer;
    const auto read = [&](const QString& prefix) {
        const auto section = sections.constFind(prefix);
        if (section == sections.cend())
            return;
        for (const Run& run : section.value())
            readRun(prefix, bytes, run, encoding, buffer, content, refused);
    };
    read(QString());
    for (int slash = key.indexOf(u'/'); slash != -1; slash = key.indexOf(u'/', slash + 1))
        read(key.left(slash + 1));
    return content.values.value(key);
}

} // namespace crux::ini
