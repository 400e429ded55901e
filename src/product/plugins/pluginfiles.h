#pragma once

// The two plug-in files are XML, enciphered with KDES under the build's plug-in key. A list ends in
// a signature of all that comes before; an attribute file is not signed.

#include "product/plugins/plugininfo.h"

#include <QByteArray>

#include <optional>

namespace crux {

constexpr QLatin1String kListFileName("plugin.plg", 10);
constexpr QLatin1String kAttributeFileName("__attr.plg", 10);

/// The list at `path` without its signature, or nothing unless the build's public key verifies it.
///
/// Parse what this returns and never the file, which may have been replaced since.
std::optional<QByteArray> verifySignedFile(const QString& path);

/// The entries in the verified `body` of a list, or nothing when it holds no list or one that is
/// not meant for the distribution of `env`.
std::optional<QList<KPluginInfo>> parsePluginList(const QByteArray& body, const KPluginEnv& env);

/// What the attribute file in `dir` says, or nothing when it is missing or damaged.
std::optional<KPluginInfo> readPluginAttr(const QString& dir);

} // namespace crux
