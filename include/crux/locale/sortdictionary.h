#pragma once

/// \file
/// The suite's own order of Chinese characters:
///
///     if (crux::locale::loadCustomizeDictSuccess())
///         order = crux::locale::compareCustomizeDict(left.unicode(), right.unicode());
///
/// It comes from "sortdict/sortdict.txt" in the "resource" folder of the first language pack that
/// has one (`i18n::getFilePath("resource", "")`). Without such a folder there is no dictionary, and
/// no path made without it, such as "/sortdict/sortdict.txt", is looked at. Each line of the file
/// begins with a UTF-16 code unit as four hexadecimal digits, and earlier lines sort first.
/// `init()` loads the file when the name of the collation or of the whole locale begins with "zh_".
/// Once loaded, it is kept until the process ends.
///
/// Any thread may call these functions, but not while `init()` runs.

#include <crux/export.h>

#include <QtGlobal>

namespace crux::locale {

/// Whether a dictionary has been loaded. It does not load one itself.
CRUX_EXPORT bool loadCustomizeDictSuccess();

/// -1, 0 or 1 as `a` sorts before, with or after `b`. A unit that the dictionary lacks sorts with
/// its first line, so without a dictionary all are equal.
CRUX_EXPORT int compareCustomizeDict(ushort a, ushort b);

} // namespace crux::locale
