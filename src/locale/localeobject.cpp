/*
 * Resolves a locale name to a table row once, at construction, and answers name and LCID queries
 * from it. The number punctuation is copied out of the row, so that the setters can change it for
 * one object while the table stays constant. KLocaleStd adds fixed answers for the members that
 * depend on the platform.
 */
#include <crux/locale/localeobject.h>

#include "locale/category.h"
#include "locale/lookup.h"

namespace crux::locale {

KLocale::KLocale(const QString& name)
{
    const LocaleRecord* row = findLocaleByName(name);
    // All categories share the one row. An unknown name fills in null: the object still exists,
    // but its names are empty, its LCIDs 0 and its punctuation empty.
    m_rows.fill(row);
    if (row) {
        m_decimalPoint = QString::fromLatin1(row->decimalPoint);
        m_thousandsSeparator = QString::fromLatin1(row->thousandsSeparator);
        m_grouping = QString::fromLatin1(row->grouping);
    }
}

KLocale::~KLocale() = default;

QString KLocale::getLocale(KLocaleCategory category) const
{
    // The range test has to come first, since a category from a host may be any number and would
    // index past the array.
    const LocaleRecord* row = isKnown(category) ? m_rows[indexOf(category)] : nullptr;
    return row ? nameOf(*row) : QString();
}

unsigned int KLocale::getLCID(KLocaleCategory category) const
{
    const LocaleRecord* row = isKnown(category) ? m_rows[indexOf(category)] : nullptr;
    return row ? row->lcid : 0;
}

bool KLocale::setLocale(KLocaleCategory, const QString&)
{
    return true;
}

void KLocale::setDecimalPoint(const QString& text)
{
    m_decimalPoint = text;
}

void KLocale::setThousandsSeparator(const QString& text)
{
    m_thousandsSeparator = text;
}

void KLocale::setGrouping(const QString& text)
{
    m_grouping = text;
}

QString KLocale::decimalPoint() const
{
    return m_decimalPoint;
}

QString KLocale::thousandsSeparator() const
{
    return m_thousandsSeparator;
}

QString KLocale::grouping() const
{
    return m_grouping;
}

KLocaleStd::KLocaleStd(const QString& name) : KLocale(name) {}

KLocaleStd::~KLocaleStd() = default;

int KLocaleStd::nativeCategory(KLocaleCategory category)
{
    // Categories up to Monetary keep their own number. Anything beyond, including a number that is
    // no category, becomes All.
    const bool isStandard = indexOf(category) <= indexOf(KLocaleCategory::Monetary);
    return static_cast<int>(isStandard ? category : KLocaleCategory::All);
}

bool KLocaleStd::isValid()
{
    return true;
}

double KLocaleStd::toDouble(const char*, char**)
{
    return 0;
}

double KLocaleStd::toDouble(const ushort*, ushort**)
{
    return 0;
}

KMeasurementUnit KLocaleStd::systemMeasurementUnit()
{
    return KMeasurementUnit::Unset;
}

} // namespace crux::locale
