#include "base/boundeddom.h"

#include "base/xmloutline.h"

#include <QXmlStreamReader>

namespace crux {
namespace {

// All the entities of a document together may add this much text.
constexpr qint64 kMaxEntityText = qint64{1} << 20;

// Qt's document spends about a microsecond on each element, attribute or text. No file of ours
// holds half a million of them, nor, when it is larger, one for every 32 characters: an entry of a
// plug-in list takes some 20 characters for each, a registry key some 10, and a forged file of bare
// elements 4.
constexpr qint64 kFreeNodes = qint64{512} << 10;
constexpr qint64 kCharactersPerNode = 32;

qint64 entityText(const QXmlStreamEntityDeclarations& declarations, const XmlOutline& outline)
{
    qint64 text = 0;
    for (const QXmlStreamEntityDeclaration& declaration : declarations)
        text += outline.entityUses.value(declaration.name()) * declaration.value().size();
    return text;
}

// Builds the document from the tokens of the one reader that reads the text, and gives up as soon
// as the document asks for more than its size would justify.
class DomBuilder
{
public:
    DomBuilder(qsizetype length, XmlOutline outline)
        : m_length(length), m_outline(std::move(outline))
    {}

    bool add(const QXmlStreamReader& reader);
    const QDomDocument& document() const { return m_document; }

private:
    bool startElement(const QXmlStreamReader& reader);
    // The document has no data until a node is made for it, and so none to share before.
    QDomNode parent() const { return m_depth > 0 ? m_parent : m_document; }
    bool makeRoom(qint64 nodes);
    bool append(const QDomNode& node);

    qsizetype m_length;
    XmlOutline m_outline;
    QDomDocument m_document;
    QDomNode m_parent; ///< the innermost open element
    int m_depth = 0;
    qint64 m_nodes = 0;
    qint64 m_comparisons = 0;
};

bool DomBuilder::add(const QXmlStreamReader& reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::DTD:
        return entityText(reader.entityDeclarations(), m_outline) <= kMaxEntityText;
    case QXmlStreamReader::StartElement:
        return startElement(reader);
    case QXmlStreamReader::EndElement:
        --m_depth;
        m_parent = m_parent.parentNode();
        return true;
    case QXmlStreamReader::Characters:
        if (reader.isCDATA())
            return append(m_document.createCDATASection(reader.text().toString()));
        return reader.isWhitespace() || append(m_document.createTextNode(reader.text().toString()));
    case QXmlStreamReader::Comment:
        return append(m_document.createComment(reader.text().toString()));
    case QXmlStreamReader::ProcessingInstruction:
        return append(
            m_document.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                   reader.processingInstructionData().toString()));
    case QXmlStreamReader::EntityReference:
        return append(m_document.createEntityReference(reader.name().toString()));
    default:
        return true;
    }
}

// Qt's reader lets through names that XML does not allow, such as "x\y".
bool DomBuilder::startElement(const QXmlStreamReader& reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    m_comparisons += attributeComparisons(attributes.size());
    if (m_depth == kMaxNestingDepth || m_comparisons > attributeComparisonBound(m_length)
        || !makeRoom(attributes.size() + 1) || !isXmlName(reader.qualifiedName())) {
        return false;
    }
    QDomElement element = m_document.createElement(reader.qualifiedName().toString());
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (!isXmlName(attribute.qualifiedName()))
            return false;
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    }
    m_parent = parent().appendChild(element);
    ++m_depth;
    return true;
}

bool DomBuilder::makeRoom(qint64 nodes)
{
    m_nodes += nodes;
    return m_nodes <= kFreeNodes + m_length / kCharactersPerNode;
}

bool DomBuilder::append(const QDomNode& node)
{
    parent().appendChild(node);
    return makeRoom(1);
}

} // namespace

std::optional<QDomDocument> parseBoundedDom(const QByteArray& xml)
{
    const std::optional<QString> text = decodeXml(xml);
    std::optional<XmlOutline> outline = text ? outlineXml(*text) : std::nullopt;
    if (!outline)
        return std::nullopt;

    // The reader keeps its open elements on the heap, so it can look at any depth safely.
    QXmlStreamReader reader(outline->text);
    reader.setNamespaceProcessing(false);
    DomBuilder builder(text->size(), std::move(*outline));
    while (!reader.atEnd()) {
        reader.readNext();
        if (!builder.add(reader))
            return std::nullopt;
    }
    if (reader.hasError())
        return std::nullopt;
    return builder.document();
}

} // namespace crux
