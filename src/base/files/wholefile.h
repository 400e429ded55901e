#pragma once

#include <QByteArray>
#include <QString>

#include <limits>
#include <optional>

class QFileDevice;
struct stat;

namespace crux {

/// The most that `readWholeFile` returns: what one `QByteArray` holds, less room for its header.
constexpr qint64 kLargestWholeFile = std::numeric_limits<int>::max() - 4096;

/// The bytes of the regular file at `path`, or nothing when it cannot be opened or read to its end,
/// or holds more than `maxSize` bytes. Anything else there, a FIFO or a device or a folder, reads
/// as missing; see `openRegularFile`.
///
/// The cap is judged on the file that was opened, never on what the path named a moment before,
/// and no more than a byte past it is ever read: so a file that grows while it is read, or one
/// whose size the system does not tell (as those in /proc), costs no more than the cap either.
std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxSize = kLargestWholeFile);

/// `readWholeFile`, and in `status` what the system says of the very file that was read.
std::optional<QByteArray> readWholeFile(const QString& path, struct stat& status);

/// `readWholeFile(path, status)`, or a null array and a zeroed `status` when nothing stands at
/// `path`. A file that another process puts in place or takes away meanwhile is seen as there or
/// as absent, never as neither: nothing only when the file cannot be read, or something other
/// than a regular file stands there.
std::optional<QByteArray> readWholeFileIfAny(const QString& path, struct stat& status);

/// Creates the file at `path`, or replaces it whole or not at all. Its directory must exist. False,
/// and nothing is touched, when something other than a regular file stands there.
[[nodiscard]] bool replaceFile(const QString& path, const QByteArray& content);

/// Writes `content` over the regular file at `path` in place, or creates it; its directory must
/// exist. The file keeps its owner, its mode and every other name that links to it, and needs no
/// right to write its folder: what a plain overwrite gives, where `replaceFile` would leave a new
/// file of the caller's.
///
/// The room is made sure of first, against the process's file-size limit and the disk, so a
/// destination too large for either is left as it was and a file that this call made is removed
/// again. Only a write that fails after that, on a failing disk, leaves the file part new and part
/// old. False on any failure, and when something other than a regular file stands at `path`.
[[nodiscard]] bool overwriteFile(const QString& path, const QByteArray& content);

/// Writes all of `content` to the open `file` and flushes it: false unless every byte reached the
/// file. A `QSaveFile` commits even when its own last flush failed, so whoever commits one asks
/// this first.
[[nodiscard]] bool writeWhole(QFileDevice& file, const QByteArray& content);

} // namespace crux
