#include <crux/product/product.h>

#include <crux/product/configs.h>
#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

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

bool isClassicThemeFile()
{
    const QString theme =
        configs::getString(QStringLiteral("setup/ThemeUiFile"), KProductConfigsReader::AllFiles);
    if (theme != QLatin1String("classics"))
        return false;
    const QString layout =
        settings::queryString(QStringLiteral("6.0/%1/uifile").arg(appName()), {}, false);
    return layout.isEmpty() || layout == QStringLiteral("res/%1classics.nui").arg(appName());
}

enum class WindowMode { AllInOne, Independent, Classic };

// The user's choice, else what the installation implies.
WindowMode windowMode()
{
    const QString chosen = settings::queryString(
        QStringLiteral("6.0/zilrudezo/Application Settings/AppComponentMode"), {}, false);
    if (chosen == QLatin1String("vanta_fushion"))
        return WindowMode::AllInOne;
    if (chosen == QLatin1String("vanta_independ"))
        return WindowMode::Independent;
    if (chosen == QLatin1String("classical") || (chosen.isEmpty() && isClassicThemeFile()))
        return WindowMode::Classic;
    return isSupported(QStringLiteral("Vantarel")) ? WindowMode::AllInOne : WindowMode::Independent;
}

bool computeClassicUI()
{
    return (isShieldMode(false) && !isSupported(QStringLiteral("developuseribbon")))
           || windowMode() == WindowMode::Classic;
}

bool computeVantaShelllessMode()
{
    return windowMode() == WindowMode::Independent;
}

} // namespace

bool isShieldMode(bool force)
{
    static std::atomic<bool> kept{askHostForShieldMode()};
    if (force)
        kept = true;
    return kept;
}

bool isIndependentMode(bool recompute)
{
    static const bool kept = isIndependentModeEx();
    return recompute ? isIndependentModeEx() : kept;
}

bool isIndependentModeEx()
{
    return isShieldMode(false) || windowMode() != WindowMode::AllInOne;
}

bool isClassicUI(bool reset)
{
    static std::atomic<bool> kept{computeClassicUI()};
    if (reset)
        kept = false;
    return kept;
}

bool isVantaShelllessMode(bool recompute)
{
    static std::atomic<bool> kept{computeVantaShelllessMode()};
    if (recompute)
        kept = computeVantaShelllessMode();
    return kept;
}

} // namespace crux::product
