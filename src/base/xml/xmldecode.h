#pragma once

// The one decoding of an XML file's bytes into the text that the bounded reading of XML looks over
// and builds from, so that both see the same document. It keeps and builds nothing beyond the call,
// since it may run while the process ends.

#include <QByteArray>
#include <QString>

#include <optional>

namespace crux {

/// The text of an XML file as XML decodes it: by its byte-order mark, else by the width of its
/// first character, else by the encoding its declaration names, else as UTF-8. The bytes of an
/// incomplete last code unit of UTF-16 or UTF-32 are dropped. Nothing when that encoding is
/// unknown or the bytes are not written in it. Any thread may call it.
std::optional<QString> decodeXml(const QByteArray& xml);

} // namespace crux
