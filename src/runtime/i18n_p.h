#pragma once

#include <QString>
#include <QStringList>

namespace crux::i18n {

/// "OEM" if `base` has that pack, the fallback chains of `languages`, then "default". An empty
/// `base` stands for the installed packs.
QStringList lookupOrder(const QString& base, const QStringList& languages);

} // namespace crux::i18n
