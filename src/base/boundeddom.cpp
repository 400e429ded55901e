#include "base/boundeddom.h"

#include "base/xmloutline.h"

#include <QXmlStreamReader>

namespace crux {
namespace {

// All the entities of a document together may add this much text.
constexpr qint64 kMaxEntityText = 1024 * 1024;

// An attribute takes four characters of a tag at least. More come only from the defaults that a
// document type declares, and from entities.
constexpr qint64 kFreeAttributes = 1024 * 1024;
constexpr qint64 kCharactersPerAttribute = 4;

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
    void append(const QDomNode& node) { parent().appendChild(node); }

    qsizetype m_length;
    XmlOutline m_outline;
    QDomDocument m_document;
    QDomNode m_parent; ///< the innermost open element
    int m_depth = 0;
    qint64 m_attributes = 0;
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
        break;
    case QXmlStreamReader::Characters:
        if (reader.isCDATA())
            append(m_document.createCDATASection(reader.text().toString()));
        else if (!reader.isWhitespace())
            append(m_document.createTextNode(reader.text().toString()));
        break;
    case QXmlStreamReader::Comment:
        append(m_document.createComment(reader.text().toString()));
        break;
    case QXmlStreamReader::ProcessingInstruction:
        append(
            m_document.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                   reader.processingInstructionData().toString()));
        break;
    case QXmlStreamReader::EntityReference:
        append(m_document.createEntityReference(reader.name().toString()));
        break;
    default:
        break;
    }
    return true;
}

// Qt's reader lets through names that XML does not allow, such as "x\y".
bool DomBuilder::startElement(const QXmlStreamReader& reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    m_attributes += attributes.size();
    m_comparisons += attributeComparisons(attributes.size());
    if (m_depth == kMaxNestingDepth || m_comparisons > attributeComparisonBound(m_length)
        || m_attributes > kFreeAttributes + m_length / kCharactersPerAttribute
        || !isXmlName(reader.qualifiedName())) {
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
