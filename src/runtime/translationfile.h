#pragma once

// Qt's translator trusts the tables inside a translation file: a lookup follows their offsets and
// lengths wherever they point, and language packs are downloaded. So no file reaches Qt before a
// check of ours has followed every path that a lookup can take through the very bytes that Qt
// is then given:
//
//     if (std::unique_ptr<QTranslator> translator = loadTranslationFile(path))
//         QCoreApplication::installTranslator(translator.release());
//
// A translator keeps its copy of the bytes for as long as it lives, whatever becomes of the file.

#include <QByteArray>
#include <QString>
#include <QTranslator>

#include <memory>

namespace crux {

/// How many zero bytes follow the file in the copy that `loadTranslation` hands to Qt.
constexpr int kTranslationPadding = 256;

/// Whether every lookup that Qt's translator can make in `file` stays inside it, or ends in the
/// kTranslationPadding zeros after it. A file that names other files to load with it
/// fails too: Qt would read those by itself.
bool isSoundTranslation(const QByteArray& file);

/// A translator on `file`, or null when the file fails the check or Qt does not load it.
std::unique_ptr<QTranslator> loadTranslation(QByteArray file);

/// A translator on the translation file at `path`, which is read once, or null when it cannot be
/// read whole (see `readWholeFile`) or `loadTranslation` refuses it. `readable`, when given, tells
/// the two apart.
std::unique_ptr<QTranslator> loadTranslationFile(const QString& path, bool* readable = nullptr);

} // namespace crux
