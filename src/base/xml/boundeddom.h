#pragma once

// Qt's DOM follows whatever a file says: it nests elements by recursion, compares each attribute
// of a tag with all the others, and expands entities however often they stand for one another.
// So every XML file from outside is read by parseBoundedDom, which decodes the bytes once, looks
// the text over with a plain scan, and builds the document from that same text itself:
//
//     const std::optional<QDomDocument> document = parseBoundedDom(bytes);
//     if (!document)
//         ...; // not well-formed, or it asks for more work than its size can justify
//
// The bounds stop only work that grows faster than the file: a file of any size that is read in
// time proportional to it is read whole. A reader that wants records rather than a document takes
// the same checked tokens from readBoundedXml, and never pays for nodes it would throw away.

#include "base/bounds.h"

#include <QByteArray>
#include <QDomDocument>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

namespace crux {

/// The entities of a document together may add this much text, and four characters more for each
/// character of the document.
constexpr qint64 kFreeEntityText = qint64{1} << 20;
constexpr qint64 kEntityTextPerCharacter = 4;

/// The elements, attributes, texts, comments and instructions of the document in `xml`, or nothing
/// when it is not well-formed, gives an element or attribute a name that XML does not allow, or
/// asks for more work than its size can justify: elements nested deeper than `kMaxNestingDepth`,
/// tags crowded with more attributes than `outlineXml` allows, entities that stand for other
/// entities or add more text than the bound above, or a document type that names a parameter
/// entity.
///
/// An element has the attributes written in it: the defaults and fixed values of an attribute-list
/// declaration are never added, and values are never reshaped by the type it declares.
///
/// The bytes are decoded once, and one reader checks that text and builds the document from it,
/// so no second reading can see another document in the same bytes. Any thread may call it.
std::optional<QDomDocument> parseBoundedDom(const QByteArray& xml);

/// Takes each token of the reader in turn, and answers whether to read on.
using XmlTokenSink = std::function<bool(const QXmlStreamReader& reader)>;

/// Reads `xml` as parseBoundedDom does and hands each token that passes its checks to `take`, in
/// document order. True when the whole text was read and is well-formed; false as soon as a check
/// fails, the reader meets an error or `take` answers false, with the tokens taken until then.
bool readBoundedXml(const QByteArray& xml, const XmlTokenSink& take);

} // namespace crux
