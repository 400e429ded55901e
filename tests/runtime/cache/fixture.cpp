/*
 * Runs cache code in forked children and checks what it leaves behind in files and semaphores. A
 * Child hands its body's result back as an exit status, and a body that stops itself can be sent
 * on by a signal and waited for again. The helpers get, set and flush share one source, whose
 * engine queues values until a flush, while setInAnotherProcess uses an engine of its own. After
 * each test TearDown looks for slots that were left taken.
 */
#include "fixture.h"

#include "runtime/cache/cache_p.h"
#include "runtime/cache/engine.h"

#include <QCryptographicHash>
#include <QDataStream>

#include <csignal>
#include <utility>

#include <semaphore.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crux::cache {
namespace {

Source s_source(kSourceId);

QByteArray sha1(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex();
}

} // namespace

Child::Child(const std::function<void()>& body)
{
    // Text still buffered would otherwise be copied by the fork and written twice, as the child
    // flushes its streams on exit.
    std::fflush(nullptr);
    m_id = ::fork();
    if (m_id < 0)
        qFatal("Cannot fork");
    if (m_id == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        body();
        // A failed expectation is recorded only in the child's memory, so the exit status has to
        // carry it to the parent.
        std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    }
}

Child::~Child()
{
    if (m_id > 0) {
        send(SIGKILL);
        wait();
    }
}

bool Child::succeeds()
{
    return wait() == 0;
}

bool Child::isKilled()
{
    const int status = wait();
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool Child::stops()
{
    const int status = wait();
    return WIFSTOPPED(status);
}

void Child::send(int signal) const
{
    if (m_id > 0)
        ::kill(m_id, signal);
}

int Child::wait()
{
    int status = -1;
    ::waitpid(m_id, &status, WUNTRACED);
    // A stopped child keeps its id for later signals and waits. One that ended gives it up, so
    // that the destructor kills nothing.
    if (!WIFSTOPPED(status))
        m_id = 0;
    return status;
}

void CacheTest::TearDown()
{
    // A missing semaphore (-1) passes, and so does a full one: 49 free of the readers' 50 means
    // that somebody kept a slot.
    for (const auto& [name, capacity] :
         {std::pair(writerSemaphore(), 1), {readerSemaphore(), 50}}) {
        const int free = freeSlots(name);
        EXPECT_TRUE(free == -1 || free == capacity) << name.constData() << ": " << free << " free";
    }
}

int CacheTest::freeSlots(const QByteArray& semaphoreName)
{
    int count = -1;
    // Without O_CREAT a look at the slots can't make the semaphore it asks about.
    if (sem_t* const semaphore = ::sem_open(semaphoreName, 0); semaphore != SEM_FAILED) {
        ::sem_getvalue(semaphore, &count);
        ::sem_close(semaphore);
    }
    return count;
}

QString CacheTest::keysPath()
{
    return test::homePath(".local/share/Tallowin/daruvi6/cache/4000000007.keys");
}

QString CacheTest::valuesPath()
{
    return test::homePath(".local/share/Tallowin/daruvi6/cache/4000000007.values");
}

QByteArray CacheTest::writerSemaphore()
{
    return "/KCacheEngineWriterSem" + sha1(keysPath());
}

QByteArray CacheTest::readerSemaphore()
{
    return "/KCacheEngineReaderSem" + sha1(keysPath());
}

QVariant CacheTest::get(const QString& key)
{
    return value(&s_source, key, "def");
}

void CacheTest::set(const QString& key, const QVariant& value)
{
    EXPECT_TRUE(setValue(&s_source, key, value));
}

void CacheTest::flush()
{
    engineFor(&s_source)->sync(KCacheEngine::Flush);
}

void CacheTest::setInAnotherProcess(const QVariantMap& values)
{
    EXPECT_TRUE(test::runForked([&] {
        {
            KCacheEngine engine(s_source.id());
            EXPECT_TRUE(engine.isAccessible());
            engine.sync(KCacheEngine::Fetch);
            for (const QString& key : values.keys())
                engine.setValue(key, values[key]);
        }
        // A normal exit would save the queue that came with the fork.
        std::_Exit(HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    }));
}

QVariantMap CacheTest::stored()
{
    const QByteArray values = test::readFile(valuesPath());
    QDataStream keys(test::readFile(keysPath()));
    QVariantMap all;
    quint32 count = 0;
    if (!keys.atEnd())
        keys >> count;
    // Empty data leaves the count at 0 and gives an empty map. The status ends the loop early when
    // a damaged count promises more entries than there are.
    while (count-- > 0 && keys.status() == QDataStream::Ok) {
        QString key;
        KeyEntry entry;
        keys >> key >> entry.offset >> entry.size >> entry.crc;
        QDataStream record(values.mid(entry.offset, entry.size));
        record.setVersion(QDataStream::Qt_5_12);
        record >> all[key];
    }
    EXPECT_TRUE(keys.status() == QDataStream::Ok && keys.atEnd());
    return all;
}

void CacheTest::limitFileSize(qint64 bytes, void (*handler)(int))
{
    rlimit limit = {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered, and it stays for the rest of the process, so this belongs in
    // a child.
    limit.rlim_cur = std::min<rlim_t>(bytes, limit.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler);
}

} // namespace crux::cache
