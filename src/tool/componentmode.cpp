#include "tool/componentmode.h"

#include <crux/product/product.h>
#include <crux/runtime/dirs.h>

#include "base/settingsgroup.h"
#include "base/suite.h"

#include <QProcess>

namespace crux::tool {
namespace {

constexpr const char* kComponents[] = {"zil", "ub", "dro"};
constexpr char kModeGroup[] = "6.0/zilrudezo/Application Settings";

QString storedValue(ComponentMode mode)
{
    constexpr const char* kValues[] = {"vanta_fushion", "vanta_independ", "classical"};
    return QLatin1String(kValues[mode]);
}

void runDesktopScript(ComponentMode mode)
{
    QProcess::execute(dirs::app() + QLatin1String("/resource/config/ZilChangeDesktop.sh"),
                      {QLatin1String(mode == AllInOneMode ? "fusion" : "independ")});
}

// A later switch to another mode leaves these in place.
void writeClassicLayouts(QSettings& settings)
{
    const SettingsGroup entered(settings, suite::kVersion);
    for (const char* name : kComponents) {
        const QLatin1String component(name);
        settings.setValue(component + QLatin1String("/uifile"),
                          QStringLiteral("res/%1classics.nui").arg(component));
    }
}

bool storeMode(ComponentMode mode)
{
    QSettings settings = suite::settings();
    if (mode == ClassicMode)
        writeClassicLayouts(settings);
    const SettingsGroup entered(settings, QLatin1String(kModeGroup));
    settings.setValue(QStringLiteral("AppComponentMode"), storedValue(mode));
    settings.setValue(QStringLiteral("AppComponentModeInstall"), storedValue(mode));
    settings.sync();

    // Our own status is the first trouble that we met, which may be a stray line or an unreadable
    // system file. A second object on the one file meets the unsaved values, if any, and no more.
    const QString path = settings.fileName();
    if (QSettings(path, QSettings::NativeFormat).status() != QSettings::AccessError)
        return true;
    qWarning("The mode was not switched: cannot write %ls", qUtf16Printable(path));
    return false;
}

} // namespace

bool isIndependentComponentMode()
{
    QSettings settings = suite::settings();
    const SettingsGroup entered(settings, QLatin1String(kModeGroup));
    const QString stored = settings.value(QStringLiteral("AppComponentMode")).toString();
    for (const ComponentMode mode : {AllInOneMode, MultiModuleMode, ClassicMode}) {
        if (stored == storedValue(mode))
            return mode != AllInOneMode;
    }
    return !product::isSupported(QStringLiteral("Vantarel"));
}

void restartComponents()
{
    for (const char* name : kComponents) {
        QProcess::startDetached(dirs::app() + u'/' + QLatin1String(name),
                                {QStringLiteral("-forcequit")});
    }
}

} // namespace crux::tool

KSwitchAllInOneThread::KSwitchAllInOneThread(crux::tool::ComponentMode mode, QObject* parent)
    : QThread(parent), m_mode(mode)
{}

KSwitchAllInOneThread::~KSwitchAllInOneThread()
{
    wait();
}

void KSwitchAllInOneThread::run()
{
    crux::tool::runDesktopScript(m_mode);
    m_succeeded = crux::tool::storeMode(m_mode);
}
