/*
 * Finds the unit of measurement to use and stores the user's choice. A query tries, in order, the
 * unit set on the object, the saved setting, the system's unit if the product follows it, and the
 * localized default. The free functions pass the request to the current locale object.
 */
#include <crux/locale/measurement.h>

#include <crux/locale/state.h>
#include <crux/product/product.h>
#include <crux/runtime/identity.h>
#include <crux/runtime/l10n.h>

#include "base/suite.h"

#include <iterator>

namespace crux::locale {
namespace {

// In the order of the units' values.
constexpr QStringView kUnitTexts[] = {u"in", u"cm", u"mm", u"pt"};

QString settingKey()
{
    // The key contains the version and the application's name, so each combination has a choice of
    // its own.
    return productVersion() + u'/' + appName()
           + QLatin1String("/Custom Application Settings/MeasurementUnit");
}

} // namespace

QString KLocale::localeMeasurementUnit2String(KMeasurementUnit unit)
{
    return isValidMeasurementUnit(unit) ? kUnitTexts[static_cast<int>(unit)].toString() : QString();
}

KMeasurementUnit KLocale::string2LocaleMeasurementUnit(const QString& text)
{
    for (std::size_t index = 0; index < std::size(kUnitTexts); ++index) {
        // The match is exact: "cm" gives the value 1, while "CM" or an empty text gives Unset.
        if (text == kUnitTexts[index])
            return static_cast<KMeasurementUnit>(index);
    }
    return KMeasurementUnit::Unset;
}

bool KLocale::isValidMeasurementUnit(KMeasurementUnit unit)
{
    // The cast makes a negative value huge, so one comparison covers both ends of the range.
    return static_cast<std::size_t>(unit) < std::size(kUnitTexts);
}

KMeasurementUnit KLocale::measurementUnit()
{
    if (isValidMeasurementUnit(m_measurementUnit))
        return m_measurementUnit;

    // A missing or unreadable setting turns into Unset and falls through. The result is not kept
    // in the object, so the setting is read again on the next call.
    const KMeasurementUnit chosen =
        string2LocaleMeasurementUnit(suite::settings().value(settingKey()).toString());
    if (isValidMeasurementUnit(chosen))
        return chosen;

    const bool followsSystem = product::getBool(QStringLiteral("FollowSystemMeasurementUnit"));
    const KMeasurementUnit systemUnit = systemMeasurementUnit();
    // KLocaleUnix reports Unset here, so its objects go on to the localized default whatever the
    // product flag says.
    if (followsSystem && isValidMeasurementUnit(systemUnit))
        return systemUnit;

    return string2LocaleMeasurementUnit(
        l10n::getString(QStringLiteral("DEFAULT_MEASUREMENTUNIT"), QString()));
}

void KLocale::setMeasurementUnit(KMeasurementUnit unit)
{
    IniSettings settings = suite::settings();
    // An invalid unit is written as an empty text, which reads back as Unset; later queries then
    // fall through to the defaults.
    writeSetting(settings, settingKey(), localeMeasurementUnit2String(unit));
    m_measurementUnit = unit;
}

KMeasurementUnit measurementUnit()
{
    KLocale* locale = current();
    return locale ? locale->measurementUnit() : KMeasurementUnit::Unset;
}

void setMeasurementUnit(KMeasurementUnit unit)
{
    if (KLocale* locale = current())
        locale->setMeasurementUnit(unit);
}

} // namespace crux::locale
