// Walks over settings registries whose keys or values are many: each costs what it lists.

#include "comparison.h"

#include <crux/compat/globalmem.h>
#include <crux/compat/memstream.h>
#include <crux/compat/registryfactories.h>

#include "support/scratch.h"

#include <QFile>
#include <QSettings>

#include <cstring>

namespace crux::bench {
namespace {

const WCHAR* units(const QString& text)
{
    return reinterpret_cast<const WCHAR*>(text.utf16());
}

constexpr int kValues = 100'000;

// The file of a settings registry that holds kValues values in `keys` keys of as many each.
QByteArray registryOfValues(int keys)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry>\n";
    for (int key = 0; key < keys; ++key) {
        xml += "    <key id=\"k" + QByteArray::number(key) + '"';
        for (int value = key; value < kValues; value += keys)
            xml += " _v" + QByteArray::number(value) + "=\"text " + QByteArray::number(value) + '"';
        xml += "/>\n";
    }
    return xml + "</registry>\n";
}

// A block of global memory that holds `bytes`, for a stream of them.
HGBL blockOf(const QByteArray& bytes)
{
    const HGBL block = _XGblAlloc(0, bytes.size());
    std::memcpy(_XGblLock(block), bytes.constData(), bytes.size());
    _XGblUnlock(block);
    return block;
}

// Opens the registry afresh, as the next process does, and reads every value of every key.
template <int Keys>
void readValues(benchmark::State& state)
{
    static const HGBL block = blockOf(registryOfValues(Keys));
    for ([[maybe_unused]] auto iteration : state) {
        IStream* stream = nullptr;
        IKRegistry* registry = nullptr;
        if (FAILED(_XCreateStreamOnHGBL(block, 0, &stream))
            || FAILED(_XCreateRegistry(stream, &registry, 0, 1, 0, 0, 0)))
            return state.SkipWithError("no registry");
        int read = 0;
        for (int key = 0; key < Keys; ++key) {
            HKEY handle = nullptr;
            if (FAILED(registry->OpenKey(registry->GetRootKey(), units(QString("k%1").arg(key)),
                                         &handle)))
                return state.SkipWithError("a key was missed");
            HRESULT status = S_OK;
            for (int value = 0; status == S_OK; ++value, ++read)
                benchmark::DoNotOptimize(registry->EnumValue(handle, value, nullptr, &status));
            registry->CloseKey(handle);
            --read;
        }
        registry->Release();
        stream->Release();
        if (read != kValues)
            return state.SkipWithError("a value was missed");
    }
}

constexpr int kWalkedKeys = 10'000;
constexpr int kValuesPerWalkedKey = 3;

// An INI file of kWalkedKeys keys, each with a few values.
QString fileOfKeysToWalk()
{
    const QString path = test::homePath("bench-walk.ini");
    if (!QFile::exists(path)) {
        QSettings settings(path, QSettings::IniFormat);
        for (int key = 0; key < kWalkedKeys; ++key) {
            for (int value = 0; value < kValuesPerWalkedKey; ++value)
                settings.setValue(QString("key%1/value%2").arg(key).arg(value), value);
        }
    }
    return path;
}

// Each key by index, and in each its values by index, as a host copies a registry.
void ourNestedWalk(benchmark::State& state)
{
    const QString path = fileOfKeysToWalk();
    IKRegistry* registry = nullptr;
    if (FAILED(_XCreateIniRegistry(units(path), &registry)))
        return state.SkipWithError("no registry");
    const HKEY root = registry->GetRootKey();
    for ([[maybe_unused]] auto iteration : state) {
        int values = 0;
        HRESULT status = S_OK;
        for (int index = 0;; ++index) {
            const WCHAR* const name = registry->EnumKey(root, index, &status);
            HKEY key = nullptr;
            if (status != S_OK || FAILED(registry->OpenKey(root, name, &key)))
                break;
            for (int value = 0;; ++value, ++values) {
                benchmark::DoNotOptimize(registry->EnumValue(key, value, nullptr, &status));
                if (status != S_OK)
                    break;
            }
            registry->CloseKey(key);
        }
        if (values != kWalkedKeys * kValuesPerWalkedKey)
            return state.SkipWithError("a value was missed");
    }
    registry->Release();
}

void peerNestedWalk(benchmark::State& state)
{
    QSettings peer(fileOfKeysToWalk(), QSettings::IniFormat);
    for ([[maybe_unused]] auto iteration : state) {
        for (const QString& key : peer.childGroups()) {
            peer.beginGroup(key);
            for (const QString& value : peer.childKeys())
                benchmark::DoNotOptimize(peer.value(value));
            peer.endGroup();
        }
    }
}

const Comparison crowdedKey("reading a key of 100,000 values", readValues<1>,
                            "the same values in 100 keys", readValues<100>, 2.0);
const Comparison nestedWalk("walking 10,000 keys and their values by index", ourNestedWalk,
                            "QSettings::childGroups and childKeys", peerNestedWalk, 2.0);

} // namespace
} // namespace crux::bench
