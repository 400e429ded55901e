#pragma once

#include <crux/compat/types.h>

namespace crux {

/// The integer `name` below "6.0/" and `subkey` in the user's settings of the suite, or `def` when
/// it is absent or no number. The unnamed arguments are not used. Thread-safe.
int _vek_RegQueryValueExI(int, const WCHAR* subkey, const WCHAR* name, int def, int);

} // namespace crux
