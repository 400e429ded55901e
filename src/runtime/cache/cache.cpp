#include <crux/runtime/cache.h>

#include "base/files/exitsave.h"
#include "base/once.h"
#include "runtime/cache/cache_p.h"
#include "runtime/cache/engine.h"
#include "runtime/tracescope.h"

#include <map>
#include <memory>

namespace crux::cache {
namespace {

Once<std::map<uint, std::unique_ptr<KCacheEngine>>> s_engines;

// An engine without its files is not kept, so that the next call tries again.
KCacheEngine* makeEngine(uint id)
{
    auto engine = std::make_unique<KCacheEngine>(id);
    if (!engine->isAccessible())
        return nullptr;
    const TraceScope trace("KCacheEngine::FetchCache");
    engine->sync(KCacheEngine::Fetch);
    return (s_engines.get()[id] = std::move(engine)).get();
}

// The engines stay, for the destructors of their values may need what is gone by now: the
// application object, or the module that defined their type.
void flushAtExit()
{
    for (const auto& [id, engine] : s_engines.get())
        engine->sync(KCacheEngine::Flush);
}

} // namespace

KCacheEngine* engineFor(KCacheSource* source)
{
    static const PerfProxy::KEnvState traceIds("engine", "");
    const TraceScope trace(traceIds);
    if (!source)
        return nullptr;
    const uint id = source->id();
    const auto& engines = s_engines.get();
    const auto found = engines.find(id);
    return found != engines.end() ? found->second.get() : makeEngine(id);
}

QVariant value(KCacheSource* source, const QString& key, const QVariant& def)
{
    static const PerfProxy::KEnvState valueIds("value", "");
    const TraceScope traceValue(valueIds);
    KCacheEngine* const engine = engineFor(source);
    if (!engine)
        return def;

    static const PerfProxy::KEnvState fetchIds("fetch", "");
    const TraceScope traceFetch(fetchIds);
    return engine->value(key, def);
}

bool setValue(KCacheSource* source, const QString& key, const QVariant& value)
{
    KCacheEngine* const engine = engineFor(source);
    if (!engine)
        return false;
    engine->setValue(key, value);
    saveAtExit(ExitSave::Cache, flushAtExit);
    return true;
}

void clearEngines()
{
    s_engines.get().clear();
}

} // namespace crux::cache
