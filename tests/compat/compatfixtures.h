#pragma once

// Streams and registries as the tests like to hold them.

#include <crux/compat/memstream.h>
#include <crux/compat/registryfactories.h>

#include "base/comobject.h"
#include "base/files/streambase.h"
#include "support/testing.h"

#include <cstddef>
#include <cstring>

namespace crux::test {

/// A memory stream that stands at the start of `content`.
ComPtr<IStream> streamOf(const QByteArray& content);
QByteArray contentOf(IStream& memoryStream);

/// A host's stream, one of whose calls can be made to fail.
class FaultyStream : public StreamBase
{
public:
    enum Fault { None, Seeking, Statting, Reading, ShortRead, Writing, ShortWrite, Resizing };
    static constexpr auto kFailure = static_cast<HRESULT>(0x80030070);

    explicit FaultyStream(const QByteArray& bytes = {}, Fault at = None) : content(bytes), fault(at)
    {}

    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    HRESULT Stat(STATSTG* record, DWORD flag) override;
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

    QByteArray content;
    Fault fault;

private:
    std::string_view bytes() const override { return {content.data(), ULONG(content.size())}; }
};

/// Each is null when its factory fails, which must then be with `E_FAIL`.
using Registry = ComPtr<IKRegistry>;
Registry openTree(const QString& path, BOOL create = 1, BOOL readOnly = 0);
Registry openCached(const QString& path, BOOL create = 0, BOOL readOnly = 0);
Registry openStream(IStream* stream, BOOL readOnly = 0);
Registry openIni(const QString& path);
Registry openSystem(HKEY root, const WCHAR* subkey);

/// The key that `CreateKey` gives below the root, for as long as this lives.
class Key
{
public:
    Key(const Registry& registry, const QString& path);
    ~Key() { m_registry.CloseKey(m_key); }

    operator HKEY() const { return m_key; }

private:
    Q_DISABLE_COPY_MOVE(Key)

    IKRegistry& m_registry;
    HKEY m_key = nullptr;
};

/// The code units of `text`, for as long as it lives.
const WCHAR* units(const QString& text);

/// Sets values given as "name=text" or "key\subkey:name=text", and expects that to succeed.
void setAll(const Registry& registry, const QStringList& values);

/// All values in that form, in the order of enumeration, with a key's own before its subkeys'.
QStringList dump(const Registry& registry);

/// A registry file with one value, `depth` keys below the root.
QByteArray nestedKeys(int depth);

/// The position of a virtual function in its table.
template <typename Method>
std::ptrdiff_t slotOf(Method method)
{
    std::ptrdiff_t offsetPlusOne = 0;
    std::memcpy(&offsetPlusOne, &method, sizeof offsetPlusOne);
    return (offsetPlusOne - 1) / std::ptrdiff_t(sizeof(void*));
}

template <typename... Methods>
bool fillSlotsInOrder(Methods... methods)
{
    std::ptrdiff_t slot = 0;
    return ((slotOf(methods) == slot++) && ...);
}

} // namespace crux::test
