#include "base/xml/boundedreader.h"

#include "base/xml/xmldecode.h"

#include <QSet>

#include <algorithm>

namespace crux {
namespace {

std::optional<XmlOutline> outlineOf(const std::optional<QString>& text)
{
    return text ? outlineXml(*text) : std::nullopt;
}

// What expanding the entities costs: their text, and the comparisons that Qt's reader makes among
// the attributes of a tag in that text, whole, since an entity is never read in pieces.
qint64 entityWork(const QXmlStreamEntityDeclarations& declarations, const XmlOutline& outline)
{
    qint64 work = 0;
    for (const QXmlStreamEntityDeclaration& declaration : declarations) {
        const QStringRef value = declaration.value();
        const qint64 attributes = value.count(u'=');
        work += outline.entityUses.value(declaration.name())
                * (value.size() + attributes * (attributes - 1) / 2);
    }
    return work;
}

// Qt's reader lets through names that XML does not allow, such as "x\y".
bool haveXmlNames(const QXmlStreamAttributes& attributes)
{
    return std::all_of(attributes.begin(), attributes.end(), [](const QXmlStreamAttribute& each) {
        return isXmlName(each.qualifiedName());
    });
}

} // namespace

// The reader keeps its open elements on the heap, so it can look at any depth safely.
BoundedXmlReader::BoundedXmlReader(const QByteArray& xml)
    : m_text(decodeXml(xml)), m_outline(outlineOf(m_text)),
      m_reader(m_outline ? m_outline->text : QString()), m_isRefused(!m_outline)
{
    m_reader.setNamespaceProcessing(false);
}

bool BoundedXmlReader::readNext()
{
    if (m_isRefused || m_reader.atEnd())
        return false;
    m_isSplit = false;
    m_reader.readNext();
    if (m_reader.hasError())
        return false;
    m_isRefused = !accept();
    return !m_isRefused;
}

bool BoundedXmlReader::isComplete() const
{
    return !m_isRefused && m_reader.atEnd() && !m_reader.hasError();
}

QStringView BoundedXmlReader::name() const
{
    return m_isSplit ? QStringView(m_splitName) : QStringView(m_reader.qualifiedName());
}

bool BoundedXmlReader::accept()
{
    switch (m_reader.tokenType()) {
    case QXmlStreamReader::DTD:
        return entityWork(m_reader.entityDeclarations(), *m_outline)
               <= kFreeEntityText + kEntityTextPerCharacter * m_text->size();
    case QXmlStreamReader::StartElement:
        return takeStartElement();
    case QXmlStreamReader::EndElement:
        --m_depth;
        return true;
    default:
        return true;
    }
}

bool BoundedXmlReader::takeStartElement()
{
    m_attributes = m_reader.attributes();
    if (m_depth == kMaxNestingDepth || !isXmlName(m_reader.qualifiedName())
        || !haveXmlNames(m_attributes))
        return false;
    ++m_depth;
    // The reader reports each start tag just past its '>'. One that it passed by unreported would
    // leave its pieces to be taken for elements, so the document is refused instead.
    const std::vector<SplitTag>& splitTags = m_outline->splitTags;
    if (m_nextSplitTag == splitTags.size())
        return true;
    const qint64 offset = m_reader.characterOffset();
    const SplitTag& next = splitTags[m_nextSplitTag];
    if (offset != next.firstPieceEnd)
        return offset < next.firstPieceEnd;
    ++m_nextSplitTag;
    return takePieces(next.morePieces);
}

// The pieces follow the first at once, each an empty element. Qt's reader compares the names
// within each piece, and a hash those of the whole tag.
bool BoundedXmlReader::takePieces(int pieces)
{
    m_splitName = m_reader.qualifiedName().toString();
    QXmlStreamAttributes all;
    QSet<QString> names;
    const auto take = [&](const QXmlStreamAttributes& attributes) {
        for (const QXmlStreamAttribute& attribute : attributes) {
            const QString name = attribute.qualifiedName().toString();
            if (names.contains(name))
                return false;
            names.insert(name);
            all.append(name, attribute.value().toString());
        }
        return true;
    };
    if (!take(m_attributes))
        return false;
    for (int piece = 0; piece < pieces; ++piece) {
        if (m_reader.readNext() != QXmlStreamReader::StartElement
            || m_reader.qualifiedName() != QChar(kPieceName))
            return false;
        const QXmlStreamAttributes attributes = m_reader.attributes();
        if (!haveXmlNames(attributes) || !take(attributes)
            || m_reader.readNext() != QXmlStreamReader::EndElement)
            return false;
    }
    m_attributes = std::move(all);
    m_isSplit = true;
    return true;
}

} // namespace crux
