// Indonesian (Indonesia).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{5, 23, 87, 95}, u"Rp#,##0_);(Rp#,##0)"},
    {{6, 24, 88, 96}, u"Rp#,##0_);[Red](Rp#,##0)"},
    {{7, 25, 89, 97}, u"Rp#,##0.00_);(Rp#,##0.00)"},
    {{8, 26, 90, 98}, u"Rp#,##0.00_);[Red](Rp#,##0.00)"},
    {{14, range(27, 31), 36, range(50, 58)}, u"dd/mm/yyyy"},
    {{15}, u"dd-mmm-yy"},
    {{16}, u"dd-mmm"},
    {{17}, u"mmm-yy"},
    {{22, 117}, u"dd/mm/yyyy h:mm"},
    {{37}, u"#,##0_);(#,##0)"},
    {{38}, u"#,##0_);[Red](#,##0)"},
    {{39}, u"#,##0.00_);(#,##0.00)"},
    {{40}, u"#,##0.00_);[Red](#,##0.00)"},
    {{41}, uR"(_(* #,##0_);_(* (#,##0);_(* "-"_);_(@_))"},
    {{42}, uR"(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))"},
    {{43, 91}, uR"(_(Rp* #,##0_);_(Rp* (#,##0);_(Rp* "-"_);_(@_))"},
    {{44, 93}, uR"(_(Rp* #,##0.00_);_(Rp* (#,##0.00);_(Rp* "-"??_);_(@_))"},
    {{range(59, 81)}, u""},
    {{100}, u"d/mmm"},
    {{102, 118}, u"h:mm;@"},
};

} // namespace

void UbExcelrwStrIna::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
}

void UbExcelrwStrIna::applyDateSeparator1()
{
    m_formats.assign<kYearFirstDates>();
}

} // namespace crux::numfmt::fileformat
