#include "compat/compatfixtures.h"

namespace crux::test {
namespace {

template <typename Factory>
Registry openWith(Factory factory)
{
    auto* registry = reinterpret_cast<IKRegistry*>(0x10);
    const HRESULT status = factory(&registry);
    EXPECT_EQ(status, registry ? S_OK : E_FAIL);
    return Registry(registry);
}

void dumpKey(IKRegistry& registry, HKEY key, const QString& path, QStringList& lines)
{
    HRESULT status = S_OK;
    for (int index = 0;; ++index) {
        const WCHAR* name = nullptr;
        const QStringView text = registry.EnumValue(key, index, &name, &status);
        if (status != S_OK)
            break;
        lines << (path.isEmpty() ? "" : path + ':') + QStringView(name).toString() + '='
                     + text.toString();
    }
    for (int index = 0;; ++index) {
        const QString name = QStringView(registry.EnumKey(key, index, &status)).toString();
        if (status != S_OK)
            break;
        HKEY child = nullptr;
        ASSERT_EQ(registry.OpenKey(key, units(name), &child), S_OK) << name;
        dumpKey(registry, child, path.isEmpty() ? name : path + '\\' + name, lines);
        registry.CloseKey(child);
    }
}

} // namespace

ComPtr<IStream> streamOf(const QByteArray& content)
{
    const HGBL block = _XGblAlloc(0, content.size());
    std::memcpy(block, content.data(), content.size());
    IStream* stream = nullptr;
    EXPECT_EQ(_XCreateStreamOnHGBL(block, 1, &stream), S_OK);
    return ComPtr<IStream>(stream);
}

QByteArray contentOf(IStream& memoryStream)
{
    HGBL block = nullptr;
    EXPECT_EQ(_XGetHGBLFromStream(&memoryStream, &block), S_OK);
    return QByteArray(static_cast<char*>(block), int(_XGblSize(block)));
}

HRESULT FaultyStream::Read(void* buffer, ULONG count, ULONG* read)
{
    return fault == Reading ? kFailure
                            : StreamBase::Read(buffer, count - (fault == ShortRead), read);
}

HRESULT FaultyStream::Write(const void* buffer, ULONG count, ULONG* written)
{
    if (fault == Writing)
        return kFailure;
    *written = count - (fault == ShortWrite);
    content.replace(int(m_position), int(*written), static_cast<const char*>(buffer),
                    int(*written));
    m_position += *written;
    return S_OK;
}

HRESULT FaultyStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    return fault == Seeking ? kFailure : StreamBase::Seek(move, origin, newPosition);
}

HRESULT FaultyStream::SetSize(ULARGE_INTEGER size)
{
    if (fault == Resizing)
        return kFailure;
    content.resize(int(size.LowPart));
    return S_OK;
}

HRESULT FaultyStream::Stat(STATSTG* record, DWORD flag)
{
    return fault == Statting ? kFailure : StreamBase::Stat(record, flag);
}

Registry openTree(const QString& path, BOOL create, BOOL readOnly)
{
    return openWith(
        [&](auto out) { return _XCreateRegFileEx2(units(path), out, create, readOnly); });
}

Registry openCached(const QString& path, BOOL create, BOOL readOnly)
{
    return openWith(
        [&](auto out) { return _XCreateRegFileEx(units(path), out, create, readOnly); });
}

Registry openStream(IStream* stream, BOOL readOnly)
{
    return openWith([&](auto out) { return _XCreateRegistry(stream, out, 0, readOnly, 0, 0, 0); });
}

Registry openIni(const QString& path)
{
    return openWith([&](auto out) { return _XCreateIniRegistry(units(path), out); });
}

Registry openSystem(HKEY root, const WCHAR* subkey)
{
    return openWith([&](auto out) { return _XCreateSysRegistry(root, subkey, out); });
}

Key::Key(const Registry& registry, const QString& path) : m_registry(*registry)
{
    m_key = registry->GetRootKey();
    if (!path.isEmpty()) {
        EXPECT_EQ(registry->CreateKey(m_key, units(path), &m_key), S_OK) << path;
    }
}

void setAll(const Registry& registry, const QStringList& values)
{
    for (const QString& value : values) {
        const QString place = value.section('=', 0, 0);
        EXPECT_EQ(registry->SetString(Key(registry, place.section(':', 0, -2)),
                                      units(place.section(':', -1)), units(value.section('=', 1))),
                  S_OK)
            << value;
    }
}

const WCHAR* units(const QString& text)
{
    return reinterpret_cast<const WCHAR*>(text.utf16());
}

QStringList dump(const Registry& registry)
{
    QStringList lines;
    dumpKey(*registry, registry->GetRootKey(), QString(), lines);
    return lines;
}

QByteArray nestedKeys(int depth)
{
    return "<registry>" + QByteArray("<key id='k'>").repeated(depth - 1) + "<key id='k' _v='1'/>"
           + QByteArray("</key>").repeated(depth - 1) + "</registry>";
}

} // namespace crux::test
