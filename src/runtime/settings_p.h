#pragma once

#include <QString>
#include <QVariant>

namespace crux::settings {

/// The value of `key` in the application's group, else at the top level, else `def`.
QVariant queryCachedValue(const QString& key, const QVariant& def);

/// `setValue` for a value of any type.
void setSettingValue(const QString& key, const QVariant& value, bool shared);

} // namespace crux::settings
