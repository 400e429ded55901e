#pragma once

// Makes plug-in files that the tests' copy of the library accepts.

#include "support/scratch.h"

namespace crux::test {

/// `xml` as an attribute file holds it.
QByteArray enciphered(QByteArray xml);

/// `body` followed by its signature, as a list holds it.
QByteArray withSignature(const QByteArray& body);

/// Makes this process the application "zil" of version 1.5.0.0, distribution number 1001.
void becomePluginHost();

/// Places in the user's add-on tree.
///@{
QString listPath(const QString& application = "zil", const QString& version = "1.5.0.0");
QString poolPath(const QString& relative);
///@}

/// Writes a signed list that has `entries` in its root, and returns `path`.
QString publishList(const QByteArray& entries, const QString& path = listPath());

} // namespace crux::test
