/*
 * Reads formats by index and fills entries 188 to 190 from a locale's listed dates and time, which
 * must be loaded first.
 */
#include "numfmt/catalogue/catalogue.h"

namespace crux::numfmt::catalogue {

const WCHAR* UbNumFmtStr::getFormatString(int index) const
{
    return formatAt(m_formats.entries(), index);
}

void UbNumFmtStr::copyDefaults(int shortDate, int longDate)
{
    m_formats.copy(shortDate, DefaultShortDate);
    m_formats.copy(longDate, DefaultLongDate);
    m_formats.copy(ListedTime, DefaultTime);
}

} // namespace crux::numfmt::catalogue
