/*
 * Reads the stored window mode and carries out a change of it. KSwitchAllInOneThread does the slow
 * work in its own thread: the desktop script first, then the settings, with the outcome left in an
 * atomic flag for the thread that started it. The switch does not restart the components; that
 * takes a separate call to restartComponents().
 */
#include "tool/componentmode.h"

#include <crux/runtime/dirs.h>

#include "base/suite.h"

#include <QProcess>

namespace crux::tool {
namespace {

constexpr const char* kComponents[] = {"zil", "ub", "dro"};

// Blocks until the script ends and drops its exit code. Every mode but AllInOneMode, ClassicMode
// included, passes "independ".
void runDesktopScript(ComponentMode mode)
{
    QProcess::execute(dirs::app() + QLatin1String("/resource/config/ZilChangeDesktop.sh"),
                      {QLatin1String(mode == AllInOneMode ? "fusion" : "independ")});
}

// A later switch to another mode leaves the classic layouts in place.
QSettings::SettingsMap modeSettings(ComponentMode mode)
{
    QSettings::SettingsMap changes;
    if (mode == ClassicMode) {
        for (const char* name : kComponents) {
            const QLatin1String component(name);
            changes.insert(windowmode::layoutKey(component), windowmode::classicLayout(component));
        }
    }
    const QString key = windowmode::settingKey();
    changes.insert(key, windowmode::storedValue(mode));
    // Both keys get the same value; isIndependentComponentMode() reads only the one without
    // "Install".
    changes.insert(key + QLatin1String("Install"), windowmode::storedValue(mode));
    return changes;
}

bool storeMode(ComponentMode mode)
{
    IniSettings settings = suite::settings();
    if (writeSettings(settings, modeSettings(mode)) && saveSettings(settings))
        return true;
    // Settings that Qt may not read have no name, so the warning names where they belong.
    qWarning("The mode was not switched: cannot write %ls",
             qUtf16Printable(suite::settingsPath(QSettings::UserScope)));
    return false;
}

} // namespace

bool isIndependentComponentMode()
{
    const QString stored = suite::settings().value(windowmode::settingKey()).toString();
    // A stored text that parse() does not know yields the product's default. ClassicMode counts as
    // independent.
    return windowmode::parse(stored).value_or(windowmode::productsDefault()) != AllInOneMode;
}

void restartComponents()
{
    for (const char* name : kComponents) {
        QProcess::startDetached(dirs::app() + u'/' + QLatin1String(name),
                                {QStringLiteral("-forcequit")});
    }
}

} // namespace crux::tool

KSwitchAllInOneThread::KSwitchAllInOneThread(crux::ComponentMode mode, QObject* parent)
    : QThread(parent), m_mode(mode)
{}

KSwitchAllInOneThread::~KSwitchAllInOneThread()
{
    // Destroying a QThread that still runs ends the program, and run() uses the members of this
    // class, so the wait has to happen here.
    wait();
}

void KSwitchAllInOneThread::run()
{
    crux::tool::runDesktopScript(m_mode);
    m_succeeded = crux::tool::storeMode(m_mode);
}
