#pragma once

/// \file
/// The unit in which the user wants lengths shown, kept for each version and application:
///
///     crux::locale::setMeasurementUnit(crux::locale::KMeasurementUnit::Millimetre);
///     crux::locale::measurementUnit(); // Millimetre, also in the next process
///
/// Both act on `current()`, under the thread rule of <crux/locale/state.h>. The setter must run
/// alone.

#include <crux/export.h>
#include <crux/locale/localeobject.h>

namespace crux::locale {

/// `KLocale::measurementUnit` of the current object; `Unset` when there is none.
CRUX_EXPORT KMeasurementUnit measurementUnit();

/// `KLocale::setMeasurementUnit` of the current object; does nothing when there is none.
CRUX_EXPORT void setMeasurementUnit(KMeasurementUnit unit);

} // namespace crux::locale
