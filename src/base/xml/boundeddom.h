#pragma once

// Qt's DOM follows whatever a file says: it nests elements by recursion, and expands entities
// however often they stand for one another; its reader compares each attribute of a tag with all
// the others. So every XML file from outside that is wanted as a document is read by
// parseBoundedDom, which builds the document from the tokens of the one bounded reading of XML:
//
//     const std::optional<QDomDocument> document = parseBoundedDom(bytes);
//     if (!document)
//         ...; // not well-formed, or it asks for more work than its size can justify
//
// The bounds stop only work that grows faster than the file: a file of any size that is read in
// time proportional to it is read whole. A caller that walks the attributes of a large element
// reads the tokens itself (boundedreader.h), for the document lists them by position only at a
// cost that grows with the position.

#include "base/xml/boundedreader.h"

#include <QByteArray>
#include <QDomDocument>

#include <optional>

namespace crux {

/// The elements, attributes, texts, comments and instructions of the document in `xml`, or nothing
/// when `BoundedXmlReader` refuses it. Any thread may call it.
std::optional<QDomDocument> parseBoundedDom(const QByteArray& xml);

} // namespace crux
