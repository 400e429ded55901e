// hostMain("STORE WORDS..."): prints the count that the last run left in one store, and stores the
// next. The words say how the host ends:
//
//     application  makes an application object, which is gone before the process ends
//     gui          makes a QGuiApplication instead, and keeps a cursor, a pixmap and a bitmap
//                  beside the count in the cache
//     cursors      keeps them in the user's settings too, with a plain QSettings
//     gone         makes its last change once the application object is gone
//     after        changes only once its event loop has run, and not before
//     saved        saves a change first, and then has Qt make more of its globals
//     kept         never releases the registry
//     clear        calls crux::clear()
//     first-STORE  changes STORE, in files of its own, before the one named first
//     worker       uses the library only from a worker std::thread, which has ended by then
//     qthread      the same with a QThread
//     running      the same with a worker that still runs when the process ends
//     looping      the same with a QThread whose event loop runs on, busy until the saves at exit
//                  have run, and turns once more after them; the process ends with exit() while
//                  its application object, made for that loop, still stands
//     exit-thread  ends with exit() from a second thread, while the first waits for it
//     late         makes its last change from the destructor of the loader's static object, made
//                  before main(), and keeps the registry for it
//     late-open    opens a new settings registry there too, and prints whether it was refused
//     quick-exit   ends with quick_exit()
//     fork-exit    forks a child that ends with exit(), and reports on standard error what that
//                  changed of the parent's files or of its store in memory
//     fork-_exit   the same with _exit()
//     fork-own     the same with exit(), after a change of the child's own to the user's settings,
//                  which it reports missing
//
// The loader's "dlclose" unloads this module before the process ends.

#include <crux/crux.h>

#include <QBitmap>
#include <QCursor>
#include <QDomDocument>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTimer>

#include <QThread>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* s_options = "";

// Larger files are compared by their names alone.
constexpr std::uintmax_t kLargeFile = 1 << 20;

// Tells a leak checker, when there is one, that the host keeps `object` for good on purpose.
extern "C" void __lsan_ignore_object(const void*) __attribute__((weak));

template <typename T>
T* keptForGood(T* object)
{
    if (__lsan_ignore_object)
        __lsan_ignore_object(object);
    return object;
}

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
    // A looping worker's own loop turns only after the exit.
    if (QCoreApplication::instance() && !has("looping")) {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
    }
}

// The store's count, and a way to change it; `save` saves the changes so far where a host can, and
// `end` gives up what the host holds unless it keeps it.
struct Store {
    std::function<int()> count;
    std::function<void(int)> set;
    std::function<void()> save;
    std::function<void()> end = [] {};
};

class FileBackedStream;

Store registryOpenedBy(std::function<HRESULT(IKRegistry**)> open,
                       std::shared_ptr<FileBackedStream> stream = nullptr)
{
    const auto held = std::make_shared<IKRegistry*>(nullptr);
    const auto registry = [held, open]() -> IKRegistry& {
        if (!*held && FAILED(open(held.get())))
            std::exit(3);
        return **held;
    };
    return {[registry] { return registry().GetInt(registry().GetRootKey(), u"runs", nullptr); },
            [registry](int runs) { registry().SetInt(registry().GetRootKey(), u"runs", runs); },
            [registry] { registry().Save(); },
            [held, stream]() mutable {
                // A stream must outlive its registry, so one that the host keeps is never freed.
                if (*held && !has("kept") && !has("late"))
                    (*held)->Release();
                else
                    keptForGood(new std::shared_ptr<FileBackedStream>(std::move(stream)));
            }};
}

