// German (Austria).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {

void UbExcelrwStrDeOr::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kEuroDifferences>();
}

void UbExcelrwStrDeOr::applyDateSeparator1()
{
    m_formats.assign<kSlashedDates>();
}

} // namespace crux::numfmt::fileformat
