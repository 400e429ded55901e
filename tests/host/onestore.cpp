// hostMain("STORE WORDS..."): prints the count that the last run left in one store, and stores the
// next. The words say how the host ends:
//
//     application  makes an application object, which is gone before the process ends
//     after        changes only once its event loop has run, and not before
//     saved        saves a change first, and then has Qt make more of its globals
//     kept         never releases the registry
//     clear        calls crux::clear()
//
// The loader's "dlclose" unloads this module before the process ends.

#include <crux/crux.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

const char* s_options = "";

bool has(const char* word)
{
    return std::strstr(s_options, word) != nullptr;
}

// Qt makes these on first use, and destroys them before any exit handler registered earlier.
void useQtsLazyGlobals()
{
    QRegularExpression(QStringLiteral("a+")).match(QStringLiteral("aa"));
    QDomDocument document;
    document.appendChild(document.createElement(QStringLiteral("a")));
    document.toByteArray();
}

void runEventLoop()
{
    if (QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }
}

// The store's count, and a way to change it; `save` saves the changes so far where a host can.
struct Store {
    int (*count)();
    void (*set)(int);
    void (*save)();
};

HRESULT (*s_openRegistry)(IKRegistry**) = nullptr;
IKRegistry* s_registry = nullptr;

IKRegistry& registry()
{
    if (!s_registry && FAILED(s_openRegistry(&s_registry)))
        std::exit(3);
    return *s_registry;
}

Store registryOpenedBy(HRESULT (*open)(IKRegistry**))
{
    s_openRegistry = open;
    return {[] { return registry().GetInt(registry().GetRootKey(), u"runs", nullptr); },
            [](int runs) { registry().SetInt(registry().GetRootKey(), u"runs", runs); },
            [] { registry().Save(); }};
}

// The registry's stream, which keeps its file up to date with its bytes, as a host's may. It
// outlives its registry.
class FileBackedStream final : public IStream
{
public:
    explicit FileBackedStream(const char* path) : m_path(path)
    {
        if (std::FILE* file = std::fopen(path, "rb")) {
            char buffer[4096];
            while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file))
                m_bytes.append(buffer, count);
            std::fclose(file);
        }
    }

    HRESULT QueryInterface(const GUID&, void**) override { return E_NOTIMPL; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        const std::size_t left = m_bytes.size() - std::min(m_position, m_bytes.size());
        const std::size_t taken = std::min<std::size_t>(count, left);
        std::memcpy(buffer, m_bytes.data() + m_position, taken);
        m_position += taken;
        if (read)
            *read = static_cast<ULONG>(taken);
        return taken == count ? S_OK : S_FALSE;
    }

    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override
    {
        if (m_bytes.size() < m_position + count)
            m_bytes.resize(m_position + count);
        std::memcpy(&m_bytes[m_position], buffer, count);
        m_position += count;
        if (written)
            *written = count;
        return store();
    }

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        const std::size_t base = origin == STREAM_SEEK_SET   ? 0
                                 : origin == STREAM_SEEK_CUR ? m_position
                                                             : m_bytes.size();
        m_position = base + static_cast<std::int32_t>(move.LowPart);
        if (position)
            *position = {static_cast<DWORD>(m_position), 0};
        return S_OK;
    }

    HRESULT SetSize(ULARGE_INTEGER size) override
    {
        m_bytes.resize(size.LowPart);
        return store();
    }

    HRESULT Stat(STATSTG* record, DWORD) override
    {
        *record = {};
        record->type = STGTY_STREAM;
        record->cbSize = {static_cast<DWORD>(m_bytes.size()), 0};
        return S_OK;
    }

    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

private:
    HRESULT store()
    {
        std::FILE* const file = std::fopen(m_path, "wb");
        const bool stored =
            file && std::fwrite(m_bytes.data(), 1, m_bytes.size(), file) == m_bytes.size();
        return (file ? std::fclose(file) == 0 : false) && stored ? S_OK : E_FAIL;
    }

    const char* m_path;
    std::string m_bytes;
    std::size_t m_position = 0;
};

// Released with the registry, or never.
std::unique_ptr<FileBackedStream> s_stream;

Store storeNamed(const char* name)
{
    if (!std::strncmp(name, "settings", 8)) {
        return {[] { return crux::settings::queryString("runs", "0", false).toInt(); },
                [](int runs) { crux::settings::setValue("runs", QString::number(runs), false); },
                runEventLoop};
    }
    if (!std::strncmp(name, "registrystyle", 13)) {
        return {
            [] {
                return crux::settings::queryValue(QSettings::UserScope, "Host", "runs", 0).toInt();
            },
            [](int runs) { crux::settings::setValue(QSettings::UserScope, "Host", "runs", runs); },
            [] {}};
    }
    if (!std::strncmp(name, "cache", 5)) {
        static KCacheMuiSource source("any");
        return {[] { return crux::cache::value(&source, "runs", 0).toInt(); },
                [](int runs) { crux::cache::setValue(&source, "runs", runs); },
                [] {
                    // Enough writes to have the next turn of the event loop flush them.
                    for (int write = 0; write < 10; ++write)
                        crux::cache::setValue(&source, "spare", write);
                    runEventLoop();
                }};
    }
    if (!std::strncmp(name, "cfg", 3))
        return registryOpenedBy(
            [](IKRegistry** out) { return _XCreateRegFileEx(u"host.cfg", out, 0, 0); });
    if (!std::strncmp(name, "readonly", 8))
        return registryOpenedBy(
            [](IKRegistry** out) { return _XCreateRegFileEx(u"host.cfg", out, 0, 1); });
    if (!std::strncmp(name, "tree", 4))
        return registryOpenedBy(
            [](IKRegistry** out) { return _XCreateRegFileEx2(u"host.xml", out, 1, 0); });
    if (!std::strncmp(name, "stream", 6)) {
        return registryOpenedBy([](IKRegistry** out) {
            s_stream = std::make_unique<FileBackedStream>("host.stream");
            return _XCreateRegistry(s_stream.get(), out, 0, 0, 0, 0, 0);
        });
    }
    if (!std::strncmp(name, "ini", 3))
        return registryOpenedBy(
            [](IKRegistry** out) { return _XCreateIniRegistry(u"host.ini", out); });
    return registryOpenedBy([](IKRegistry** out) {
        return _XCreateSysRegistry(HKEY_CURRENT_USER, u"Host\\Exit", out);
    });
}

} // namespace

extern "C" CRUX_EXPORT void hostMain(const char* options)
{
    s_options = options;
    static int argc = 1;
    static char name[] = "host";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (has("application"))
        application = std::make_unique<QCoreApplication>(argc, argv);

    crux::init("Tallowin", "Rudezo", "6.0", "host");
    const Store store = storeNamed(options);
    const int runs = store.count();
    if (has("saved")) {
        store.set(-1);
        store.save();
        useQtsLazyGlobals();
    }
    if (has("after"))
        runEventLoop();
    store.set(runs + 1);
    if (!has("after"))
        runEventLoop();
    std::printf("%d", runs);

    if (s_registry && !has("kept")) {
        s_registry->Release();
        s_stream.reset();
    } else {
        s_stream.release();
    }
    if (has("clear"))
        crux::clear();
}
