#pragma once

#include "base/bounds.h"

#include <QByteArray>
#include <QDomDocument>

#include <optional>

namespace crux {

/// The elements, attributes, texts, comments and instructions of the document in `xml`, or nothing
/// when it is not well-formed, gives an element or attribute a name that XML does not allow, or
/// asks for more work than any file of ours: elements nested deeper than `kMaxNestingDepth`, tags
/// crowded with thousands of attributes, over half a million nodes (or one for every 32 characters
/// of a larger file), or entities that stand for other entities or would add a megabyte of text.
///
/// The bytes are decoded once, and one reader checks that text and builds the document from it,
/// so no second reading can see another document in the same bytes. Any thread may call it.
std::optional<QDomDocument> parseBoundedDom(const QByteArray& xml);

} // namespace crux
