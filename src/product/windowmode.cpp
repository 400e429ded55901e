#include "product/windowmode.h"

#include <crux/product/configs.h>
#include <crux/product/product.h>
#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include <atomic>

namespace crux::windowmode {

QString settingKey()
{
    return QStringLiteral("6.0/zilrudezo/Application Settings/AppComponentMode");
}

QString storedValue(ComponentMode mode)
{
    constexpr const char* kValues[] = {"vanta_fushion", "vanta_independ", "classical"};
    return QLatin1String(kValues[mode]);
}

std::optional<ComponentMode> parse(const QString& text)
{
    for (const ComponentMode mode : {AllInOneMode, MultiModuleMode, ClassicMode}) {
        if (text == storedValue(mode))
            return mode;
    }
    return std::nullopt;
}

ComponentMode productsDefault()
{
    return product::isSupported(QStringLiteral("Vantarel")) ? AllInOneMode : MultiModuleMode;
}

QString layoutKey(const QString& component)
{
    return QStringLiteral("6.0/%1/uifile").arg(component);
}

QString classicLayout(const QString& component)
{
    return QStringLiteral("res/%1classics.nui").arg(component);
}

} // namespace crux::windowmode

namespace crux::product {
namespace {

bool isClassicThemeFile()
{
    const QString theme =
        configs::getString(QStringLiteral("setup/ThemeUiFile"), KProductConfigsReader::AllFiles);
    if (theme != QLatin1String("classics"))
        return false;
    const QString layout = settings::queryString(windowmode::layoutKey(appName()), {}, false);
    return layout.isEmpty() || layout == windowmode::classicLayout(appName());
}

// The user's choice, else what the installation implies.
ComponentMode currentMode()
{
    const QString chosen = settings::queryString(windowmode::settingKey(), {}, false);
    if (chosen.isEmpty() && isClassicThemeFile())
        return ClassicMode;
    return windowmode::parse(chosen).value_or(windowmode::productsDefault());
}

bool computeClassicUI()
{
    return (isShieldMode(false) && !isSupported(QStringLiteral("developuseribbon")))
           || currentMode() == ClassicMode;
}

bool computeVantaShelllessMode()
{
    return currentMode() == MultiModuleMode;
}

} // namespace

bool isIndependentMode(bool recompute)
{
    static const bool kept = isIndependentModeEx();
    return recompute ? isIndependentModeEx() : kept;
}

bool isIndependentModeEx()
{
    return isShieldMode(false) || currentMode() != AllInOneMode;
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
