#pragma once

// Process-wide values that are built on first use:
//
//     QString userDataRoot()
//     {
//         static Once<QString> kept;
//         return kept.get([] { return QDir::homePath() + ...; });
//     }
//
// The holders need no constructor call at load and no destructor call at exit, and the values are
// never destroyed. So a host may still call the library from its own exit-time destructors.

#include <atomic>
#include <cstdint>

#include <unistd.h>

namespace crux {

/// Null while its object is absent, all bits set while it is being built, then the object.
template <typename T>
using CreateOnceSlot = std::atomic<T*>;

namespace detail {

template <typename T>
T* beingBuilt()
{
    return reinterpret_cast<T*>(~std::uintptr_t{0});
}

template <typename T, typename Factory>
[[gnu::noinline]] T* buildOrAwait(CreateOnceSlot<T>& slot, Factory& factory)
{
    for (T* found = nullptr; !slot.compare_exchange_strong(found, beingBuilt<T>());
         found = nullptr) {
        if (found != beingBuilt<T>())
            return found;
        ::usleep(1);
    }

    try {
        T* const object = factory();
        slot.store(object, std::memory_order_release);
        return object;
    } catch (...) {
        slot.store(nullptr, std::memory_order_release);
        throw;
    }
}

} // namespace detail

/// The object in `slot`, which one caller builds with `factory` while the others wait.
///
/// A factory that throws or returns null leaves the slot absent, and the next caller, waiting or
/// new, runs its own. A factory must not ask for the slot that it is filling.
template <typename T, typename Factory>
T* lazyInstance(CreateOnceSlot<T>& slot, Factory&& factory)
{
    T* const object = slot.load(std::memory_order_acquire);
    return object && object != detail::beingBuilt<T>() ? object
                                                       : detail::buildOrAwait(slot, factory);
}

/// What `slot` holds once no build of it is under way: null while its object is absent, else the
/// object. Waits for a build that another thread has begun, and never starts one; so the factory
/// that fills the slot must not call it.
template <typename T>
T* awaitInstance(const CreateOnceSlot<T>& slot)
{
    for (;;) {
        T* const object = slot.load(std::memory_order_acquire);
        if (object != detail::beingBuilt<T>())
            return object;
        ::usleep(1);
    }
}

/// Keeps the first value computed, whatever it is. Thread-safe.
template <typename T>
class Once
{
public:
    template <typename Compute>
    T& get(Compute&& compute)
    {
        return *lazyInstance(m_slot, [&] { return new T(compute()); });
    }

    /// For process-wide state that starts out default-constructed.
    T& get()
    {
        return *lazyInstance(m_slot, [] { return new T(); });
    }

private:
    CreateOnceSlot<T> m_slot{nullptr};
};

/// Computes again on every call until a value is not empty, and keeps that one. Thread-safe.
template <typename T>
class OnceNonEmpty
{
public:
    template <typename Compute>
    T get(Compute&& compute)
    {
        T value;
        const T* const kept = lazyInstance(m_slot, [&] {
            value = compute();
            return value.isEmpty() ? nullptr : new T(value);
        });
        return kept ? *kept : value;
    }

private:
    CreateOnceSlot<T> m_slot{nullptr};
};

} // namespace crux
