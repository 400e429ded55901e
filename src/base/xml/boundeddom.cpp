#include "base/xml/boundeddom.h"

#include "base/xml/xmldecode.h"
#include "base/xml/xmloutline.h"

#include <QXmlStreamReader>

namespace crux {
namespace {

qint64 entityText(const QXmlStreamEntityDeclarations& declarations, const XmlOutline& outline)
{
    qint64 text = 0;
    for (const QXmlStreamEntityDeclaration& declaration : declarations)
        text += outline.entityUses.value(declaration.name()) * declaration.value().size();
    return text;
}

// Builds the document from the tokens of the one reader that reads the text. Each node costs Qt's
// document the same, so their number is bounded by the text alone.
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
    // The node of a token that makes no element, or a null one when it makes none at all.
    QDomNode leaf(const QXmlStreamReader& reader);

    qsizetype m_length;
    XmlOutline m_outline;
    QDomDocument m_document;
    QDomNode m_parent; ///< the innermost open element
    int m_depth = 0;
};

bool DomBuilder::add(const QXmlStreamReader& reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::DTD:
        return entityText(reader.entityDeclarations(), m_outline)
               <= kFreeEntityText + kEntityTextPerCharacter * m_length;
    case QXmlStreamReader::StartElement:
        return startElement(reader);
    case QXmlStreamReader::EndElement:
        --m_depth;
        m_parent = m_parent.parentNode();
        return true;
    default:
        if (const QDomNode node = leaf(reader); !node.isNull())
            parent().appendChild(node);
        return true;
    }
}

QDomNode DomBuilder::leaf(const QXmlStreamReader& reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::Characters:
        if (reader.isCDATA())
            return m_document.createCDATASection(reader.text().toString());
        return reader.isWhitespace() ? QDomNode()
                                     : m_document.createTextNode(reader.text().toString());
    case QXmlStreamReader::Comment:
        return m_document.createComment(reader.text().toString());
    case QXmlStreamReader::ProcessingInstruction:
        return m_document.createProcessingInstruction(
            reader.processingInstructionTarget().toString(),
            reader.processingInstructionData().toString());
    case QXmlStreamReader::EntityReference:
        return m_document.createEntityReference(reader.name().toString());
    default:
        return {};
    }
}

// Qt's reader lets through names that XML does not allow, such as "x\y".
bool DomBuilder::startElement(const QXmlStreamReader& reader)
{
    if (m_depth == kMaxNestingDepth || !isXmlName(reader.qualifiedName()))
        return false;
    QDomElement element = m_document.createElement(reader.qualifiedName().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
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
