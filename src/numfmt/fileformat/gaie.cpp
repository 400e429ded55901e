// Irish (Ireland).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {

void UbExcelrwStrGaIe::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kEuroDifferences>();
}

void UbExcelrwStrGaIe::applyDateSeparator1()
{
    m_formats.assign<kSlashedDates>();
}

} // namespace crux::numfmt::fileformat
