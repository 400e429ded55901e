// Portuguese (Brazil).

#include "numfmt/fileformat/fileformat.h"

namespace crux::numfmt::fileformat {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{5, 23, 87, 95}, u"R$#,##0;-R$#,##0"},
    {{6, 24, 88, 96}, u"R$#,##0;[Red]-R$#,##0"},
    {{7, 25, 89, 97}, u"R$#,##0.00;-R$#,##0.00"},
    {{8, 26, 90, 98}, u"R$#,##0.00;[Red]-R$#,##0.00"},
    {{14, range(27, 31), 36, range(50, 58)}, u"dd/mm/yyyy"},
    {{15}, u"dd/mmm/yy"},
    {{16}, u"dd/mmm"},
    {{17}, u"mmm/yy"},
    {{20, 115}, u"hh:mm"},
    {{21, range(32, 35), 116}, u"hh:mm:ss"},
    {{22, 117}, u"dd/mm/yyyy h:mm"},
    {{37}, u"#,##0;-#,##0"},
    {{38}, u"#,##0;[Red]-#,##0"},
    {{39}, u"#,##0.00;-#,##0.00"},
    {{40}, u"#,##0.00;[Red]-#,##0.00"},
    {{41, 92}, uR"(_-* #,##0_-;-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{42, 94}, uR"(_-* #,##0.00_-;-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{43, 91}, uR"(_-R$* #,##0_-;-R$* #,##0_-;_-R$* "-"_-;_-@_-)"},
    {{44, 93}, uR"(_-R$* #,##0.00_-;-R$* #,##0.00_-;_-R$* "-"??_-;_-@_-)"},
    {{range(59, 81)}, u""},
    {{100}, u"d/mmm"},
    {{102, 118}, u"h:mm;@"},
};

constexpr FormatEntry kDateVariant[] = {
    {{14}, u"yyyy-mm-dd;@"},
    {{15}, u"dd-mmm-yy"},
    {{16}, u"dd-mmm"},
    {{17}, u"mmm-yy"},
    {{22, 117}, u"yyyy-mm-dd h:mm"},
    {{27, 28, 29, 31, 36, range(50, 58)}, u"yyyy-mm-dd"},
    {{30}, u"mm-dd-yy"},
};

} // namespace

void UbExcelrwStrPoBa::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
}

void UbExcelrwStrPoBa::applyDateSeparator1()
{
    m_formats.assign<kDateVariant>();
}

} // namespace crux::numfmt::fileformat
