#pragma once

/// \file
/// Which edition of the product is installed, which features it has, and how its windows run.
///
///     if (crux::product::isSupported("CloudFonts") && !crux::product::isEnterprise())
///         offerFonts(crux::product::serverUrl("FontServer"));
///
/// The answers come from the product configuration (see configs.h) and the user's settings. What
/// is absent gives 0, false or an empty string. All functions are thread-safe.

#include <crux/export.h>

#include <QString>
#include <QStringList>

namespace crux::product {

// The configuration

/// "Product/<name>", converted. `flags` are `KProductConfigsReader::ReadFlags`.
///@{
CRUX_EXPORT int getInt(const QString& name);
CRUX_EXPORT bool getBool(const QString& name);
CRUX_EXPORT QString getString(const QString& name, unsigned int flags);
CRUX_EXPORT QStringList getStringList(const QString& name, unsigned int flags);
///@}

/// "Support/<name>"
CRUX_EXPORT bool isSupported(const QString& name);
/// "Patent/<name>", for this application and language if there is such an entry.
CRUX_EXPORT bool isPatentGranted(const QString& name);
/// "Server/<name>", for this application and language if there is such an entry.
CRUX_EXPORT QString serverUrl(const QString& name);

// The edition

/// The entries of the group "Product" that these are named after.
///@{
CRUX_EXPORT QString vekName();
CRUX_EXPORT QString versionName();
CRUX_EXPORT QString subVersionName();
CRUX_EXPORT int versionID();
CRUX_EXPORT int subVersionID();
CRUX_EXPORT int regionID();
CRUX_EXPORT int companyVersionId();
///@}

/// "Setup/Industry"
CRUX_EXPORT QString industryNumber();
/// Whether `versionID()` is 0, as it is in an installation that has none.
CRUX_EXPORT bool isEnterprise();
/// Whether `versionID()` is 6.
CRUX_EXPORT bool isOverseasVersion();
/// Always true.
CRUX_EXPORT bool isDomestic();
/// "Support/GDPRVersion"
CRUX_EXPORT bool isSupportGDPRVersion();
/// "Support/ReportAllInfoToDataWarehouse"
CRUX_EXPORT bool isReportAllInfoToDataWarehouse();
/// "Support/ZILPDFStandalone"
CRUX_EXPORT bool IsPDFStandAloneVersion();

// This installation and its user

/// Whether the user's setting "6.0/Common/disableGlobalInfoCollect" is "1" or the product has
/// "Support/DisableGlobalInfoCollect"; or, unless `ignoreWarehouse`, it reports to the warehouse.
CRUX_EXPORT bool isDisableGlobalInfocollect(bool ignoreWarehouse);

/// The distribution channel: the user's setting "6.0/Common/DistSrc", else "Setup/PipeNumber",
/// else "Product/DistributionChannelNumber". Kept.
CRUX_EXPORT QString distribNumber();

/// "Support/HttpsSecurityBypass" in the enterprise edition; in the others, whether the user's
/// common setting "htsecbypass" is a number other than 0. Kept.
CRUX_EXPORT bool isHttpsSecurityBypass();

/// Whether the user's common setting "cainfoverifypeer" is a number other than 0; so it is false
/// by default. Kept.
CRUX_EXPORT bool isCainfoVerifyPeer();

/// The days since the recorded "RealInstallTime": -1 without one, 0 when it is unreadable. Kept.
CRUX_EXPORT int getInstalledDays();

/// Whether the UI language is th_TH.
CRUX_EXPORT bool isThaiFeatureOpen();

/// Whether the local standard time is not eight whole hours ahead of UTC. Kept.
CRUX_EXPORT bool isForeignUsers();

/// Whether the host is in shield mode, which it is asked once through the "GetHostInterface" that
/// it may export. `force` turns the mode on for the rest of the process.
CRUX_EXPORT bool isShieldMode(bool force);

// The window mode
//
// It follows the setting "AppComponentMode", which the configuration tool writes, and without it
// the installation's theme and "Support/Vantarel".

/// Whether each component has a window of its own. The first answer is kept; `recompute` gives a
/// fresh one and leaves the kept one alone.
CRUX_EXPORT bool isIndependentMode(bool recompute);

/// Always a fresh answer.
CRUX_EXPORT bool isIndependentModeEx();

/// Whether the classic interface is shown. Kept; `reset` makes it false from now on.
CRUX_EXPORT bool isClassicUI(bool reset);

/// Whether the new interface runs without its shell. Kept; `recompute` replaces the kept answer.
CRUX_EXPORT bool isVantaShelllessMode(bool recompute);

} // namespace crux::product
