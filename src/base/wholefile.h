#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace crux {

/// The bytes of the file at `path`, or nothing when it cannot be opened or read to its end.
std::optional<QByteArray> readWholeFile(const QString& path);

/// Creates the file at `path`, or replaces it whole or not at all. Its directory must exist.
[[nodiscard]] bool replaceFile(const QString& path, const QByteArray& content);

} // namespace crux
