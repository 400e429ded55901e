#pragma once

#include <crux/compat/unknown.h>

#include <atomic>
#include <memory>

namespace mbx {

/// Completes an implementation of `IUnknown` with its reference count, which starts at 1.
template <typename Implementation>
class KCountObject final : public Implementation
{
public:
    using Implementation::Implementation;

    ULONG AddRef() override { return ++m_count; }

    ULONG Release() override
    {
        if (const ULONG count = --m_count)
            return count;
        // References taken and dropped by the destructors must not destroy the object again.
        m_count = kBeingDestroyed;
        delete this;
        return 0;
    }

private:
    static constexpr ULONG kBeingDestroyed = 0x7fffffff;

    // Atomic, because the cache of registries hands one object to whichever thread asks.
    std::atomic<ULONG> m_count{1};
};

} // namespace mbx

namespace crux {

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};

/// Owns one reference to a COM-style object.
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComRelease>;

/// Stores `value` through an out-pointer that the caller may have left null.
template <typename Out, typename Value>
void setOptional(Out* out, const Value& value)
{
    if (out)
        *out = value;
}

} // namespace crux
