#pragma once

#include <crux/runtime/cache.h>

#include "support/testing.h"

#include <sys/types.h>

namespace crux::cache {

/// The id of the source that `CacheTest` works on.
constexpr uint kSourceId = 4000000007;

class Source : public KCacheSource
{
public:
    explicit Source(uint id) : m_id(id) {}

    bool isChanged() override { return false; }
    uint id() override { return m_id; }

private:
    uint m_id;
};

/// A forked copy of this process that runs `body` and exits. It is killed unless it is waited for.
class Child
{
public:
    explicit Child(const std::function<void()>& body);
    ~Child();

    /// Each waits for the child's next change of state.
    ///@{
    bool succeeds();
    bool isKilled();
    bool stops();
    ///@}

    void send(int signal) const;

private:
    Q_DISABLE_COPY_MOVE(Child)

    int wait();

    pid_t m_id;
};

/// Tests of one source's cache. Its semaphores are named after its path in the scratch tree, so no
/// other test meets them, and they go with the tree as long as a file of the cache is left in it.
/// A test fails when it leaves a slot of them taken.
class CacheTest : public testing::Test
{
protected:
    void TearDown() override;

    static QString keysPath();
    static QString valuesPath();
    static QByteArray writerSemaphore();
    static QByteArray readerSemaphore();

    /// The semaphore's free slots; -1 when it is missing.
    static int freeSlots(const QByteArray& semaphoreName);

    /// The value of `key`, or "def".
    static QVariant get(const QString& key);
    static void set(const QString& key, const QVariant& value);

    /// Saves what is queued, and keeps the engine.
    static void flush();

    /// Has a process with no memory of ours set `values` and exit.
    static void setInAnotherProcess(const QVariantMap& values);

    /// What the files hold, read without the library. They must be intact.
    static QVariantMap stored();

    /// Has writes beyond `bytes` in any file call `handler`, and then fail.
    static void limitFileSize(qint64 bytes, void (*handler)(int));
};

} // namespace crux::cache
