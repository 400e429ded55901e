#pragma once

/// \file
/// The built-in locales under their hyphenated names, as documents carry them. An LCID is a
/// Windows language identifier:
///
///     crux::lang::toLCID("zh-CN", 0);  // 0x0804
///     crux::lang::toName(0x082c, {});  // "az-Cyrl-AZ"
///     crux::lang::script(0x0411, {});  // "Jpan"
///
/// All functions are thread-safe.

#include <crux/export.h>

#include <QString>

namespace crux::lang {

/// The name of `lcid`, or `def` when it is unknown. Either comes with "-" in place of "_".
CRUX_EXPORT QString toName(unsigned int lcid, const QString& def);

/// The LCID of `name`, which may have "-" or "_" and any ASCII case, or `def` when it is unknown.
CRUX_EXPORT unsigned int toLCID(const QString& name, unsigned int def);

/// The ISO 15924 code of the script of `lcid`, or `def` when it is unknown or 0.
CRUX_EXPORT QString script(unsigned int lcid, const QString& def);

/// Whether `lcid` is one of the built-in Chinese, Japanese and Korean locales.
CRUX_EXPORT bool isUseCJKScript(unsigned int lcid);

/// '-', which joins language, script and region in this namespace.
CRUX_EXPORT char nameSeparator();

} // namespace crux::lang
