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

namespace crux {
namespace {

// Makes a registry and calls one of its openings.
template <typename Registry, typename... Parameters, typename... Arguments>
HRESULT createRegistry(IKRegistry** out, HRESULT (Registry::*open)(Parameters...),
                       Arguments... arguments)
try {
    *out = nullptr;
    ComPtr<Registry> registry(new mbx::KCountObject<Registry>);
    const HRESULT status = (*registry.*open)(arguments...);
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

    HRESULT open(const WCHAR* path, IKRegistry** out, BOOL create, BOOL readOnly)
    {
        const std::lock_guard lock(m_mutex);
        const auto [position, isNew] =
            m_entries.try_emplace(Key(path ? path : u"", create, readOnly));
        Entry& entry = position->second;
        if (isNew) {
            entry.status = createRegistry(out, &KQtRegistry::OpenFile, path, readOnly != 0);
            entry.registry.reset(*out);
        }
        *out = entry.registry.get();
        if (*out) {
            (*out)->AddRef();
            saveAtExit([] { instance().close(); });
        }
        return entry.status;
    }

private:
    using Key = std::tuple<mbx::lw_wstring, BOOL, BOOL>;

    struct Entry {
        HRESULT status = E_FAIL;
        ComPtr<IKRegistry> registry;
    };

    // Gives up the library's references at exit. A registry saves itself when it is destroyed, or
    // then if a host still holds it.
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_entries.clear();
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
