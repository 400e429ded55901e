// Russian (Russia).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{5}, uR"("₽"#,##0;\-"₽"#,##0)"},
    {{6}, uR"("₽"#,##0;[Red]\-"₽"#,##0)"},
    {{7}, uR"("₽"#,##0.00;\-"₽"#,##0.00)"},
    {{8}, uR"("₽"#,##0.00;[Red]\-"₽"#,##0.00)"},
    {{14, range(27, 31), 36}, u"dd.mm.yyyy"},
    {{42}, uR"(_-* #,##0_-;\-₽* #,##0_-;_-₽* "-"_-;_-@_-)"},
    {{44}, uR"(_-₽* #,##0.00_-;\-₽* #,##0.00_-;_-₽* "-"??_-;_-@_-)"},
    {{87}, u"₽#,##0;-₽#,##0"},
    {{88}, u"₽#,##0;[Red]-₽#,##0"},
    {{89}, u"₽#,##0.00;-₽#,##0.00"},
    {{90}, u"₽#,##0.00;[Red]-₽#,##0.00"},
    {{91}, uR"(_-"₽"* #,##0_-;-"₽"* #,##0_-;_-"₽"* "-"_-;_-@_-)"},
    {{93}, uR"(_-"₽"* #,##0.00_-;-"₽"* #,##0.00_-;_-"₽"* "-"??_-;_-@_-)"},
    {{117}, uR"(dd.mm.yyyy\ H:mm)"},
};

constexpr FormatEntry kDateVariant[] = {
    {{14, range(27, 31), 36}, u"dd/mm/yyyy"},
    {{117}, uR"(dd/mm/yyyy\ H:mm)"},
};

} // namespace

void UbExcelrwStrRsRs::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kEuroDifferences>();
    m_formats.assign<kDifferences>();
}

void UbExcelrwStrRsRs::applyDateSeparator1()
{
    m_formats.assign<kSlashedDates>();
    m_formats.assign<kDateVariant>();
}

} // namespace crux::numfmt::fileformat
