// Spanish (Spain).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {

void UbExcelrwStrSpSp::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kEuroDifferences>();
}

void UbExcelrwStrSpSp::applyDateSeparator1()
{
    m_formats.assign<kSlashedDates>();
}

} // namespace crux::numfmt::fileformat
