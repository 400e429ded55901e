#pragma once

#include <QByteArray>
#include <QDomDocument>

#include <optional>

namespace crux {

/// How many levels of elements, or of registry keys, may lie inside one another. Qt's DOM and our
/// own tree walks are recursive, so a deeper file would overflow the stack.
constexpr int kMaxNestingDepth = 512;

/// The document in `xml`, or nothing when it is not well-formed, is nested too deep, or has a
/// document type that is longer than a page or declares entities for a large document.
std::optional<QDomDocument> parseBoundedDom(const QByteArray& xml);

} // namespace crux
