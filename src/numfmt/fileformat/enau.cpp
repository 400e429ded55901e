// English (Australia and New Zealand).

#include "numfmt/fileformat/fileformat.h"

#include "numfmt/fileformat/shared.h"

namespace crux::numfmt::fileformat {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{5}, uR"("$"#,##0;\-"$"#,##0)"},
    {{6}, uR"("$"#,##0;[Red]\-"$"#,##0)"},
    {{7}, uR"("$"#,##0.00;\-"$"#,##0.00)"},
    {{8}, uR"("$"#,##0.00;[Red]\-"$"#,##0.00)"},
    {{14, range(27, 31), 36, range(50, 58), 71, 72}, u"d/mm/yyyy"},
    {{22}, uR"(d/mm/yyyy\ h:mm)"},
    {{37}, uR"(#,##0;\-#,##0)"},
    {{38}, uR"(#,##0;[Red]\-#,##0)"},
    {{39}, uR"(#,##0.00;\-#,##0.00)"},
    {{40}, uR"(#,##0.00;[Red]\-#,##0.00)"},
    {{41}, uR"(_-* #,##0_-;\-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{42}, uR"(_-"$"* #,##0_-;\-"$"* #,##0_-;_-"$"* "-"_-;_-@_-)"},
    {{43}, uR"(_-* #,##0.00_-;\-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{44}, uR"(_-"$"* #,##0.00_-;\-"$"* #,##0.00_-;_-"$"* "-"??_-;_-@_-)"},
    {{63, 87}, u"$#,##0;-$#,##0"},
    {{64, 88}, u"$#,##0;[Red]-$#,##0"},
    {{65, 89}, u"$#,##0.00;-$#,##0.00"},
    {{66, 90}, u"$#,##0.00;[Red]-$#,##0.00"},
    {{78}, u"d/mm/yyyy h:mm"},
    {{91}, uR"(_-"$"* #,##0_-;-"$"* #,##0_-;_-"$"* "-"_-;_-@_-)"},
    {{92}, uR"(_-* #,##0_-;-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{93}, uR"(_-"$"* #,##0.00_-;-"$"* #,##0.00_-;_-"$"* "-"??_-;_-@_-)"},
    {{94}, uR"(_-* #,##0.00_-;-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{117}, uR"(d/mm/yyyy\ H:mm)"},
};

} // namespace

void UbExcelrwStrAus::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
}

void UbExcelrwStrAus::applyDateSeparator1()
{
    m_formats.assign<kAustralianDates>();
}

} // namespace crux::numfmt::fileformat
