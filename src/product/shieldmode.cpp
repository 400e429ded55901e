#include <crux/product/product.h>

#include <atomic>

#include <dlfcn.h>

namespace crux::product {
namespace {

// We have no header of the host's interfaces: all we know is where their functions stand.
void* callVirtual(void* object, int index)
{
    using Function = void* (*)(void*);
    return object ? (*static_cast<const Function* const*>(object))[index](object) : nullptr;
}

bool askHostForShieldMode()
{
    constexpr int kGetServices = 7;
    constexpr int kGetState = 6;
    constexpr int kShieldFlagOffset = 144;

    void* const process = ::dlopen(nullptr, RTLD_LAZY | RTLD_GLOBAL);
    void* const getHostInterface = ::dlsym(process, "GetHostInterface");
    if (!getHostInterface)
        return false;
    void* host = nullptr;
    reinterpret_cast<int (*)(void**)>(getHostInterface)(&host);
    const void* const state = callVirtual(callVirtual(host, kGetServices), kGetState);
    return state && static_cast<const char*>(state)[kShieldFlagOffset] != 0;
}

} // namespace

bool isShieldMode(bool force)
{
    static std::atomic<bool> kept{askHostForShieldMode()};
    if (force)
        kept = true;
    return kept;
}

} // namespace crux::product
