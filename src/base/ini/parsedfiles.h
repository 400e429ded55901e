#pragma once

// The settings files parsed last, kept for as long as they are among the few most recent and
// small enough, so that a file read again, unchanged, is not parsed again. The memory that they
// take is bounded, whatever the number and size of the files; a file too large to keep is read
// only as far as the key asked for needs.

#include "base/ini/iniformat.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace crux::ini {

/// `parse(bytes, encoding)`; `digest` is `digestOf(bytes)`. Thread-safe.
Content parsedContent(const QByteArray& bytes, size_t digest, Encoding encoding);

/// The value of `key` in the regular file at `path`; an invalid one when nothing or something
/// else stands there or it cannot be read. A file whose size, time and identity are what they
/// were when it was parsed last is taken to be unchanged, and so are the same bytes under a new
/// time. Thread-safe.
QVariant valueInFile(const QString& path, Encoding encoding, const QString& key);

} // namespace crux::ini
