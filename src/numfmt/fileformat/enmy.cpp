// English (Malaysia).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{5, 23, 87, 95}, u"RM#,##0_);(RM#,##0)"},
    {{6, 24, 88, 96}, u"RM#,##0_);[Red](RM#,##0)"},
    {{7, 25, 89, 97}, u"RM#,##0.00_);(RM#,##0.00)"},
    {{8, 26, 90, 98}, u"RM#,##0.00_);[Red](RM#,##0.00)"},
    {{14, range(27, 31), 36, range(50, 58), 71, 72}, u"d/mm/yyyy"},
    {{22}, uR"(d/mm/yyyy\ h:mm)"},
    {{37}, uR"(#,##0;\-#,##0)"},
    {{38}, uR"(#,##0;[Red]\-#,##0)"},
    {{39}, uR"(#,##0.00;\-#,##0.00)"},
    {{40}, uR"(#,##0.00;[Red]\-#,##0.00)"},
    {{41}, uR"(_(* #,##0_);_(* (#,##0);_(* "-"_);_(@_))"},
    {{42}, uR"(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))"},
    {{43, 91}, uR"(_(RM* #,##0_);_(RM* (#,##0);_(RM* "-"_);_(@_))"},
    {{44, 93}, uR"(_(RM* #,##0.00_);_(RM* (#,##0.00);_(RM* "-"??_);_(@_))"},
    {{63}, u"$#,##0;-$#,##0"},
    {{64}, u"$#,##0;[Red]-$#,##0"},
    {{65}, u"$#,##0.00;-$#,##0.00"},
    {{66}, u"$#,##0.00;[Red]-$#,##0.00"},
    {{78}, u"d/mm/yyyy h:mm"},
    {{92}, uR"(_-* #,##0_-;-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{94}, uR"(_-* #,##0.00_-;-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{117}, uR"(d/mm/yyyy\ H:mm)"},
};

} // namespace

void UbExcelrwStrEnMa::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
}

void UbExcelrwStrEnMa::applyDateSeparator1()
{
    m_formats.assign<kAustralianDates>();
}

} // namespace crux::numfmt::fileformat
