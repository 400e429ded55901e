#pragma once

/// \file
/// The product configuration: "cfgs/product.dat" beside the executable, which is enciphered, and
/// "cfgs/oem.ini", whose entries, enciphered or plain, take precedence.
///
///     using Reader = crux::KProductConfigsReader;
///     QString name = crux::configs::getString("Product/VersionName", Reader::AllFiles);
///
/// A missing or damaged file reads as an empty one, and neither is ever written. An answer, once
/// found, is kept. Everything here is thread-safe.

#include <crux/export.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace crux {

/// Answers keys of the form "group/name" from a product file and an OEM file.
class CRUX_EXPORT KProductConfigsReader
{
public:
    /// Where a key is looked for, and under which other names.
    enum ReadFlags : unsigned int {
        OemEnciphered = 1,
        OemPlain = 2,
        ProductEnciphered = 4,
        AllFiles = OemEnciphered | OemPlain | ProductEnciphered,
        ApplicationGroupFirst = 8,  ///< "group.<application>" before "group"
        LanguageVariantsFirst = 16, ///< "name[<language>]", for each user language, before "name"
    };

    KProductConfigsReader(const QString& productPath, const QString& oemPath);
    ~KProductConfigsReader();

    /// The value of `key`, or an invalid one. Every name of `fallbackKeys` is tried in the OEM
    /// file before any is tried in the product file.
    ///
    /// "Support/DocPermission" is answered only for the UI language zh_CN in the time zone UTC+8.
    QVariant value(const QString& key, unsigned int flags);

    /// The first array `key[1]`, `key[2]`, ... that is not empty, searched for like `value`.
    QVariantList array(const QString& key, unsigned int flags);

    /// The (group, name) pairs that stand for `key`, in the order in which they are tried.
    QList<QPair<QString, QString>> fallbackKeys(const QString& key, unsigned int flags);

private:
    Q_DISABLE_COPY_MOVE(KProductConfigsReader)

    struct Private;
    const std::unique_ptr<Private> d;
};

namespace configs {

/// `KProductConfigsReader::value` of the installation's files, as it is or converted. An absent
/// key gives an invalid value, an empty string or list, 0 or false.
///@{
CRUX_EXPORT QVariant getValue(const QString& key, unsigned int flags);
CRUX_EXPORT QString getString(const QString& key, unsigned int flags);
CRUX_EXPORT QStringList getStringList(const QString& key, unsigned int flags);
CRUX_EXPORT int getInt(const QString& key, unsigned int flags);
CRUX_EXPORT bool getBool(const QString& key, unsigned int flags);
///@}

/// `KProductConfigsReader::array` of the installation's files; empty when there is none.
CRUX_EXPORT QVariantList getArray(const QString& key, unsigned int flags);

/// Always an empty string.
CRUX_EXPORT QString getRawConfig(const QString& key);

/// The paths of "oem.ini", "product.dat" and the certificate bundle "cacert.pem", which need not
/// exist.
///@{
CRUX_EXPORT QString oemConfigFilePath();
CRUX_EXPORT QString productConfigFilePath();
CRUX_EXPORT QString getCacertFilePath();
///@}

} // namespace configs
} // namespace crux
