// English (Indonesia).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{5, 23, 87, 95}, u"Rp#,##0_);(Rp#,##0)"},
    {{6, 24, 88, 96}, u"Rp#,##0_);[Red](Rp#,##0)"},
    {{7, 25, 89, 97}, u"Rp#,##0.00_);(Rp#,##0.00)"},
    {{8, 26, 90, 98}, u"Rp#,##0.00_);[Red](Rp#,##0.00)"},
    {{14, range(27, 31), 36, range(50, 58), 71, 72}, u"dd/mm/yyyy"},
    {{15, 73}, u"dd-mmm-yy"},
    {{16, 74}, u"dd-mmm"},
    {{17}, u"mmm-yy"},
    {{20, 76}, u"hh:mm"},
    {{21, range(32, 35), 77}, u"hh:mm:ss"},
    {{22}, uR"(dd/mm/yyyy\ hh:mm)"},
    {{37}, uR"(#,##0;\-#,##0)"},
    {{38}, uR"(#,##0;[Red]\-#,##0)"},
    {{39}, uR"(#,##0.00;\-#,##0.00)"},
    {{40}, uR"(#,##0.00;[Red]\-#,##0.00)"},
    {{41}, uR"(_-* #,##0_-;\-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{42}, uR"(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))"},
    {{43, 91}, uR"(_(Rp* #,##0_);_(Rp* (#,##0);_(Rp* "-"_);_(@_))"},
    {{44, 93}, uR"(_(Rp* #,##0.00_);_(Rp* (#,##0.00);_(Rp* "-"??_);_(@_))"},
    {{63}, u"£#,##0;-£#,##0"},
    {{64}, u"£#,##0;[Red]-£#,##0"},
    {{65}, u"£#,##0.00;-£#,##0.00"},
    {{66}, u"£#,##0.00;[Red]-£#,##0.00"},
    {{78}, u"dd/mm/yyyy hh:mm"},
    {{82}, u"m-d;@"},
    {{100}, u"d-mmm"},
    {{117}, uR"(dd/mm/yyyy\ HH:mm)"},
};

} // namespace

void UbExcelrwStrEnIna::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
}

void UbExcelrwStrEnIna::applyDateSeparator1()
{
    m_formats.assign<kSlashedDates>();
}

} // namespace crux::numfmt::fileformat
