#pragma once

/// \file
/// The switches that allow information collection. This library itself collects nothing.
///
///     crux::infocollect::setEnabled(userAgreed, crux::infocollect::CommonSwitch);
///
/// All functions are thread-safe.

#include <crux/export.h>

#include <QHash>
#include <QString>

namespace crux::infocollect {

/// A collection engine. Hosts may use further values.
enum EngineType : int {
    CommonSwitch = 0, ///< the user's consent, which governs all engines
    EventEngine = 1,  ///< the one that the collect functions consult
};

/// The kind of a dynamic event. It is not interpreted.
enum DynType : int {};

/// Whether the common switch and the engine's own are on, and collection is not globally disabled
/// (`product::isDisableGlobalInfocollect`). A switch is off until it is set; the common one is
/// read from the user's settings once.
CRUX_EXPORT bool isEnabled(EngineType type);

/// Sets a switch for this process. The common switch is also saved as the user's setting "ACUPI"
/// whenever it differs from what is saved, and not from what `isEnabled` answers: so an opt-out
/// made while collection is globally disabled is saved, and still holds when collection is enabled
/// again. A failure to save it is not reported.
CRUX_EXPORT void setEnabled(bool on, EngineType type);

/// These consult their switch and record nothing.
///@{
CRUX_EXPORT void collectEvent(const QString&, const QString&, const QString&, int, const QString&);
CRUX_EXPORT void collectEventEx(const QString&, const QString&, const QString&, const QString&,
                                const QHash<QString, QString>&, int);
CRUX_EXPORT void collectView(const QString&, const QString&);
CRUX_EXPORT void collectExpEvent(const QString&, const QString&, const QString&, const QString&,
                                 const QString&, int, const QString&);
CRUX_EXPORT void collectExpView(const QString&, const QString&, const QString&, const QString&);
CRUX_EXPORT void collectDynEvent(DynType, const QString&);
///@}

} // namespace crux::infocollect
