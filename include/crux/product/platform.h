#pragma once

/// \file
/// What the suite's modules ask on every platform. Here the process is never a store package, and
/// most answers are fixed.
///
///     const QString data = crux::uwp::isUwpProcess() ? crux::uwp::uwpAppdata() : ownData();
///
/// The functions are thread-safe; the classes follow the rules of `QSettings`.

#include <crux/export.h>

#include <QSettings>
#include <QString>

namespace crux {

/// Whether "lib<name>.so" lies beside the executable.
CRUX_EXPORT bool hasLibrary(const QString& name);

/// Always false.
CRUX_EXPORT bool isVldTurnedOn();

/// Opens nothing and returns false.
CRUX_EXPORT bool gotoUri(const QString& uri);

/// The store platform's settings, inside the groups of the process's organisation and product.
///
/// Their INI file is "/uwp.dat", at the root of the file system, which few users can write.
class CRUX_EXPORT KUWPSettings : public QSettings
{
public:
    KUWPSettings();
    ~KUWPSettings() override;
};

/// `KUWPSettings`, inside the further groups "6.0" and "Common".
class CRUX_EXPORT KUWPCommonSettings : public KUWPSettings
{
public:
    KUWPCommonSettings();
    ~KUWPCommonSettings() override;
};

namespace uwp {

/// Does nothing.
CRUX_EXPORT void initUwpEnvPath();

/// Always false.
///@{
CRUX_EXPORT bool isUwpVersion();
CRUX_EXPORT bool isUwpProcess();
///@}

/// The suite's identifier as a store package: a fixed text.
CRUX_EXPORT QString appUniqueName();

/// Always a null string.
///@{
CRUX_EXPORT QString packageFullName();
CRUX_EXPORT QString uwpimpPath();
CRUX_EXPORT QString uwpAppdata();
CRUX_EXPORT QString uwpLocalAppdata();
CRUX_EXPORT QString appDataPath(bool);
CRUX_EXPORT QString installRoot();
///@}

/// Opens nothing and returns false.
CRUX_EXPORT bool gotoUrl(const wchar_t* url);

} // namespace uwp
} // namespace crux
