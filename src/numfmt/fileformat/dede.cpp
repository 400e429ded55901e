// German (Germany).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {

void UbExcelrwStrDeDe::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kEuroDifferences>();
}

void UbExcelrwStrDeDe::applyDateSeparator1()
{
    m_formats.assign<kSlashedDates>();
}

} // namespace crux::numfmt::fileformat
