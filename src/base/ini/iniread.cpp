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
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The sixteen bytes of `data` from `from` on; those past `size` read as zero, which no reader looks
// for.
Block blockAt(const char* data, int from, int size)
{
    Block block;
    if (size - from >= kBlockSize) {
        std::memcpy(&block, data + from, sizeof block);
    } else {
        block = Block{};
        std::memcpy(&block, data + from, size - from);
    }
    return block;
}

// The lanes of a block that a comparison set, a bit each, the first lane the lowest bit.
template <typename Matches>
unsigned laneBits(Matches matches)
{
    static_assert(sizeof matches == kBlockSize);
#ifdef __SSE2__
    __m128i lanes;
    std::memcpy(&lanes, &matches, sizeof lanes);
    return unsigned(_mm_movemask_epi8(lanes));
#else
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first lane is the lowest byte");
    std::uint64_t halves[2];
    std::memcpy(halves, &matches, sizeof halves);
    // Gathers the top bit of each byte of a half into its top byte.
    const auto gather = [](std::uint64_t half) {
        return unsigned(((half & 0x8080808080808080) * 0x0002040810204081) >> 56);
    };
    return gather(halves[0]) | gather(halves[1]) << CHAR_BIT;
#endif
}

template <char... set>
unsigned bitsOf(Block block)
{
    return laneBits(((block == splat(set)) | ...));
}

// The lanes before `lane`, one of a block's or the count of them.
unsigned lanesBefore(int lane)
{
    return (1u << lane) - 1;
}

// Where the first of the bytes `set` stands from `from` on, or `to` when none does before it. The
// bytes up to `size` may be read, which lets a short range be looked at in one block.
template <char... set>
int findAny(const char* data, int from, int to, int size)
{
    for (; from < to; from += kBlockSize) {
        if (const unsigned bits = bitsOf<set...>(blockAt(data, from, size)))
            return std::min(to, from + __builtin_ctz(bits));
    }
    return to;
}

bool isAscii(const char* data, int from, int to, int size)
{
    for (; from < to; from += kBlockSize) {
        unsigned high = laneBits(blockAt(data, from, size) >= splat('\x80'));
        if (to - from < kBlockSize)
            high &= lanesBefore(to - from);
        if (high != 0)
            return false;
    }
    return true;
}

// Where a run of plain text in a value ends.
int findRunEnd(const char* data, int from, int to, int size)
{
    return findAny<'\\', '"', ','>(data, from, to, size);
}

// The bytes `set` one after another, each block of the data compared once however many of them it
// holds.
template <char... set>
class Finder
{
public:
    Finder(const char* data, int size) : m_data(data), m_size(size) {}

    // Where the first of them stands from `from` on, or the end of the data.
    int next(int from)
    {
        const unsigned offset = unsigned(from) - unsigned(m_block);
        if (offset < unsigned(kBlockSize)) {
            if (const unsigned bits = m_bits >> offset)
                return from + __builtin_ctz(bits);
            from = m_block + kBlockSize;
        }
        for (; from < m_size; from += kBlockSize) {
            m_block = from;
            m_bits = bitsOf<set...>(blockAt(m_data, from, m_size));
            if (m_bits != 0)
                return from + __builtin_ctz(m_bits);
        }
        return m_size;
    }

private:
    const char* const m_data;
    const int m_size;
    int m_block = -kBlockSize; // where the block of m_bits starts
    unsigned m_bits = 0;
};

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
    // The key holds no '\\' or '%', and the value no '\\', '"' or ',', so each reads as its bytes.
    bool isKeyPlain = true;
    bool isValuePlain = true;
};

class LineReader
{
public:
    // The lines of the bytes from `from` to `to` of `data`.
    LineReader(const QByteArray& data, int from, int to)
        : m_data(data.constData()), m_size(to), m_pos(from), m_specials(m_data, to)
    {}

    int pos() const { return m_pos; }

