#include "numfmt/commasetting.h"

#include <crux/compat/registryfactories.h>
#include <crux/product/info.h>
#include <crux/runtime/dirs.h>

#include "base/comobject.h"
#include "base/once.h"
#include "runtime/dirs_p.h"

#include <optional>

namespace crux::numfmt {
namespace {

bool isUsbVersion()
{
    return info::setupConfig(QStringLiteral("Local/USBVersion")).toBool();
}

// The USB edition carries the user's settings with it.
ComPtr<IKRegistry> spreadsheetSettings()
{
    IKRegistry* registry = nullptr;
    if (!isUsbVersion()) {
        _XCreateSysRegistry(HKEY_CURRENT_USER, u"Tallowin/Rudezo/6.0/ub", &registry);
    } else if (!dirs::exeDir().isEmpty()) {
        const QString path = dirs::rudezoConfigs() + QLatin1String("/rculwub.cfg");
        _XCreateRegFileEx(path.toStdU16String().c_str(), &registry, true, false);
    }
    return ComPtr<IKRegistry>(registry);
}

ComPtr<IKRegistry> machineSettings()
{
    IKRegistry* registry = nullptr;
    _XCreateSysRegistry(HKEY_LOCAL_MACHINE, nullptr, &registry);
    return ComPtr<IKRegistry>(registry);
}

// A value that is present but no number counts as 0.
std::optional<int> readCommaAsDecValue(const ComPtr<IKRegistry>& registry, const WCHAR* subkey)
{
    HKEY key = nullptr;
    if (!registry || FAILED(registry->OpenKey(registry->GetRootKey(), subkey, &key)))
        return std::nullopt;
    HRESULT status = E_FAIL;
    const int value = registry->GetInt(key, u"IsCommaAsDec", &status);
    registry->CloseKey(key);
    return SUCCEEDED(status) ? std::optional(value) : std::nullopt;
}

int readSetting()
{
    constexpr auto kMachineKey = u"Software/Tallowin/Rudezo/6.0/ub/Application Settings";
    if (const auto value = readCommaAsDecValue(spreadsheetSettings(), u"Application Settings"))
        return *value;
    return readCommaAsDecValue(machineSettings(), kMachineKey).value_or(0);
}

} // namespace

CommaAsDecSetting& loadCommaAsDecSetting()
{
    static Once<CommaAsDecSetting> kept;
    return kept.get([] { return CommaAsDecSetting{readSetting()}; });
}

} // namespace crux::numfmt
