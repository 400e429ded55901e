#include "base/xmloutline.h"

#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <vector>

namespace crux {
namespace {

// A declaration is a line at most; "<?xml-stylesheet" and the like are instructions, not one.
constexpr int kMaxDeclarationLength = 1024;

// Any one tag may cost this many comparisons, as a tag of about 4,000 attributes does. Beyond that,
// four for each character cost about what Qt's reader spends on the text itself, and let through a
// file of any size whose tags hold a hundred attributes of twenty characters.
constexpr qint64 kFreeComparisons = qint64{1} << 23;
constexpr qint64 kComparisonsPerCharacter = 4;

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

QTextCodec* declaredCodec(const QByteArray& xml)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^>]*?\bencoding\s*=\s*(["'])([A-Za-z][\w.-]*)\1)"));
    const QRegularExpressionMatch match =
        declaration.match(QString::fromLatin1(xml.left(kMaxDeclarationLength)));
    return QTextCodec::codecForName(match.hasMatch() ? match.captured(2).toLatin1() : "UTF-8");
}

QTextCodec* codecOf(const QByteArray& xml)
{
    if (QTextCodec* const marked = QTextCodec::codecForUtfText(xml, nullptr))
        return marked;
    if (const char* const name = codecNameByWidth(xml))
        return QTextCodec::codecForName(name);
    return declaredCodec(xml);
}

struct Range {
    char32_t first, last;
};

