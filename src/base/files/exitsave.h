#pragma once

// Saving what is still unsaved when the process ends.
//
// Exit destroys the static objects of every library in the reverse order of their making, and Qt
// makes most of its own on first use, by whatever code first needs them. A handler registered
// with `atexit` runs after the destruction of every static object made after its registration, so
// it cannot know what Qt has left. Only the objects that belong to the exiting thread are sure to
// be destroyed before any static one. So the saves run from the destructor of a thread-local object
// of the process's first thread, the one that returns from `main`, while Qt and the library are
// whole:
//
//     void flushAll();                  // cheap when there is nothing to flush
//     void change() { ...; saveAtExit(flushAll); }

#include <atomic>
#include <cassert>

namespace crux {

/// Has `save` run when the process ends, and arms the calling thread when it is the first one.
///
/// On the first thread, `exit` and a return from `main` run every `save` before any static object
/// is destroyed. A process ended otherwise, from another thread or by `quick_exit`, runs them from
/// `atexit` or `at_quick_exit` instead, and a change made after they ran, from an exit-time
/// destructor, has them run again, right after it. A `save` must therefore need nothing that is
/// built on first use after the first call for it. Only the process that called this runs them:
/// a forked child runs none until it calls this itself. Each `save` must be cheap when it has
/// nothing to save. Thread-safe, and cheap once `save` is known.
void saveAtExit(void (*save)());

/// Makes the first thread end with the saves, when the caller is that thread. Thread-safe.
void armExitSaves();

/// An object whose changes are saved when the process ends, if it still lives then.
///
/// The thread that ends the process calls `saveBeforeExit` under a lock that `forgetAtExit` waits
/// for; so a derived class must call `forgetAtExit` first in its destructor, while it is whole. The
/// base only asserts that it did.
class ExitSaved
{
public:
    ExitSaved(const ExitSaved&) = delete;
    ExitSaved& operator=(const ExitSaved&) = delete;

    /// Saves what is unsaved, and does nothing of Qt's when there is nothing.
    virtual void saveBeforeExit() = 0;

protected:
    ExitSaved() = default;
    ~ExitSaved() { assert(!m_isKept && "a derived class calls forgetAtExit() in its destructor"); }

    /// Call it on each change. Thread-safe.
    void keepForExitSave();
    void forgetAtExit();

private:
    std::atomic<bool> m_isKept{false};
};

} // namespace crux
