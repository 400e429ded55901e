#include <crux/product/infocollect.h>

#include <crux/product/product.h>
#include <crux/runtime/identity.h>

#include "base/ini/settingsfile.h"
#include "base/lockedmap.h"
#include "base/once.h"

#include <QSettings>

namespace crux::infocollect {
namespace {

// The common switch as the user's settings hold it.
class StoredConsent
{
public:
    bool read() const { return m_settings.value(m_key, false).toBool(); }

    void write(bool on)
    {
        if (on != read())
            writeSetting(m_settings, m_key, on);
    }

private:
    const bool m_standAlone = product::IsPDFStandAloneVersion();
    IniSettings m_settings = openSettings(QSettings::UserScope, organization(),
                                          m_standAlone ? QStringLiteral("PDF") : productName());
    const QString m_key = m_standAlone ? QStringLiteral("Common/UserInfo/ACUPI")
                                       : QStringLiteral("6.0/Common/UserInfo/ACUPI");
};

Once<KLockedMap<EngineType, bool>> s_switches;

} // namespace

bool isEnabled(EngineType type)
{
    return !product::isDisableGlobalInfocollect(true)
           && s_switches.get().keep(CommonSwitch, [] { return StoredConsent().read(); })
           && s_switches.get().value(type);
}

void setEnabled(bool on, EngineType type)
{
    if (type == CommonSwitch)
        StoredConsent().write(on);
    s_switches.get().setValue(type, on);
}

void collectEvent(const QString&, const QString&, const QString&, int, const QString&)
{
    isEnabled(EventEngine);
}

void collectEventEx(const QString&, const QString&, const QString&, const QString&,
                    const QHash<QString, QString>&, int)
{
    product::isDisableGlobalInfocollect(true);
}

void collectView(const QString&, const QString&)
{
    isEnabled(EventEngine);
}

void collectExpEvent(const QString&, const QString&, const QString&, const QString&, const QString&,
                     int, const QString&)
{
    isEnabled(EventEngine);
}

void collectExpView(const QString&, const QString&, const QString&, const QString&)
{
    isEnabled(EventEngine);
}

void collectDynEvent(DynType, const QString&) {}

} // namespace crux::infocollect
