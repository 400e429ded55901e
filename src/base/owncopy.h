#pragma once

// What the library keeps past a call is its own copy. Qt's copies share data, and a literal's data
// lies in the module that defined it: a `QStringLiteral` key of a plug-in would be read from a
// module that is gone by the time the process saves at exit.
//
//     m_values.insert(ownCopy(key), ownCopy(value));

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace crux {

/// `text`, or a copy of it in memory of its own where its data is a literal's or someone else's.
QString ownCopy(const QString& text);
QByteArray ownCopy(const QByteArray& bytes);

/// `value` with every text and byte array in it made an `ownCopy`, in lists and maps too. A value
/// of any other type is kept as it is.
QVariant ownCopy(const QVariant& value);

} // namespace crux
