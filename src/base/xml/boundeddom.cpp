#include "base/xml/boundeddom.h"

namespace crux {
namespace {

// Builds the document from the tokens of the one reader that reads the text. Each node costs Qt's
// document the same, so their number is bounded by the text alone.
class DomBuilder
{
public:
    void add(const BoundedXmlReader& reader);
    const QDomDocument& document() const { return m_document; }

private:
    void startElement(const BoundedXmlReader& reader);
    // The document has no data until a node is made for it, and so none to share before.
    QDomNode parent() const { return m_depth > 0 ? m_parent : m_document; }
    // The node of a token that makes no element, or a null one when it makes none at all.
    QDomNode leaf(const QXmlStreamReader& token);

    QDomDocument m_document;
    QDomNode m_parent; ///< the innermost open element
    int m_depth = 0;
};

void DomBuilder::add(const BoundedXmlReader& reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        startElement(reader);
        return;
    case QXmlStreamReader::EndElement:
        --m_depth;
        m_parent = m_parent.parentNode();
        return;
    default:
        if (const QDomNode node = leaf(reader.token()); !node.isNull())
            parent().appendChild(node);
    }
}

QDomNode DomBuilder::leaf(const QXmlStreamReader& token)
{
    switch (token.tokenType()) {
    case QXmlStreamReader::Characters:
        if (token.isCDATA())
            return m_document.createCDATASection(token.text().toString());
        return token.isWhitespace() ? QDomNode()
                                    : m_document.createTextNode(token.text().toString());
    case QXmlStreamReader::Comment:
        return m_document.createComment(token.text().toString());
    case QXmlStreamReader::ProcessingInstruction:
        return m_document.createProcessingInstruction(
            token.processingInstructionTarget().toString(),
            token.processingInstructionData().toString());
    case QXmlStreamReader::EntityReference:
        return m_document.createEntityReference(token.name().toString());
    default:
        return {};
    }
}

void DomBuilder::startElement(const BoundedXmlReader& reader)
{
    QDomElement element = m_document.createElement(reader.name().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    m_parent = parent().appendChild(element);
    ++m_depth;
}

} // namespace

std::optional<QDomDocument> parseBoundedDom(const QByteArray& xml)
{
    BoundedXmlReader reader(xml);
    DomBuilder builder;
    while (reader.readNext())
        builder.add(reader);
    if (!reader.isComplete())
        return std::nullopt;
    return builder.document();
}

} // namespace crux