constexpr Range kNameStarts[] = {
    {':', ':'},       {'A', 'Z'},       {'_', '_'},       {'a', 'z'},
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
    {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
};
constexpr Range kNameRests[] = {
    {'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040},
};

template <std::size_t N>
bool isIn(const Range (&ranges)[N], char32_t code)
{
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [code](Range range) { return range.first <= code && code <= range.last; });
}

bool isPredefinedEntity(QStringView name)
{
    return name == u"lt" || name == u"gt" || name == u"amp" || name == u"apos" || name == u"quot";
}

// Qt's reader takes "&e$;" for a reference to "e$", so a name here runs on to whatever cannot
// stand in any name.
bool endsName(QChar unit)
{
    return unit.isSpace() || unit == u';' || unit == u'<' || unit == u'>' || unit == u'&'
           || unit == u'"' || unit == u'\'';
}

// Whether the character reference "&#`digits`;" stands for the '&' or '%' that begins a reference.
bool makesReference(QStringView digits)
{
    bool isNumber = false;
    const uint code = digits.startsWith(u'x') ? digits.mid(1).toString().toUInt(&isNumber, 16)
                                              : digits.toString().toUInt(&isNumber, 10);
    return isNumber && (code == '&' || code == '%');
}

// Walks the text as a reader of XML would, as far as tags, literals and references go.
class Scanner
{
public:
    explicit Scanner(const QString& text) : m_original(text), m_text(text) {}

    std::optional<XmlOutline> outline();

private:
    // Where a reference stands decides what it may name.
    enum class Place { Content, DocumentType };

    bool markup();
    bool tag();
    bool documentType();
    bool literal(Place place);
    bool reference(Place place);
    bool isAt(QStringView start) const { return m_text.mid(m_at).startsWith(start); }
    void skipPast(QStringView end);
    qsizetype skipName(qsizetype from) const;
    QString textForReader() const;

    const QString& m_original;
    QStringView m_text;
    std::vector<qsizetype> m_spacesInValues;
    qsizetype m_at = 0;
    qint64 m_comparisons = 0;
    XmlOutline m_outline;
};

std::optional<XmlOutline> Scanner::outline()
{
    while (m_at < m_text.size()) {
        bool fine = true;
        if (m_text[m_at] == u'<')
            fine = markup();
        else if (m_text[m_at] == u'&')
            fine = reference(Place::Content);
        else
            ++m_at;
        if (!fine)
            return std::nullopt;
    }
    m_outline.text = textForReader();
    return std::move(m_outline);
}

bool Scanner::markup()
{
    if (isAt(u"<!--"))
        skipPast(u"-->");
    else if (isAt(u"<![CDATA["))
        skipPast(u"]]>");
    else if (isAt(u"<?"))
        skipPast(u"?>");
    else if (isAt(u"<!DOCTYPE"))
        return documentType();
    else
        return tag();
    return true;
}

// Every attribute has one '=' outside its value, and a value can hold no '<'.
bool Scanner::tag()
{
    qint64 attributes = 0;
    for (++m_at; m_at < m_text.size() && m_text[m_at] != u'<';) {
        const QChar unit = m_text[m_at];
        if (unit == u'"' || unit == u'\'') {
            if (!literal(Place::Content))
                return false;
            continue;
        }
        ++m_at;
        if (unit == u'>')
            break;
        attributes += unit == u'=';
    }
    m_comparisons += attributeComparisons(attributes);
    return m_comparisons <= attributeComparisonBound(m_text.size());
}

bool Scanner::documentType()
{
    int brackets = 0;
    for (m_at += 2; m_at < m_text.size();) {
        const QChar unit = m_text[m_at];
        if (isAt(u"<!--")) {
            skipPast(u"-->");
        } else if (isAt(u"<?")) {
            skipPast(u"?>");
        } else if (unit == u'"' || unit == u'\'' || unit == u'&') {
            if (!(unit == u'&' ? reference(Place::DocumentType) : literal(Place::DocumentType)))
                return false;
        } else {
            ++m_at;
            brackets += (unit == u'[') - (unit == u']');
            if (unit == u'>' && brackets <= 0)
                return true;
        }
    }
    return true;
}

bool Scanner::literal(Place place)
{
    const QChar quote = m_text[m_at++];
    while (m_at < m_text.size() && m_text[m_at] != quote) {
        const QChar unit = m_text[m_at];
        if (unit == u'&') {
            if (!reference(place))
                return false;
            continue;
        }
        if (place == Place::Content && (unit == u'\t' || unit == u'\n' || unit == u'\r'))
            m_spacesInValues.push_back(m_at);
        ++m_at;
    }
    ++m_at;
    return true;
}

// In a document type, an entity must not name another, nor a character reference make the '&' or
// '%' that would begin a reference once the entity is expanded. Then expanding an entity costs no
// more than its text.
bool Scanner::reference(Place place)
{
    const qsizetype start = ++m_at;
    if (start < m_text.size() && m_text[start] == u'#') {
        m_at = skipName(start + 1);
        return place == Place::Content || !makesReference(m_text.mid(start + 1, m_at - start - 1));
    }
    m_at = skipName(start);
    if (m_at == start || m_at >= m_text.size() || m_text[m_at] != u';')
        return true;
    const QStringView name = m_text.mid(start, m_at - start);
    if (isPredefinedEntity(name))
        return true;
    ++m_outline.entityUses[name];
    return place == Place::Content;
}

void Scanner::skipPast(QStringView end)
{
    const qsizetype found = m_text.indexOf(end, m_at);
    m_at = found < 0 ? m_text.size() : found + end.size();
}

qsizetype Scanner::skipName(qsizetype from) const
{
    while (from < m_text.size() && !endsName(m_text[from]))
        ++from;
    return from;
}

QString Scanner::textForReader() const
{
    if (m_spacesInValues.empty())
        return m_original;
    QString text;
    text.reserve(m_original.size() + 4 * qsizetype(m_spacesInValues.size()));
    qsizetype copied = 0;
    for (const qsizetype space : m_spacesInValues) {
        text += m_text.mid(copied, space - copied);
        text += QStringLiteral("&#%1;").arg(m_text[space].unicode());
        copied = space + 1;
    }
    text += m_text.mid(copied);
    return text;
}

} // namespace

std::optional<QString> decodeXml(const QByteArray& xml)
{
    QTextCodec* const codec = codecOf(xml);
    if (!codec)
        return std::nullopt;
    QTextCodec::ConverterState state;
    QString text = codec->toUnicode(xml.constData(), xml.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return std::nullopt;
    return text;
}

qint64 attributeComparisonBound(qsizetype length)
{
    return kFreeComparisons + kComparisonsPerCharacter * length;
}

std::optional<XmlOutline> outlineXml(const QString& text)
{
    return Scanner(text).outline();
}

bool isXmlName(QStringView name)
{
    for (qsizetype at = 0; at < name.size(); ++at) {
        char32_t code = name[at].unicode();
        if (name[at].isHighSurrogate() && at + 1 < name.size() && name[at + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(name[at], name[at + 1]);
        const bool isFirst = at == 0;
        at += code > 0xFFFF;
        if (!isIn(kNameStarts, code) && (isFirst || !isIn(kNameRests, code)))
            return false;
    }
    return !name.isEmpty();
}

} // namespace crux
