// Hindi (India).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{102, 118}, u"h:mm;@"},
};

} // namespace

void UbExcelrwStrInIn::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kIndiaDifferences>();
    m_formats.assign<kDifferences>();
}

void UbExcelrwStrInIn::applyDateSeparator1()
{
    m_formats.assign<kIndianDates>();
}

} // namespace crux::numfmt::fileformat