    // False once no line is left.
    bool next(LogicalLine& line)
    {
        m_inQuotes = false;
        line.equals = -1;
        line.isKeyPlain = line.isValuePlain = true;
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
        m_pos = m_specials.next(m_pos);
        if (m_pos == m_size)
            return true;
        const char c = m_data[m_pos++];
        switch (c) {
        case '=':
            if (!m_inQuotes && line.equals == -1)
                line.equals = m_pos - 1;
            return false;
        case '\\':
            noteEscape(line);
            skipEscaped();
            return false;
        case '"':
            noteEscape(line);
            m_inQuotes = !m_inQuotes;
            return false;
        case ',':
        case '%':
            noteEscape(line);
            return false;
        default: // a line end or ';'
            break;
        }
        if (m_pos == line.start + 1) { // an empty line, or a comment
            if (isLineEnd(c)) {
                ++line.start;
            } else {
                skipComment();
                line.start = m_pos;
            }
            return false;
        }
        if (m_inQuotes)
            return false;
        --m_pos; // it starts what comes next
        return true;
    }

    // Notes a byte that the key or the value must be unescaped for: '\\' and '%' before the '=',
    // '\\', '"' and ',' after it.
    void noteEscape(LogicalLine& line) const
    {
        const char c = m_data[m_pos - 1];
        if (line.equals == -1) {
            if (c == '\\' || c == '%')
                line.isKeyPlain = false;
        } else if (c != '%') {
            line.isValuePlain = false;
        }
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
    Finder<'\n', '\r', '"', ';', '=', '\\', ',', '%'> m_specials;
};

// Each byte of `from` to `to` as the character of Latin-1 that it is, at `out`; the end of them.
QChar* widen(const char* from, const char* to, QChar* out)
{
    // A loop the compiler can do a block at a time, which it cannot through QChar's constructor.
    auto* const units = reinterpret_cast<ushort*>(out);
    const auto count = to - from;
    for (std::ptrdiff_t i = 0; i < count; ++i)
        units[i] = static_cast<unsigned char>(from[i]);
    return out + count;
}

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

// `prefix` and the key of the bytes from `from` to `to`. Most keys are plain, their bytes without
// escapes, and are made in one allocation of their exact size.
QString keyOf(const QString& prefix, const char* data, int from, int to, bool isPlain)
{
    if (!isPlain) {
        QString key = prefix;
        appendUnescapedKey(key, data, from, to);
        return key;
    }
    QString key(prefix.size() + to - from, Qt::Uninitialized);
    QChar* const name = std::copy(prefix.cbegin(), prefix.cend(), key.data());
    widen(data + from, data + to, name);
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
    // copied out at its exact size. No text is longer than the bytes of its value: each byte gives
    // at most one character, and an escape one for several.
    ValueText(const QByteArray& bytes, int from, int to, Encoding encoding, QString& buffer)
        : m_data(bytes.constData()), m_size(bytes.size()), m_pos(from), m_end(to),
          m_encoding(encoding)
    {
        buffer.resize(to - from);
        m_text = buffer.data();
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
    QString takeText() const { return m_isNull ? QString() : QString(m_text, m_length); }

    void append(QChar c)
    {
        m_text[m_length++] = c;
        m_isNull = false;
    }

    void appendLatin1(const char* from, const char* to)
    {
        m_length = int(widen(from, to, m_text + m_length) - m_text);
        m_isNull = false;
    }

    void append(const QString& text)
    {
        m_length = int(std::copy(text.cbegin(), text.cend(), m_text + m_length) - m_text);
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
        while (m_length > m_chopLimit
               && (m_text[m_length - 1] == u' ' || m_text[m_length - 1] == u'\t')) {
            --m_length;
        }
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
            m_length = 0;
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
        m_chopLimit = m_length;
    }

    // Qt decodes each run between escapes, quotes and commas on its own, and its decoder, like
    // QString's, drops a byte-order mark at the start of a run.
    void takeRun()
    {
        // A run of ASCII is the same text in either encoding, and needs no decoder.
        const int end = findRunEnd(m_data, m_pos + 1, m_end, m_size);
        if (m_encoding == Encoding::Latin1 || isAscii(m_data, m_pos, end, m_size))
            appendLatin1(m_data + m_pos, m_data + end);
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
            m_chopLimit = m_length;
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
        m_chopLimit = m_length;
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
        m_chopLimit = m_length;
        return m_pos < m_end;
    }

    const char* const m_data;
    const int m_size;
    int m_pos;
    const int m_end;
    const Encoding m_encoding;
    QChar* m_text; // the text being built
    int m_length = 0;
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
    if (!QStringView(text).startsWith(u'@'))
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

// The value of the bytes from `from` to `to`. Most are plain, one text without escapes, quotes or
// commas, which is taken whole: decoded as one run, without the blanks around it. The others are
// built in `buffer`.
std::optional<QVariant> valueOf(const QByteArray& bytes, int from, int to, bool isPlain,
                                Encoding encoding, QString& buffer)
{
    if (!isPlain) {
        ValueText texts(bytes, from, to, encoding, buffer);
        texts.read();
        return texts.isList() ? listOf(texts.items()) : valueOf(texts.text());
    }
    const char* const data = bytes.constData();
    int start = from;
    while (start < to && isBlank(data[start]))
        ++start;
    int end = to;
    while (end > start && isBlank(data[end - 1]))
        --end;
    if (start == end)
        return QVariant(QString(QLatin1String("")));
    const char* const run = data + start;
    const QString text = encoding == Encoding::Latin1 || isAscii(data, start, end, bytes.size())
                             ? QString::fromLatin1(run, end - start)
                             : QString::fromUtf8(run, end - start);
    return QStringView(text).startsWith(u'@') ? valueOf(text) : QVariant(text);
}

bool isTrimmed(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A section's name as Qt takes it from the line "[...]": up to the first ']', trimmed; "General"
// in any case is the top, and "%General" a section of that name.
QString sectionPrefix(const QByteArray& bytes, const LogicalLine& line)
{
    const char* const data = bytes.constData();
    int from = line.start + 1;
    const auto* close = static_cast<const char*>(std::memchr(data + from, ']', line.end - from));
    int to = close ? int(close - data) : line.end;
    while (from < to && isTrimmed(data[from]))
        ++from;
    while (to > from && isTrimmed(data[to - 1]))
        --to;
    if (qstrnicmp(data + from, to - from, "general") == 0)
        return {};
    if (qstrnicmp(data + from, to - from, "%general") == 0)
        return QLatin1String(data + from + 1, to - from - 1) + u'/';
    QString prefix;
    prefix.reserve(to - from + 1);
    appendUnescapedKey(prefix, data, from, to);
    return prefix += u'/';
}

// A part of the file that belongs to one section: the lines from a section's header, or from the
// start, up to the next header.
struct Run {
    int from = 0;
    int to = 0;
};

// The runs of each section, by the section's prefix. Qt first cuts the file into sections at each
// line that starts with '[': the first one starts before the byte-order mark, and a section named
// twice gets both runs of lines.
using Sections = QMap<QString, QVarLengthArray<Run, 1>>;

int firstLineStart(bool isUtf8)
{
    return isUtf8 ? kUtf8MarkSize : 0;
}

Sections sectionsOf(const QByteArray& bytes, bool isUtf8)
{
    Sections sections;
    LineReader lines(bytes, firstLineStart(isUtf8), bytes.size());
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

// The settings of the lines of a file, each line read under the prefix of its section. Qt reads
// the sections in the order of their names, and a key read again takes the later value.
class Reader
{
public:
    Reader(const QByteArray& bytes, Encoding encoding) : m_bytes(bytes)
    {
        m_content.isUtf8 = bytes.startsWith(kUtf8Mark);
        m_encoding = m_content.isUtf8 ? Encoding::Utf8 : encoding;
    }

    // Reads the lines in the order of the file. Where each section's name is no less than those
    // before it, as in every file that Qt writes, that is the order of the names; and where a
    // section comes after a greater one, its keys still read as in that order unless one of them
    // was read before, from a line that may or may not come later in that order. False then, with
    // some lines read.
    bool readInFileOrder()
    {
        LineReader lines(m_bytes, firstLineStart(m_content.isUtf8), m_bytes.size());
        // Read whole once it ends, from before the byte-order mark.
        bool isFirstRunDue = m_content.isUtf8;
        QString prefix;
        QString greatest;      // of the prefixes so far
        bool isBehind = false; // the prefix is less than the greatest
        LogicalLine line;
        while (lines.next(line)) {
            if (m_bytes.at(line.start) != '[') {
                if (!isFirstRunDue && !readLine(prefix, line, isBehind))
                    return false;
                continue;
            }
            if (isFirstRunDue)
                readRun(prefix, {0, line.start});
            isFirstRunDue = false;
            prefix = sectionPrefix(m_bytes, line);
            isBehind = prefix < greatest;
            if (!isBehind)
                greatest = prefix;
            m_afterLast = m_content.values.cend();
        }
        if (isFirstRunDue)
            readRun(prefix, {0, int(m_bytes.size())});
        return true;
    }

    void readInNameOrder(const Sections& sections)
    {
        for (auto section = sections.cbegin(); section != sections.cend(); ++section)
            readSection(sections, section.key());
    }

    // The runs of one section, if the file has it.
    void readSection(const Sections& sections, const QString& prefix)
    {
        const auto section = sections.constFind(prefix);
        if (section == sections.cend())
            return;
        for (const Run& run : section.value())
            readRun(prefix, run);
    }

    Content& content() { return m_content; }
    int refusedLines() const { return m_refusedLines; }

private:
    // Qt reads a section's runs joined by line ends. Each run ends where a line starts, so reading
    // each on its own gives the same lines.
    void readRun(const QString& prefix, Run run)
    {
        LineReader lines(m_bytes, run.from, run.to);
        LogicalLine line;
        while (lines.next(line))
            readLine(prefix, line);
    }

    // False where `isBehind`, the section comes after one whose name is greater, and the key was
    // read before: whether that line comes before this one in the order of the names is not known.
    bool readLine(const QString& prefix, const LogicalLine& line, bool isBehind = false)
    {
        if (line.equals == -1)
            return true;
        const char* const data = m_bytes.constData();
        int keyEnd = line.equals;
        while (keyEnd > line.start && isBlank(data[keyEnd - 1]))
            --keyEnd;
        const QString key = keyOf(prefix, data, line.start, keyEnd, line.isKeyPlain);
        std::optional<QVariant> value =
            valueOf(m_bytes, line.equals + 1, line.end, line.isValuePlain, m_encoding, m_buffer);
        // Keys mostly come in order, after all that were read; those of a section that comes
        // behind, after the last key read. The hint makes them cheap to insert, and the value is
        // swapped in rather than copied.
        QSettings::SettingsMap& values = m_content.values;
        const int count = values.size();
        const auto inserted =
            values.insert(isBehind ? m_afterLast : values.cend(), key, QVariant());
        if (isBehind) {
            if (values.size() == count)
                return false;
            m_afterLast = std::next(inserted);
        }
        if (value) {
            inserted->swap(*value);
            if (!m_content.verbatim.isEmpty())
                m_content.verbatim.remove(key);
        } else {
            m_content.verbatim.insert(key,
                                      m_bytes.mid(line.equals + 1, line.end - line.equals - 1));
            ++m_refusedLines;
        }
        return true;
    }

    const QByteArray& m_bytes;
    Encoding m_encoding;
    Content m_content;
    int m_refusedLines = 0;
    QSettings::SettingsMap::const_iterator m_afterLast = m_content.values.cend();
    QString m_buffer; // keeps its room from one value that needs building to the next
};

} // namespace

Content parse(const QByteArray& bytes, Encoding encoding, int* refusedLines)
{
    std::optional<Reader> reader(std::in_place, bytes, encoding);
    if (!reader->readInFileOrder()) {
        reader.emplace(bytes, encoding);
        reader->readInNameOrder(sectionsOf(bytes, reader->content().isUtf8));
    }
    if (refusedLines)
        *refusedLines = reader->refusedLines();
    return std::move(reader->content());
}

// A line of a section gives a key that starts with the section's prefix, so only the sections
// whose prefixes start `key` can give it: [General]'s, and those of the texts up to each of its
// '/'. Shorter prefixes come first among the names, so they are read in the order that parse
// reads them, and the value that stays is the one that parse keeps.
QVariant valueOf(const QByteArray& bytes, Encoding encoding, const QString& key)
{
    Reader reader(bytes, encoding);
    const Sections sections = sectionsOf(bytes, reader.content().isUtf8);
    reader.readSection(sections, QString());
    for (int slash = key.indexOf(u'/'); slash != -1; slash = key.indexOf(u'/', slash + 1))
        reader.readSection(sections, key.left(slash + 1));
    return reader.content().values.value(key);
}

} // namespace crux::ini