// The registry's stream, which keeps its file up to date with its bytes, as a host's may. It
// outlives its registry.
class FileBackedStream final : public IStream
{
public:
    explicit FileBackedStream(std::string path) : m_path(std::move(path))
    {
        if (std::FILE* file = std::fopen(m_path.c_str(), "rb")) {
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
        std::FILE* const file = std::fopen(m_path.c_str(), "wb");
        const bool stored =
            file && std::fwrite(m_bytes.data(), 1, m_bytes.size(), file) == m_bytes.size();
        return (file ? std::fclose(file) == 0 : false) && stored ? S_OK : E_FAIL;
    }

    std::string m_path;
    std::string m_bytes;
    std::size_t m_position = 0;
};

std::u16string wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The store `name`, in files whose names start with `base`.
Store storeNamed(const char* name, const std::string& base)
{
    if (!std::strncmp(name, "settings", 8)) {
        // Literals, which the library copies: this module may be unloaded before the process ends.
        const QString key =
            base == "host" ? QStringLiteral("hostruns") : QStringLiteral("firstruns");
        return {[key] { return crux::settings::queryString(key, "0", false).toInt(); },
                [key](int runs) { crux::settings::setValue(key, QString::number(runs), false); },
                runEventLoop};
    }
    if (!std::strncmp(name, "registrystyle", 13)) {
        const QString group = QString::fromStdString(base);
        return {
            [group] {
                return crux::settings::queryValue(QSettings::UserScope, group, "runs", 0).toInt();
            },
            [group](int runs) {
                crux::settings::setValue(QSettings::UserScope, group, "runs", runs);
            },
            [] {}};
    }
    if (!std::strncmp(name, "cache", 5)) {
        // Never destroyed: the engine keeps its source until the process ends.
        KCacheMuiSource* const source =
            keptForGood(new KCacheMuiSource(base == "host" ? "any" : "first"));
        return {[source] { return crux::cache::value(source, QStringLiteral("runs"), 0).toInt(); },
                [source](int runs) {
                    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
                        crux::cache::setValue(source, QStringLiteral("cursor"),
                                              QCursor(Qt::WaitCursor));
                        crux::cache::setValue(source, QStringLiteral("pixmap"), QPixmap(4, 4));
                        crux::cache::setValue(source, QStringLiteral("bitmap"), QBitmap(4, 4));
                    }
                    crux::cache::setValue(source, QStringLiteral("runs"), runs);
                },
                [source] {
                    // Enough writes to have the next turn of the event loop flush them.
                    for (int write = 0; write < 10; ++write)
                        crux::cache::setValue(source, "spare", write);
                    runEventLoop();
                }};
    }
    const std::u16string cfg = wide(base + ".cfg");
    if (!std::strncmp(name, "cfg", 3))
        return registryOpenedBy(
            [cfg](IKRegistry** out) { return _XCreateRegFileEx(cfg.c_str(), out, 0, 0); });
    if (!std::strncmp(name, "readonly", 8))
        return registryOpenedBy(
            [cfg](IKRegistry** out) { return _XCreateRegFileEx(cfg.c_str(), out, 0, 1); });
    if (!std::strncmp(name, "tree", 4)) {
        const std::u16string xml = wide(base + ".xml");
        return registryOpenedBy(
            [xml](IKRegistry** out) { return _XCreateRegFileEx2(xml.c_str(), out, 1, 0); });
    }
    if (!std::strncmp(name, "stream", 6)) {
        const auto stream = std::make_shared<FileBackedStream>(base + ".stream");
        return registryOpenedBy(
            [stream](IKRegistry** out) {
                return _XCreateRegistry(stream.get(), out, 0, 0, 0, 0, 0);
            },
            stream);
    }
    if (!std::strncmp(name, "ini", 3)) {
        const std::u16string ini = wide(base + ".ini");
        return registryOpenedBy(
            [ini](IKRegistry** out) { return _XCreateIniRegistry(ini.c_str(), out); });
    }
    const std::u16string subkey = wide(base == "host" ? "Host\\Exit" : "First\\Exit");
    return registryOpenedBy([subkey](IKRegistry** out) {
        return _XCreateSysRegistry(HKEY_CURRENT_USER, subkey.c_str(), out);
    });
}

// What the parent may not find changed after its child has ended: the files of the scratch tree,
// and its own store.
std::map<std::string, std::string> filesBelow(const std::filesystem::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string& content = files[entry.path().string()];
        if (entry.is_regular_file() && entry.file_size() < kLargeFile) {
            std::ifstream file(entry.path(), std::ios::binary);
            content.assign(std::istreambuf_iterator<char>(file), {});
        }
    }
    return files;
}

void forkAChildThatEnds(const Store& store)
{
    const std::filesystem::path root = std::getenv("CRUX_SCRATCH_ROOT");
    auto before = filesBelow(root);
    const int count = store.count();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("HOST_ENDS_ELSEWHERE", "1", 1);
        if (has("fork-_exit"))
            ::_exit(0);
        if (has("fork-own"))
            crux::settings::setValue(QStringLiteral("child"), QStringLiteral("1"), false);
        std::exit(0);
    }
    int status = -1;
    if (::waitpid(child, &status, 0) != child || status != 0)
        std::fprintf(stderr, "the child ended with status %d\n", status);
    auto after = filesBelow(root);
    if (has("fork-own")) {
        // The one file that the child changed, where its parent may have changes of its own, and
        // the folders that it may have made for it.
        const std::filesystem::path own =
            QSettings(QStringLiteral("Tallowin"), QStringLiteral("Rudezo"))
                .fileName()
                .toStdString();
        for (auto* files : {&before, &after})
            files->erase(own.string());
        for (auto folder = own.parent_path(); folder != root && folder.has_relative_path();
             folder = folder.parent_path()) {
            if (!before.count(folder.string()))
                after.erase(folder.string());
        }
        if (crux::settings::queryString(QStringLiteral("child"), QString(), true) != "1")
            std::fprintf(stderr, "the child's own change is missing\n");
    }
    if (after != before)
        std::fprintf(stderr, "the child changed the parent's files\n");
    if (store.count() != count)
        std::fprintf(stderr, "the child changed the parent's store\n");
}

