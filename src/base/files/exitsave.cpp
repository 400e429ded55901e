#include "base/files/exitsave.h"

#include "base/once.h"

#include <QCoreApplication>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <pthread.h>
#include <unistd.h>

namespace crux {
namespace {

struct Slot {
    std::atomic<void (*)()> save{nullptr};
    std::atomic<pid_t> owner{0}; // the process that has changed the store, or 0
};

constexpr int kStores = static_cast<int>(ExitSave::SharedRegistries) + 1;

// Constant-initialised and never destroyed, so that each exit handler finds them whole.
Slot s_slots[kStores];
// The process whose saves are due, or 0: a forked child inherits the handlers, and its exit runs
// none of its parent's saves.
std::atomic<pid_t> s_runIsDueFor{0};
std::atomic<pid_t> s_process{0};
// The application object that runs the saves as it is destroyed.
std::atomic<const QCoreApplication*> s_routineOf{nullptr};
std::atomic<bool> s_areQtGlobalsGone{false};

enum class ThreadRole : unsigned char { Unknown, Other, Armed, Ended };
thread_local ThreadRole t_role = ThreadRole::Unknown;
// Once the first thread is armed no thread need look at its own role, which a library reaches
// only through a call, at every change.
std::atomic<bool> s_isFirstThreadArmed{false};

// A forked child asks the kernel once, at its first change, instead of at every change; and its
// one thread, the first now, is armed anew.
void forgetProcess()
{
    s_process.store(0, std::memory_order_relaxed);
    s_isFirstThreadArmed.store(false, std::memory_order_relaxed);
}

void watchForks()
{
    [[maybe_unused]] static const int watches = ::pthread_atfork(nullptr, nullptr, forgetProcess);
}

// Runs the saves of the stores that this process has changed, once for each time they were due.
void runSaves()
{
    pid_t due = thisProcess();
    if (!s_runIsDueFor.compare_exchange_strong(due, 0))
        return;
    for (Slot& slot : s_slots) {
        if (slot.owner.load() != due)
            continue;
        if (void (*const save)() = slot.save.load())
            save();
    }
}

// Qt runs the routines of an application object as it is destroyed, while it still stands.
void runSavesOfApplication()
{
    runSaves();
    s_routineOf.store(nullptr);
}

void watchApplication()
{
    const QCoreApplication* const application = QCoreApplication::instance();
    if (application && s_routineOf.load(std::memory_order_relaxed) != application
        && s_routineOf.exchange(application) != application)
        qAddPostRoutine(runSavesOfApplication);
}

void ensureRun(pid_t process)
{
    if (s_runIsDueFor.load(std::memory_order_relaxed) != process
        && s_runIsDueFor.exchange(process) != process) {
        std::atexit(runSaves);
        std::at_quick_exit(runSaves);
    }
    watchApplication();
}

struct EndOfFirstThread {
    ~EndOfFirstThread()
    {
        t_role = ThreadRole::Ended;
        runSaves();
    }
};

void markQtGlobalsGone()
{
    s_areQtGlobalsGone.store(true);
}

// The objects that may have something to save. No lock is held while one saves, so that its save
// may destroy another; a destructor that forgets an object waits for its save to end instead.
struct KeptObjects {
    std::mutex mutex;
    std::condition_variable saveEnded;
    std::set<ExitSaved*> objects;
    ExitSaved* beingSaved = nullptr;
    std::thread::id saver;
    std::mutex run; // one thread saves them at a time
};
Once<KeptObjects> s_kept;

} // namespace

pid_t thisProcess()
{
    pid_t process = s_process.load(std::memory_order_relaxed);
    if (process == 0) {
        watchForks();
        process = ::getpid();
        s_process.store(process, std::memory_order_relaxed);
    }
    return process;
}

namespace {

// Apart, so that no change looks up the thread's role once the first thread is armed.
[[gnu::noinline]] void armThisThread()
{
    if (t_role != ThreadRole::Unknown)
        return;
    t_role = ::gettid() == ::getpid() ? ThreadRole::Armed : ThreadRole::Other;
    if (t_role == ThreadRole::Armed) {
        [[maybe_unused]] static thread_local EndOfFirstThread end;
        watchForks();
        s_isFirstThreadArmed.store(true, std::memory_order_relaxed);
    }
}

} // namespace

void armExitSaves()
{
    if (!s_isFirstThreadArmed.load(std::memory_order_relaxed))
        armThisThread();
}

namespace {

// `saveAtExit` for `process`, the caller's.
inline void saveAtExit(ExitSave store, void (*save)(), pid_t process)
{
    armExitSaves();
    Slot& slot = s_slots[static_cast<int>(store)];
    if (slot.save.load(std::memory_order_relaxed) != save)
        slot.save.store(save);
    if (slot.owner.load(std::memory_order_relaxed) != process)
        slot.owner.store(process);
    ensureRun(process);
}

} // namespace

void saveAtExit(ExitSave store, void (*save)())
{
    saveAtExit(store, save, thisProcess());
}

void watchQtGlobals()
{
    // Registered after what Qt has made so far, so it runs before any of that is destroyed.
    [[maybe_unused]] static const int watches = std::atexit(markQtGlobalsGone);
}

bool areQtGlobalsGone()
{
    return s_areQtGlobalsGone.load();
}

void ExitSaved::saveKeptObjects()
{
    KeptObjects& kept = s_kept.get();
    const std::lock_guard oneAtATime(kept.run);
    std::unique_lock lock(kept.mutex);
    const std::vector<ExitSaved*> listed(kept.objects.begin(), kept.objects.end());
    const pid_t process = thisProcess();
    for (ExitSaved* object : listed) {
        // One that was forgotten meanwhile may be gone.
        if (kept.objects.count(object) == 0 || object->m_keptBy.load() != process)
            continue;
        kept.beingSaved = object;
        kept.saver = std::this_thread::get_id();
        lock.unlock();
        object->saveBeforeExit();
        lock.lock();
        kept.beingSaved = nullptr;
        kept.saveEnded.notify_all();
    }
}

void ExitSaved::keepForExitSave()
{
    const pid_t process = thisProcess();
    if (m_keptBy.load(std::memory_order_relaxed) != process) {
        m_keptBy.store(process);
        if (!m_isListed.exchange(true)) {
            KeptObjects& kept = s_kept.get();
            const std::lock_guard lock(kept.mutex);
            kept.objects.insert(this);
        }
    }
    saveAtExit(ExitSave::KeptObjects, saveKeptObjects, process);
}

// A save of this object by another thread finishes first; one by this thread is the save that
// destroys it, which touches it no more once it returns.
void ExitSaved::forgetAtExit()
{
    if (!m_isListed.exchange(false))
        return;
    m_keptBy.store(0);
    KeptObjects& kept = s_kept.get();
    std::unique_lock lock(kept.mutex);
    kept.objects.erase(this);
    kept.saveEnded.wait(lock, [this, &kept] {
        return kept.beingSaved != this || kept.saver == std::this_thread::get_id();
    });
}

} // namespace crux
