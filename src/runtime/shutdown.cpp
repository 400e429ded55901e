/*
 * Clears the locale state, the l10n cache and the engines if the process is initialised, and marks
 * it uninitialised last.
 */
#include <crux/runtime/identity.h>

#include <crux/locale/state.h>

#include "runtime/cache/cache_p.h"
#include "runtime/identity_p.h"
#include "runtime/l10n_p.h"

namespace crux {

void clear()
{
    if (!isInited())
        return;
    locale::clear();
    l10n::clearCache();
    cache::clearEngines();
    markUninitialised();
}

} // namespace crux
