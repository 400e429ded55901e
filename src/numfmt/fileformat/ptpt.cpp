// Portuguese (Portugal).

#include "numfmt/fileformat/fileformat.h"

namespace crux::numfmt::fileformat {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{14}, u"dd/mm/yyyy"},
};

constexpr FormatEntry kDateVariant[] = {
    {{15}, u"d/mmm/yy"},
    {{16, 100}, u"d/mmm"},
    {{17}, u"mmm/yy"},
    {{22}, uR"(d/m/yyyy\ h:mm)"},
    {{range(27, 31), 36, range(50, 58)}, u"d/m/yyyy"},
};

} // namespace

void UbExcelrwStrPt::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
}

void UbExcelrwStrPt::applyDateSeparator1()
{
    m_formats.assign<kDateVariant>();
}

} // namespace crux::numfmt::fileformat
