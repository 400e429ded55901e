#pragma once

namespace crux::l10n {

/// Forgets the tables and the hot-key map, so that the next request reads them again.
void clearCache();

} // namespace crux::l10n
