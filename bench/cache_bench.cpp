/*
 * Times hits in the library's value cache against hits in KSharedDataCache. Each side first stores
 * the same 256 keys and values outside the timed loop, then looks them up in turn through one
 * shared loop, which ends the benchmark with an error at the first miss. The constant at the end
 * registers the pair before main runs.
 */
#include "comparison.h"

#include <crux/runtime/cache.h>

#include <KSharedDataCache>

namespace crux::bench {
namespace {

constexpr int kKeyCount = 256;
constexpr unsigned int kPeerCacheSize = 4 << 20;
constexpr unsigned int kPeerItemSize = 256; // or it has too few places for the keys

QStringList keys()
{
    QStringList all;
    for (int index = 0; index < kKeyCount; ++index)
        all << QString(index % 2 ? "fonts/%1" : "toolbars/standard/button%1/tooltip").arg(index);
    return all;
}

QByteArray valueOf(const QString& key)
{
    return key.toUpper().toLatin1();
}

template <typename Find>
void findEachKey(benchmark::State& state, Find find)
{
    const QStringList all = keys();
    unsigned int next = 0;
    for ([[maybe_unused]] auto iteration : state) {
        // The counter may wrap without skipping a key, since 256 divides the range of an unsigned
        // int.
        if (!find(all.at(static_cast<int>(next++ % kKeyCount)))) {
            state.SkipWithError("A key is missing");
            break;
        }
    }
}

void ourHit(benchmark::State& state)
{
    KCacheMuiSource source("config/bench.cfg");
    for (const QString& key : keys())
        cache::setValue(&source, key, valueOf(key));
    findEachKey(state, [&](const QString& key) {
        // An empty result counts as a miss, because no stored value is empty.
        return !cache::value(&source, key, {}).toByteArray().isEmpty();
    });
}

void peerHit(benchmark::State& state)
{
    KSharedDataCache peer("bench", kPeerCacheSize, kPeerItemSize);
    for (const QString& key : keys())
        peer.insert(key, valueOf(key));
    findEachKey(state, [&](const QString& key) {
        QByteArray value;
        return peer.find(key, &value);
    });
}

const Comparison hit("value cache hit", ourHit, "KSharedDataCache::find", peerHit, 0.6);

} // namespace
} // namespace crux::bench
