#include "base/xml/boundeddom.h"

#include "base/xml/xmldecode.h"
#include "base/xml/xmloutline.h"

#include <algorithm>

namespace crux {
namespace {

qint64 entityText(const QXmlStreamEntityDeclarations& declarations, const XmlOutline& outline)
{
    qint64 text = 0;
    for (const QXmlStreamEntityDeclaration& declaration : declarations)
        text += outline.entityUses.value(declaration.name()) * declaration.value().size();
    return text;
}

// The checks that the reader's tokens pass before anyone else sees them.
class Bounds
{
public:
    Bounds(qsizetype length, const XmlOutline& outline) : m_length(length), m_outline(outline) {}

    bool admit(const QXmlStreamReader& reader);

private:
    qsizetype m_length;
    const XmlOutline& m_outline;
    int m_depth = 0;
};

// Qt's reader lets through names that XML does not allow, such as "x\y".
bool Bounds::admit(const QXmlStreamReader& reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::DTD:
        return entityText(reader.entityDeclarations(), m_outline)
               <= kFreeEntityText + kEntityTextPerCharacter * m_length;
    case QXmlStreamReader::StartElement: {
        if (m_depth == kMaxNestingDepth || !isXmlName(reader.qualifiedName()))
            return false;
        const QXmlStreamAttributes attributes = reader.attributes();
        ++m_depth;
        return std::all_of(attributes.begin(), attributes.end(),
                           [](const QXmlStreamAttribute& attribute) {
                               return isXmlName(attribute.qualifiedName());
                           });
    }
    case QXmlStreamReader::EndElement:
        --m_depth;
        return true;
    default:
        return true;
    }
}

// Builds the document from the tokens of the one reader that reads the text. Each node costs Qt's
// document the same, so their number is bounded by the text alone.
class DomBuilder
{
public:
    void add(const QXmlStreamReader& reader);
    const QDomDocument& document() const { return m_document; }

private:
    // The document has no data until a node is made for it, and so none to share before.
    QDomNode parent() const { return m_depth > 0 ? m_parent : m_document; }
    // The node of a token that makes no element, or a null one when it makes none at all.
    QDomNode leaf(const QXmlStreamReader& reader);

    QDomDocument m_document;
    QDomNode m_parent; ///< the innermost open element
    int m_depth = 0;
};

void DomBuilder::add(const QXmlStreamReader& reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement: {
        QDomElement element = m_document.createElement(reader.qualifiedName().toString());
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            element.setAttribute(attribute.qualifiedName().toString(),
                                 attribute.value().toString());
        m_parent = parent().appendChild(element);
        ++m_depth;
        break;
    }
    case QXmlStreamReader::EndElement:
        --m_depth;
        m_parent = m_parent.parentNode();
        break;
    default:
        if (const QDomNode node = leaf(reader); !node.isNull())
            parent().appendChild(node);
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

} // namespace

bool readBoundedXml(const QByteArray& xml, const XmlTokenSink& take)
{
    const std::optional<QString> text = decodeXml(xml);
    const std::optional<XmlOutline> outline = text ? outlineXml(*text) : std::nullopt;
    if (!outline)
        return false;

    // The reader keeps its open elements on the heap, so it can look at any depth safely.
    QXmlStreamReader reader(outline->text);
    reader.setNamespaceProcessing(false);
    Bounds bounds(text->size(), *outline);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!bounds.admit(reader) || !take(reader))
            return false;
    }
    return !reader.hasError();
}

std::optional<QDomDocument> parseBoundedDom(const QByteArray& xml)
{
    DomBuilder builder;
    const bool read = readBoundedXml(xml, [&builder](const QXmlStreamReader& reader) {
        builder.add(reader);
        return true;
    });
    return read ? std::optional(builder.document()) : std::nullopt;
}

} // namespace crux
