#include "base/files/exitsave.h"

#include "base/once.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <set>

#include <pthread.h>
#include <unistd.h>

namespace crux {
namespace {

// The stores of the library that save at exit; all fit, with room to spare.
constexpr int kMaxSaves = 8;

// Constant-initialised and never destroyed, so that each exit handler finds them whole.
std::atomic<void (*)()> s_saves[kMaxSaves] = {};
std::atomic<bool> s_runIsDue{false};
// The process that made the changes. A forked child inherits the table and the handlers, and
// must neither save its parent's changes into its parent's files nor remove its parent's copies.
// The child forgets it as it starts, so that a change need not ask the kernel whose it is: that
// system call would cost more than the change itself.
std::atomic<pid_t> s_owner{0};

struct KeptObjects {
    std::mutex mutex;
    std::set<ExitSaved*> objects;
};
Once<KeptObjects> s_kept;

enum class ThreadRole : unsigned char { Unknown, Other, Armed, Ended };
thread_local ThreadRole t_role = ThreadRole::Unknown;

void runSaves()
{
    if (s_owner.load() != ::getpid() || !s_runIsDue.exchange(false))
        return;
    for (const auto& slot : s_saves) {
        if (void (*const save)() = slot.load())
            save();
    }
}

// Once the first thread has run the saves, only a later change has them run again: a save that
// failed then would fail again, and by now Qt may be half gone.
void forgetOwner()
{
    s_owner.store(0, std::memory_order_relaxed);
}

void ensureRun()
{
    if (s_owner.load(std::memory_order_relaxed) == 0) {
        [[maybe_unused]] static const int watchesForks =
            ::pthread_atfork(nullptr, nullptr, forgetOwner);
        s_owner.store(::getpid(), std::memory_order_relaxed);
    }
    if (!s_runIsDue.load(std::memory_order_relaxed) && !s_runIsDue.exchange(true)) {
        std::atexit(runSaves);
        std::at_quick_exit(runSaves);
    }
}

struct EndOfFirstThread {
    ~EndOfFirstThread()
    {
        t_role = ThreadRole::Ended;
        runSaves();
    }
};

void saveKeptObjects()
{
    KeptObjects& kept = s_kept.get();
    const std::lock_guard lock(kept.mutex);
    for (ExitSaved* object : kept.objects)
        object->saveBeforeExit();
}

} // namespace

void armExitSaves()
{
    if (t_role != ThreadRole::Unknown)
        return;
    t_role = ::gettid() == ::getpid() ? ThreadRole::Armed : ThreadRole::Other;
    if (t_role == ThreadRole::Armed) {
        [[maybe_unused]] static thread_local EndOfFirstThread end;
    }
}

void saveAtExit(void (*save)())
{
    armExitSaves();
    const auto isKnown = [save](const auto& slot) { return slot.load() == save; };
    if (std::none_of(std::begin(s_saves), std::end(s_saves), isKnown)) {
        [[maybe_unused]] const bool isClaimed =
            std::any_of(std::begin(s_saves), std::end(s_saves), [save](auto& slot) {
                void (*found)() = nullptr;
                return slot.compare_exchange_strong(found, save) || found == save;
            });
        assert(isClaimed && "the table of exit saves has room for every store of the library");
    }
    ensureRun();
}

void ExitSaved::keepForExitSave()
{
    if (!m_isKept.load(std::memory_order_relaxed) && !m_isKept.exchange(true)) {
        KeptObjects& kept = s_kept.get();
        const std::lock_guard lock(kept.mutex);
        kept.objects.insert(this);
    }
    saveAtExit(saveKeptObjects);
}

void ExitSaved::forgetAtExit()
{
    if (m_isKept.exchange(false)) {
        KeptObjects& kept = s_kept.get();
        const std::lock_guard lock(kept.mutex);
        kept.objects.erase(this);
    }
}

} // namespace crux
