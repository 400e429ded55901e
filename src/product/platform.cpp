#include <crux/product/platform.h>

#include <crux/runtime/dirs.h>
#include <crux/runtime/identity.h>

#include "base/ini/settingsfile.h"
#include "base/suite.h"

#include <QFileInfo>

namespace crux {

bool hasLibrary(const QString& name)
{
    return QFileInfo::exists(dirs::rudezo() + QLatin1String("/lib") + name + QLatin1String(".so"));
}

bool isVldTurnedOn()
{
    return false;
}

bool gotoUri(const QString&)
{
    return false;
}

KUWPSettings::KUWPSettings()
    : QSettings(settingsFileName(QStringLiteral("/uwp.dat")), ini::format(ini::Flavour::Ini))
{
    beginGroup(organization());
    beginGroup(productName());
}

KUWPSettings::~KUWPSettings() = default;

KUWPCommonSettings::KUWPCommonSettings()
{
    beginGroup(suite::kVersion);
    beginGroup(QStringLiteral("Common"));
}

KUWPCommonSettings::~KUWPCommonSettings() = default;

namespace uwp {

void initUwpEnvPath() {}

bool isUwpVersion()
{
    return false;
}

bool isUwpProcess()
{
    return false;
}

QString appUniqueName()
{
    return QStringLiteral("Tallowin.Rudezo");
}

QString packageFullName()
{
    return {};
}

QString uwpimpPath()
{
    return {};
}

QString uwpAppdata()
{
    return {};
}

QString uwpLocalAppdata()
{
    return {};
}

QString appDataPath(bool)
{
    return {};
}

QString installRoot()
{
    return {};
}

bool gotoUrl(const wchar_t*)
{
    return false;
}

} // namespace uwp
} // namespace crux
