#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFileDevice;

namespace crux {

/// The bytes of the regular file at `path`, or nothing when it cannot be opened or read to its end.
/// Anything else there, a FIFO or a device or a folder, reads as missing; see `openRegularFile`.
std::optional<QByteArray> readWholeFile(const QString& path);

/// Creates the file at `path`, or replaces it whole or not at all. Its directory must exist. False,
/// and nothing is touched, when something other than a regular file stands there.
[[nodiscard]] bool replaceFile(const QString& path, const QByteArray& content);

/// Writes all of `content` to the open `file` and flushes it: false unless every byte reached the
/// file. A `QSaveFile` commits even when its own last flush failed, so whoever commits one asks
/// this first.
[[nodiscard]] bool writeWhole(QFileDevice& file, const QByteArray& content);

} // namespace crux
