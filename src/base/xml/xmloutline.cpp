#include "base/xml/xmloutline.h"

#include <algorithm>
#include <vector>

namespace crux {
namespace {

bool isXmlSpace(QChar unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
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

// A change that the reader's text makes to the text given: `length` characters at `at` become
// `replacement`. The change that ends the first piece of a split tag says how many follow.
struct Edit {
    qsizetype at, length;
    QString replacement;
    int morePieces = 0;
};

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
    bool attributeFollows() const;
    void endPieces(qsizetype tagStart);
    bool documentType();
    bool attributeList();
    bool literal(Place place);
    bool reference(Place place);
    bool namesParameterEntity() const;
    bool isAt(QStringView start) const { return m_text.mid(m_at).startsWith(start); }
    void skipPast(QStringView end);
    qsizetype skipName(qsizetype from) const;
    QString textForReader();

    const QString& m_original;
    QStringView m_text;
    std::vector<Edit> m_edits; ///< in the order of the text
    qsizetype m_at = 0;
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

// Qt's reader compares each attribute of a tag with those before it, so a start tag that holds
// more than a piece's worth goes on in more pieces. It is split only after a value that a space
// and another attribute follow, so each piece is well-formed exactly when its part of the tag is.
bool Scanner::tag()
{
    const qsizetype start = m_at;
    const bool isStartTag = !isAt(u"</");
    int attributes = 0;
    std::optional<std::size_t> firstSplit;
    for (++m_at; m_at < m_text.size() && m_text[m_at] != u'<';) {
        const QChar unit = m_text[m_at];
        if (unit == u'"' || unit == u'\'') {
            if (!literal(Place::Content))
                return false;
            if (isStartTag && ++attributes % kAttributesPerPiece == 0 && attributeFollows()) {
                const bool isFirst = !firstSplit;
                if (isFirst)
                    firstSplit = m_edits.size();
                QString pieceStart = QLatin1String(isFirst ? "><" : "/><");
                m_edits.push_back({m_at, 0, pieceStart.append(QChar(kPieceName))});
                ++m_edits[*firstSplit].morePieces;
            }
            continue;
        }
        ++m_at;
        if (unit == u'>') {
            if (firstSplit)
                endPieces(start);
            break;
        }
    }
    return true;
}

// An unterminated value leaves the scan past the end.
bool Scanner::attributeFollows() const
{
    if (m_at >= m_text.size() || !isXmlSpace(m_text[m_at]))
        return false;
    qsizetype next = m_at;
    while (next < m_text.size() && isXmlSpace(m_text[next]))
        ++next;
    return next < m_text.size() && m_text[next] != u'>' && m_text[next] != u'/'
           && m_text[next] != u'<';
}

// The last piece is an empty element like the others, and an empty-element tag gets the end tag
// of the element that its first piece starts.
void Scanner::endPieces(qsizetype tagStart)
{
    if (m_text[m_at - 2] == u'/') {
        const QStringView name = m_text.mid(tagStart + 1, skipName(tagStart + 1) - tagStart - 1);
        m_edits.push_back({m_at, 0, QStringLiteral("</").append(name).append(u'>')});
    } else {
        m_edits.push_back({m_at - 1, 1, QStringLiteral("/>")});
    }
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
        } else if (isAt(u"<!ATTLIST")) {
            if (!attributeList())
                return false;
        } else if (unit == u'"' || unit == u'\'' || unit == u'&') {
            if (!(unit == u'&' ? reference(Place::DocumentType) : literal(Place::DocumentType)))
                return false;
        } else if (namesParameterEntity()) {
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

// An element carries the attributes written in it and no others, so the reader never sees the
// declarations that would give it defaults or fixed values, or reshape the values it has.
bool Scanner::attributeList()
{
    const qsizetype start = m_at;
    m_at += qsizetype(std::size(u"<!ATTLIST")) - 1;
    // Anything else is malformed, and left for the reader to refuse.
    if (m_at == m_text.size() || !isXmlSpace(m_text[m_at]))
        return true;
    while (m_at < m_text.size() && m_text[m_at] != u'>') {
        const QChar unit = m_text[m_at];
        if (unit == u'"' || unit == u'\'') {
            const qsizetype end = m_text.indexOf(unit, m_at + 1);
            m_at = end < 0 ? m_text.size() : end + 1;
        } else if (namesParameterEntity()) {
            return false;
        } else {
            ++m_at;
        }
    }
    m_at = std::min(m_at + 1, m_text.size());
    m_edits.push_back({start, m_at - start, QString()});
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
            m_edits.push_back({m_at, 1, QStringLiteral("&#%1;").arg(unit.unicode())});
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

// Qt's reader expands a parameter entity between declarations, so one could bring in
// declarations that this scan never saw. A '%' that declares one is followed by a space.
bool Scanner::namesParameterEntity() const
{
    return m_text[m_at] == u'%' && m_at + 1 < m_text.size() && !isXmlSpace(m_text[m_at + 1]);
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

QString Scanner::textForReader()
{
    if (m_edits.empty())
        return m_original;
    QString text;
    text.reserve(m_original.size() + 4 * qsizetype(m_edits.size()));
    qsizetype copied = 0;
    for (const Edit& edit : m_edits) {
        text += m_text.mid(copied, edit.at - copied);
        if (edit.morePieces > 0)
            m_outline.splitTags.push_back({text.size() + 1, edit.morePieces});
        text += edit.replacement;
        copied = edit.at + edit.length;
    }
    text += m_text.mid(copied);
    return text;
}

} // namespace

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
