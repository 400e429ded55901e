#pragma once

// Saving what is still unsaved when the process ends.
//
// Exit destroys the static objects of every library in the reverse order of their making, and Qt
// makes most of its own on first use, by whatever code first needs them. A handler registered
// with `atexit` runs after the destruction of every static object made after its registration, so
// it cannot know what Qt has left. So the saves run as early in the ending as they can:
//
// - from Qt's post routines, as the application object is destroyed, while it still stands: a
//   value that needs it (a cursor, a pixmap) can then still be copied;
// - from the destructor of a thread-local object of the process's first thread, the one that
//   returns from `main`, before any static object is destroyed;
// - otherwise from `atexit` or `at_quick_exit`.
//
//     void flushAll();                  // cheap when there is nothing to flush
//     void change() { ...; saveAtExit(ExitSave::Cache, flushAll); }

#include <atomic>

#include <sys/types.h>

namespace crux {

/// The stores of the library that save at exit, in the order of their saves. Each has a slot of
/// its own, so the table of saves can never be full.
enum class ExitSave : unsigned char {
    UserSettings,
    Cache,
    KeptObjects, ///< every `ExitSaved` that lives
    SharedRegistries,
};

/// Has `save` run for `store` when the process ends, and arms the calling thread when it is the
/// first one.
///
/// The saves run once the application object is being destroyed, or when the first thread ends by
/// `exit` or a return from `main`; a process ended otherwise, from another thread or by
/// `quick_exit`, runs them from `atexit` or `at_quick_exit` instead, and a change made after they
/// ran, from an exit-time destructor, has them run again, right after it. A `save` must therefore
/// need nothing that is built on first use after the first call for it, nor the application
/// object. A `save` runs only in the process that called this for it: a forked child runs none of
/// its parent's, and only those of the stores that it changes itself. Each `save` must be cheap
/// when it has nothing to save. Thread-safe, and cheap once `save` is known.
void saveAtExit(ExitSave store, void (*save)());

/// Makes the first thread end with the saves, when the caller is that thread. Thread-safe.
void armExitSaves();

/// This process's id, without asking the kernel each time: a forked child learns its own. A store
/// notes it beside a change, so that a child knows which unsaved changes are its parent's.
pid_t thisProcess();

/// Watches for the ending of the process to pass the point at which Qt destroys the globals that
/// it has made so far. Call it right after Qt has made those that a later call needs: the table of
/// settings formats, for one. Thread-safe.
void watchQtGlobals();

/// Whether the process is ending and Qt's globals made before the first `watchQtGlobals` may be
/// gone: nothing may then make a `QSettings`. Thread-safe.
bool areQtGlobalsGone();

/// An object whose changes are saved when the process ends, if it still lives then.
///
/// No lock is held while `saveBeforeExit` runs, so a save may change or destroy other objects.
/// `forgetAtExit` waits for a save of this object that another thread runs; so a derived class
/// calls it first in its destructor, while it is whole. The base calls it again, so that an object
/// that was not forgotten is never saved once it is gone.
class ExitSaved
{
public:
    ExitSaved(const ExitSaved&) = delete;
    ExitSaved& operator=(const ExitSaved&) = delete;

    /// Saves what is unsaved, and does nothing of Qt's when there is nothing. It runs only in a
    /// process that called `keepForExitSave` itself.
    virtual void saveBeforeExit() = 0;

protected:
    ExitSaved() = default;
    ~ExitSaved() { forgetAtExit(); }

    /// Call it on each change. Thread-safe.
    void keepForExitSave();
    void forgetAtExit();

private:
    static void saveKeptObjects();

    std::atomic<bool> m_isListed{false};
    std::atomic<pid_t> m_keptBy{0}; // the process that changed it, or 0
};

} // namespace crux