// The user's settings as a host's plain QSettings writes them, with values that only a GUI makes.
void keepGuiValuesInTheSettings()
{
    QSettings plain(QStringLiteral("Tallowin"), QStringLiteral("Rudezo"));
    plain.setValue(QStringLiteral("gui/cursor"), QCursor(Qt::WaitCursor));
    plain.setValue(QStringLiteral("gui/pixmap"), QPixmap(4, 4));
    plain.setValue(QStringLiteral("gui/bitmap"), QBitmap(4, 4));
}

// Never destroyed, for the loader's static object.
Store& s_store = *keptForGood(new Store);
int s_runs = 0;

// Runs on the thread that the words choose, until the process ends.
void useTheStore()
{
    crux::init("Tallowin", "Rudezo", "6.0", "host");
    if (const char* first = std::strstr(s_options, "first-")) {
        const Store other = storeNamed(first + std::strlen("first-"), "first");
        other.set(other.count() + 1);
        other.end();
    }
    s_store = storeNamed(s_options, "host");
    s_runs = s_store.count();
    if (has("saved")) {
        s_store.set(-1);
        s_store.save();
        useQtsLazyGlobals();
    }
    if (has("after"))
        runEventLoop();
    // A later change replaces this one.
    s_store.set(has("late") || has("gone") ? -1 : s_runs + 1);
    if (!has("after"))
        runEventLoop();
    std::printf("%d", s_runs);
    if (has("fork"))
        forkAChildThatEnds(s_store);
    s_store.end();
    if (has("clear"))
        crux::clear();
}

void runOnAWorker()
{
    ::setenv("HOST_ENDS_ELSEWHERE", "1", 1);
    if (has("qthread")) {
        const std::unique_ptr<QThread> worker(QThread::create(useTheStore));
        worker->start();
        worker->wait();
    } else if (has("running")) {
        std::promise<void> done;
        // Detached: the process ends while it waits for what never comes.
        std::thread([&done] {
            useTheStore();
            done.set_value();
            std::promise<void>().get_future().wait();
        }).detach();
        done.get_future().wait();
    } else {
        std::thread(useTheStore).join();
    }
}

// The looping worker, and the steps that it takes in turn with the first thread.
QThread* s_loopingWorker = nullptr;
QSemaphore s_changed;
QSemaphore s_mayTurn;
QSemaphore s_turned;

// Made on the first thread before the library's own handler of its end, so destroyed after it:
// after the saves at exit, and before any static object.
struct TurnOfTheLoop {
    ~TurnOfTheLoop()
    {
        s_mayTurn.release();
        if (!s_turned.tryAcquire(1, 10000))
            std::fprintf(stderr, "the worker's loop never turned\n");
        s_loopingWorker->quit();
        s_loopingWorker->wait();
    }
};

// Uses the store on a worker whose loop is busy until the saves at exit have run: what the change
// queued there, Qt's own save of the settings among it, runs only after them.
void runOnALoopingWorker()
{
    [[maybe_unused]] static thread_local TurnOfTheLoop turn;
    crux::init("Tallowin", "Rudezo", "6.0", "host");
    s_loopingWorker = keptForGood(new QThread);
    QObject* const context = keptForGood(new QObject);
    context->moveToThread(s_loopingWorker);
    s_loopingWorker->start();
    QMetaObject::invokeMethod(context, [context] {
        useTheStore();
        QMetaObject::invokeMethod(
            context, [] { s_turned.release(); }, Qt::QueuedConnection);
        s_changed.release();
        s_mayTurn.acquire();
    });
    s_changed.acquire();
}

} // namespace

extern "C" CRUX_EXPORT void hostMain(const char* options)
{
    s_options = options;
    static int argc = 1;
    static char name[] = "host";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (has("gui")) {
        application = std::make_unique<QGuiApplication>(argc, argv);
        if (has("cursors"))
            keepGuiValuesInTheSettings();
    } else if (has("application") || has("looping")) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }

    if (has("worker") || has("qthread") || has("running"))
        runOnAWorker();
    else if (has("looping"))
        runOnALoopingWorker();
    else
        useTheStore();

    if (has("gone")) {
        application.reset();
        s_store.set(s_runs + 1);
    }

    if (has("exit-thread")) {
        std::thread([] {
            ::setenv("HOST_ENDS_ELSEWHERE", "1", 1);
            std::exit(0);
        }).join();
    } else if (has("quick-exit")) {
        std::fflush(nullptr);
        std::quick_exit(0);
    } else if (has("looping")) {
        std::exit(0);
    }
}

// Called by the loader's static object as it is destroyed, after every static made since main().
extern "C" CRUX_EXPORT void hostLateChange()
{
    if (has("late"))
        s_store.set(s_runs + 1);
    if (has("late-open")) {
        IKRegistry* registry = nullptr;
        const HRESULT status = _XCreateRegFileEx(u"late.cfg", &registry, 0, 0);
        std::printf(" %s", SUCCEEDED(status) ? "opened" : "refused");
        if (registry)
            registry->Release();
    }
}
