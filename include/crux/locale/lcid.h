#pragma once

/// \file
/// The built-in locales by their LCIDs, the Windows language identifiers:
///
///     crux::locale::toLCID("zh_CN", 0);       // 0x0804
///     crux::locale::toNativeName(0x0407, {}); // "Deutsch (Deutschland)"
///
/// 0 is the LCID of "C", and also the answer for a locale that is not built in. `currentLCID` and
/// `setLocale` follow the thread rule of <crux/locale/state.h>; the others are thread-safe.

#include <crux/export.h>
#include <crux/locale/localeobject.h>

#include <QString>

namespace crux::locale {

/// The LCID of `current()`; 0 when there is none.
CRUX_EXPORT unsigned int currentLCID();

/// The LCID of `system()`.
///@{
CRUX_EXPORT unsigned int systemLCID();
CRUX_EXPORT unsigned int systemDefaultLCID();
CRUX_EXPORT unsigned int userDefaultLCID();
///@}

/// The LCID of `defaultLocale()`: 0x0409.
CRUX_EXPORT unsigned int defaultLCID();

/// The LCID of Qt's system locale as it is now, where `systemLCID` keeps to its first answer.
CRUX_EXPORT unsigned int keyboardLCID();

/// Always 0: this platform has no handles of keyboard layouts.
CRUX_EXPORT quintptr getKeyboard(unsigned int lcid);

/// The LCID of `name`, written with "_" in any ASCII case, or `def` when it is unknown.
CRUX_EXPORT unsigned int toLCID(const QString& name, unsigned int def);

/// The name of `lcid`, or `def` when it is unknown. 0x083c, which ga_IE shares, gives "ir_IE".
CRUX_EXPORT QString toLocaleName(unsigned int lcid, const QString& def);

/// What the locale `lcid` is called in its own language, or `def` when it is unknown. Null for "C".
CRUX_EXPORT QString toNativeName(unsigned int lcid, const QString& def);

/// `setLocale` with the name of `lcid`; also false when `lcid` is unknown.
CRUX_EXPORT bool setLocale(KLocaleCategory category, unsigned int lcid);

} // namespace crux::locale
