// Russian (Russia).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{6, 178}, uR"(_-* #,##0_-;-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{7, 177}, uR"(_-* #,##0.00_-;-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{8}, u"_-₽* #,##0_-;-₽* #,##0_-;_-₽* -_-;_-@_-"},
    {{9}, u"_-₽* #,##0.00_-;-₽* #,##0.00_-;_-₽* -??_-;_-@_-"},
    {{10}, u"#,##0;-#,##0"},
    {{11}, u"#,##0;[Red]-#,##0"},
    {{12}, u"#,##0.00;-#,##0.00"},
    {{13}, u"#,##0.00;[Red]-#,##0.00"},
    {{14}, u"₽#,##0;-₽#,##0"},
    {{15}, u"₽#,##0;[Red]-₽#,##0"},
    {{16}, u"₽#,##0.00;-₽#,##0.00"},
    {{17}, u"₽#,##0.00;[Red]-₽#,##0.00"},
    {{30, 35, 36, 55}, u"dd.mm.yyyy"},
    {{34}, uR"([$-419]d mmmm yyyy "r.")"},
    {{39}, u"dd/mm/yy h:mm"},
    {{40}, u"dd/mm/yy h:mm AM/PM"},
    {{41}, u"dd/mm/yyyy h:mm"},
    {{42, 43, 45, 50, 51, 52, 109, 110, range(120, 124), 142}, u""},
    {{44, 59, 60}, u"dd/mm/yyyy"},
    {{46}, u"dd-mmm"},
    {{47}, u"dd-mmm-yy"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{90}, u"dd-mmm-yyyy"},
    {{91}, u"dd.mm.yyyy H:mm:ss AM/PM"},
    {{97}, u"dd.mm.yyyy h:mm"},
    {{102, 111}, u"dd.mm.yyyy;@"},
    {{103}, u"dd/mm/yyyy;@"},
    {{106, 185}, uR"([$-419]d mmmm yyyy "r.";@)"},
    {{112}, u"dd.m;@"},
    {{113}, u"dd.m.yy;@"},
    {{114}, u"dd.mm.yy;@"},
    {{115}, u"[$-419]dd mmm;@"},
    {{116}, u"[$-419]dd mmm yy;@"},
    {{117}, u"[$-419]yyyy,mmmm;@"},
    {{118}, u"[$-419]yyyy,dd mmmm;@"},
    {{119}, u"[$-419]mmmm yyyy;@"},
    {{143}, u"h:mm:ss;@"},
    {{144}, u"[$-409]h:mm:ss AM/PM;@"},
    {{176}, u"₽"},
    {{179}, u"_-* #,##0.00 ₽_-;-* #,##0.00 ₽_-;_-* -?? ₽_-;_-@_-"},
    {{180}, uR"(_-* #,##0 ₽_-;-* #,##0 ₽_-;_-* "-" ₽_-;_-@_-)"},
    {{187}, u"#,##0.00 ₽_);[Red](#,##0.00 ₽)"},
};

constexpr FormatEntry kDateVariant[] = {
    {{30, 34, 35, 36}, u"dd-mm-yyyy"},
    {{91}, u"dd-mm-yyyy H:mm:ss AM/PM"},
    {{97}, u"m-d-yyyy h:mm"},
    {{102}, u"dd-mm-yyyy;@"},
    {{106, 112, 113, 115, 118}, u""},
    {{111}, u"yyyy-mm-dd;@"},
    {{114}, u"yy-mm-dd;@"},
    {{116}, u"d-m-yy;@"},
    {{117}, u"dd-mm-yy;@"},
    {{119}, u"[$-1009]d-mmm-yy;@"},
    {{120}, u"m-dd-yy;@"},
};

constexpr FormatEntry kCommaVariant[] = {
    {{8}, uR"(_-₽* #.##0_-;-₽* #.##0_-;_-₽* "-"_-;_-@_-)"},
    {{9}, uR"(_-₽* #.##0,00_-;-₽* #.##0,00_-;_-₽* "-"??_-;_-@_-)"},
    {{180}, u"_-* #.##0 ₽_-;-* #.##0 ₽_-;_-* - ₽_-;_-@_-"},
};

} // namespace

void UbNumFmtStrRsRs::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrRsRs::applyDateSeparator1()
{
    m_formats.slashesToHyphens({39, 40, 41, 44, 59, 60, 88, 103});
    m_formats.assign<kDateVariant>();
    m_formats.copy(ListedShortDate, DefaultShortDate);
    m_formats.copy(ListedLongDate, DefaultLongDate);
}

void UbNumFmtStrRsRs::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators({kNumberFormats, 187});
    m_formats.assign<kCommaVariant>();
}

} // namespace crux::numfmt::catalogue
