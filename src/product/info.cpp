#include <crux/product/info.h>

#include <crux/runtime/dirs.h>
#include <crux/runtime/identity.h>

#include "base/ini/readonlyfile.h"
#include "base/ini/settingsfile.h"
#include "base/once.h"

#include <QLocale>
#include <QSettings>

#include <mutex>

#include <sys/time.h>
#include <sys/utsname.h>

namespace crux::info {
namespace {

// Read again at each call.
QVariant updaterValue(const QString& key, const QVariant& def)
{
    const QString path = dirs::utility() + QLatin1String("/install.ini");
    const QVariant value = ini::ReadOnlyFile(path, ini::Encoding::Latin1).value(key);
    return value.isValid() ? value : def;
}

quint32 numberFromClock()
{
    timeval now = {};
    ::gettimeofday(&now, nullptr);
    return static_cast<quint32>(now.tv_usec) << 16;
}

} // namespace

QString version()
{
    static Once<QString> kept;
    return kept.get([] {
        QStringList numbers;
        for (const char* name : {"MajorVersion", "FirstVersion", "SecondVersion", "Version"})
            numbers << setupConfig(QLatin1String("Version/") + QLatin1String(name)).toString();
        return numbers.join(u'.');
    });
}

QVariant setupConfig(QString key)
{
    static Once<ini::ReadOnlyFile> kept;
    return kept
        .get([] {
            return ini::ReadOnlyFile(dirs::rudezoConfigs() + QLatin1String("/setup.cfg"),
                                     ini::Encoding::Latin1);
        })
        .value(key);
}

QString extraDistSrc()
{
    const IniSettings settings = openSettings(QSettings::UserScope, organization(), productName());
    return settings.value(QStringLiteral("6.0/Common/ExtraDistSrc"), QStringLiteral("")).toString();
}

QString osArch()
{
    utsname system = {};
    return ::uname(&system) == 0 ? QString::fromLatin1(system.machine) : QString();
}

QString osLocale()
{
    return QLocale::system().name();
}

QString platform()
{
    return QStringLiteral("linux");
}

QString osVersion()
{
    return {};
}

bool isInstallPerUser()
{
    return updaterValue(QStringLiteral("update/InstallPerUser"), false).toBool();
}

QString lowerVersion()
{
    static OnceNonEmpty<QString> kept;
    return kept.get([] {
        return updaterValue(QStringLiteral("update/lowerversion"), QStringLiteral("0.0.0.0"))
            .toString();
    });
}

QString sessionId()
{
    static Once<QString> kept;
    return kept.get([] {
        quint32 number = 0;
        while (number == 0)
            number = numberFromClock();
        return QString::number(number);
    });
}

} // namespace crux::info
