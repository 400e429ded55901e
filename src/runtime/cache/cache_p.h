#pragma once

class KCacheSource;

namespace crux::cache {

class KCacheEngine;

/// The engine of the source's id, made on first use; null when its files are not accessible.
KCacheEngine* engineFor(KCacheSource* source);

/// Saves what is queued and forgets every source. The next use of one reads its files again.
void clearEngines();

} // namespace crux::cache
