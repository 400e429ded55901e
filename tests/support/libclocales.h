#pragma once

#include <crux/locale/names.h>

namespace crux::test {

/// Lets libc find the locales that the build generated: de_DE.UTF-8 and zh_CN.UTF-8.
///
/// glibc's newlocale() leaks a copy of LOCPATH for every name but "C". So this first settles the
/// system locale as "C", and a test makes its other objects before it calls this.
inline void installLibcLocales()
{
    locale::system();
    qputenv("LOCPATH", LIBC_LOCALES);
}

} // namespace crux::test
