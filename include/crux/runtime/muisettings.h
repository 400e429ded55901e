#pragma once

/// \file
/// One INI group of a file that several language packs carry, read as if the copies were one.
///
///     const crux::KMuiSettings fonts("config/fonts.cfg", "Fonts", nullptr, "pt_BR");
///     fonts.value("Body", "Serif"); // from pt_BR, else pt, else the default pack

#include <crux/export.h>

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace crux {

/// The copies are those that `i18n::getFilePaths(file, lang)` finds at construction. Each is opened
/// when a lookup first needs it, and one that cannot be read counts as empty.
///
/// One thread at a time may use an object, even through its const functions.
class CRUX_EXPORT KMuiSettings : public QObject
{
public:
    KMuiSettings(const QString& file, const QString& group, QObject* parent, const QString& lang);
    ~KMuiSettings() override;

    /// The value of `key` in the first copy that has it, else `def`.
    QVariant value(const QString& key, const QVariant& def) const;

    /// The array `key[1]`, `key[2]`, ... of the first copy in which it is not empty.
    QVariantList values(const QString& key) const;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};

} // namespace crux
