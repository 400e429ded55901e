// English (India).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {

void UbExcelrwStrIn::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kIndiaDifferences>();
}

void UbExcelrwStrIn::applyDateSeparator1()
{
    m_formats.assign<kIndianDates>();
}

} // namespace crux::numfmt::fileformat
