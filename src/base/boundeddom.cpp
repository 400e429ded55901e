#include "base/boundeddom.h"

#include <QXmlStreamReader>

namespace crux {
namespace {

// A document type can nest too: Qt follows the brackets of a content model by recursion, and a
// chain of entities in quadratic time. A short one can do neither for long.
constexpr int kMaxDocumentTypeLength = 4096;

// Each mention of an entity may stand for a page of text.
constexpr int kMaxSizeWithEntities = 64 * 1024;

bool isHarmlessDocumentType(const QXmlStreamReader& reader, int documentSize)
{
    return reader.text().size() <= kMaxDocumentTypeLength
           && (documentSize <= kMaxSizeWithEntities || reader.entityDeclarations().isEmpty());
}

// The stream reader keeps its open elements on the heap, so it can look at any depth safely.
bool isWellFormedAndShallow(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD && !isHarmlessDocumentType(reader, xml.size()))
            return false;
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxNestingDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return !reader.hasError();
}

} // namespace

std::optional<QDomDocument> parseBoundedDom(const QByteArray& xml)
{
    QDomDocument document;
    if (!isWellFormedAndShallow(xml) || !document.setContent(xml))
        return std::nullopt;
    return document;
}

} // namespace crux
