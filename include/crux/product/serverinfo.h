#pragma once

/// \file
/// The addresses of the suite's servers. The library itself never connects to them.
///
///     checkForUpdates(QUrl(crux::serverinfo::updateSvr()));
///
/// Each is `product::serverUrl` of the name beside it: empty when the product has no such server.
/// All functions are thread-safe.

#include <crux/export.h>

#include <QString>

namespace crux::serverinfo {

CRUX_EXPORT QString dynamicSvr();           ///< "DynamicServer"
CRUX_EXPORT QString dorvSvr();              ///< "DorvServer"
CRUX_EXPORT QString amazonSvr();            ///< "AmazonServer"
CRUX_EXPORT QString guidSyncSvr();          ///< "GuidSyncServer"
CRUX_EXPORT QString infoCollectSvr();       ///< "InfoCollectServer"
CRUX_EXPORT QString updateSvr();            ///< "UpdateServer"
CRUX_EXPORT QString updateSecSvr();         ///< "UpdateSecurityServer"
CRUX_EXPORT QString customUpdateSvr();      ///< "CustomUpdateServer"
CRUX_EXPORT QString supportSvr();           ///< "SupportServer"
CRUX_EXPORT QString notifySvr();            ///< "NotifyServer"
CRUX_EXPORT QString reinstallSvr();         ///< "ReinstallServer"
CRUX_EXPORT QString autoNomInfoSvr();       ///< "AutoNomInfoSvr"
CRUX_EXPORT QString customAutoNomInfoSvr(); ///< "CustomAutoNomInfoSvr"
CRUX_EXPORT QString infoCollectSvr_IC();    ///< "InfoCollectServerIC"
CRUX_EXPORT QString infoCollectSvr_MELL();  ///< "MInfoCollectServer"

} // namespace crux::serverinfo
