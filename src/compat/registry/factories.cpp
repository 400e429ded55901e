#include <crux/compat/registryfactories.h>

#include "base/comobject.h"
#include "base/files/exitsave.h"
#include "base/once.h"
#include "compat/registry/qtregistry.h"
#include "compat/registry/xmlregistry.h"

#include <map>
#include <mutex>
#include <new>
#include <tuple>
#include <type_traits>
#include <vector>

#include <sys/types.h>

namespace crux {
namespace {

// Makes a registry and calls one of its openings. A settings registry needs a new settings object,
// which Qt can no longer make late in the exit, once it has destroyed its table of formats.
template <typename Registry, typename... Parameters, typename... Arguments>
HRESULT createRegistry(IKRegistry** out, HRESULT (Registry::*open)(Parameters...),
                       Arguments... arguments)
try {
    constexpr bool needsSettings = std::is_same_v<Registry, KQtRegistry>;
    *out = nullptr;
    if (needsSettings && areQtGlobalsGone())
        return E_FAIL;
    ComPtr<Registry> registry(new mbx::KCountObject<Registry>);
    const HRESULT status = (*registry.*open)(arguments...);
    if (needsSettings)
        watchQtGlobals();
    if (status == S_OK)
        *out = registry.release();
    return status;
} catch (const std::bad_alloc&) {
    return E_FAIL;
}

// The first answer for each path and pair of flags, exactly as they were passed.
class RegFileCache
{
public:
    static RegFileCache& instance()
    {
        static Once<RegFileCache> cache;
        return cache.get();
    }

    // A failure late in the exit is not kept as the answer: it says nothing of the file.
    HRESULT open(const WCHAR* path, IKRegistry** out, BOOL create, BOOL readOnly)
    {
        const std::lock_guard lock(m_mutex);
        Key key(path ? path : u"", create, readOnly);
        auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            Entry entry;
            entry.status = createRegistry(out, &KQtRegistry::OpenFile, path, readOnly != 0);
            entry.registry.reset(*out);
            entry.openedBy = thisProcess();
            if (FAILED(entry.status) && areQtGlobalsGone())
                return entry.status;
            found = m_entries.emplace(std::move(key), std::move(entry)).first;
        }
        const Entry& entry = found->second;
        *out = entry.registry.get();
        if (*out) {
            (*out)->AddRef();
            saveAtExit(ExitSave::SharedRegistries, [] { instance().close(); });
        }
        return entry.status;
    }

private:
    using Key = std::tuple<mbx::lw_wstring, BOOL, BOOL>;

    struct Entry {
        HRESULT status = E_FAIL;
        ComPtr<IKRegistry> registry;
        pid_t openedBy = 0;
    };

    // Gives up the library's references at exit. A registry saves itself when it is destroyed, or
    // then if a host still holds it; it is destroyed outside the lock, which its save may need. A
    // forked child keeps those that its parent opened, which would save its parent's changes as
    // they go.
    void close()
    {
        std::vector<Entry> closed;
        {
            const std::lock_guard lock(m_mutex);
            const pid_t process = thisProcess();
            for (auto entry = m_entries.begin(); entry != m_entries.end();) {
                if (entry->second.openedBy != process) {
                    ++entry;
                    continue;
                }
                closed.push_back(std::move(entry->second));
                entry = m_entries.erase(entry);
            }
        }
    }

    std::mutex m_mutex;
    std::map<Key, Entry> m_entries;
};

} // namespace
} // namespace crux

using namespace crux;

HRESULT _XCreateRegFileEx2(const WCHAR* path, IKRegistry** out, BOOL create, BOOL readOnly)
{
    return createRegistry(out, &KXMLRegistry::LoadFile, path, create != 0, readOnly != 0);
}

HRESULT _XCreateRegFileEx(const WCHAR* path, IKRegistry** out, BOOL create, BOOL readOnly)
try {
    *out = nullptr;
    return RegFileCache::instance().open(path, out, create, readOnly);
} catch (const std::bad_alloc&) {
    return E_FAIL;
}

HRESULT _XCreateRegistry(IStream* stream, IKRegistry** out, BOOL, BOOL readOnly, std::uint64_t,
                         DWORD, DWORD)
{
    return createRegistry(out, &KQtRegistry::OpenStream, stream, readOnly != 0);
}

HRESULT _XCreateSysRegistry(HKEY root, const WCHAR* subkey, IKRegistry** out)
{
    return createRegistry(out, &KQtRegistry::OpenSys, root, subkey);
}

HRESULT _XCreateIniRegistry(const WCHAR* path, IKRegistry** out)
{
    return createRegistry(out, &KQtRegistry::OpenIni, path);
}
