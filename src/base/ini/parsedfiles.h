#pragma once

// The settings files parsed last, kept for as long as they are among the few most recent and
// small enough, so that a file read again, unchanged, is not parsed again. The memory that they
// take is bounded, whatever the number and size of the files.

#include "base/ini/iniformat.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace crux::ini {

/// `parse(bytes, encoding)`; `digest` is `digestOf(bytes)`. Thread-safe.
Content parsedContent(const QByteArray& bytes, size_t digest, Encoding encoding);

/// The settings of the regular file at `path`, or nothing when something else stands there or it
/// cannot be read; no settings when nothing stands there. A file whose size, time and identity
/// are what they were when it was parsed last is taken to be unchanged. Thread-safe.
std::optional<Content> contentOfFile(const QString& path, Encoding encoding);

} // namespace crux::ini
