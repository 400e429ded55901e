// Indonesian (Indonesia).

#include "numfmt/catalogue/catalogue.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{2}, u"0,00"},
    {{3}, u"#.##0"},
    {{4}, u"#.##0,00"},
    {{6, 178}, uR"(_(* #.##0_);_(* (#.##0);_(* "-"_);_(@_))"},
    {{7, 177}, uR"(_(* #.##0,00_);_(* (#.##0,00);_(* "-"??_);_(@_))"},
    {{8}, uR"(_(Rp* #.##0_);_(Rp* (#.##0);_(Rp* "-"_);_(@_))"},
    {{9}, uR"(_(Rp* #.##0,00_);_(Rp* (#.##0,00);_(Rp* "-"??_);_(@_))"},
    {{10}, u"#.##0_);(#.##0)"},
    {{11}, u"#.##0_);[Red](#.##0)"},
    {{12}, u"#.##0,00_);(#.##0,00)"},
    {{13}, u"#.##0,00_);[Red](#.##0,00)"},
    {{14, 24}, u"Rp#.##0_);(Rp#.##0)"},
    {{15, 25}, u"Rp#.##0_);[Red](Rp#.##0)"},
    {{16, 26}, u"Rp#.##0,00_);(Rp#.##0,00)"},
    {{17, 27}, u"Rp#.##0,00_);[Red](Rp#.##0,00)"},
    {{19}, u"0,00%"},
    {{20}, u"0,00E+00"},
    {{21}, u"##0,0E+0"},
    {{28}, u"mm:ss,0"},
    {{30, 102, 111}, u"dd/mm/yyyy;@"},
    {{34}, u"dddd,dd MMMM yyyy"},
    {{35, 36, 44, 59, 60}, u"dd/mm/yyyy"},
    {{range(37, 40), 42, 43, 45, 50, 51, 52, range(113, 124), 140, 141}, u""},
    {{41}, u"dd/mm/yyyy h:mm"},
    {{46}, u"dd-mmm"},
    {{47}, u"dd-mmm-yy"},
    {{57}, u"mm:ss"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{90}, u"dd-mmm-yyyy"},
    {{91}, u"yyyy/m/d h:mm AM/PM"},
    {{97}, u"dd/mm/yyyy HH:mm:ss"},
    {{98}, u"Rp#,##0_);(Rp#,##0)"},
    {{99, 187}, u"Rp#,##0_);[Red](Rp#,##0)"},
    {{100}, u"Rp#,##0.00_);(Rp#,##0.00)"},
    {{101}, u"Rp#,##0.00_);[Red](Rp#,##0.00)"},
    {{106}, u"[$-421]dddd,dd MMMM yyyy"},
    {{109}, u"yyyy-mm-dd;@"},
    {{110}, u"dd/mm/yy;@"},
    {{112}, u"[$-421]dd mmmm yyyy;@"},
    {{143}, u"h.mm.ss;@"},
    {{144}, u"hh.mm.ss;@"},
    {{173}, u"d/m/yyyy"},
    {{174}, u"h:mm"},
    {{176}, u"Rp"},
    {{179}, uR"(_-Rp* #,##0.00_-;-Rp* #,##0.00_-;_-Rp* "-"??_-;_-@_-)"},
    {{180}, uR"(_-Rp* #,##0_-;-Rp* #,##0_-;_-Rp* "-"??_-;_-@_-)"},
    {{182}, u"#.##0,00_ "},
    {{183}, u"#.##0_ "},
    {{184}, u"h:mm:ss"},
    {{186}, u"0,00_);[Red](0,00)"},
};

constexpr FormatEntry kDateVariant[] = {
    {{30, 102, 111}, u"yyyy-mm-dd;@"},
    {{34}, u"[$-421]dd mmmm yyyy;@"},
    {{35, 36, 59, 60}, u"yyyy-mm-dd"},
    {{41}, u"yyyy-mm-dd h:mm"},
    {{42, 44}, u"dd-mmm-yy"},
    {{90}, u"d-mmm-yyyy"},
    {{97}, u"yyyy-m-d H:mm:ss"},
    {{109}, u"dd-mm-yyyy;@"},
    {{173}, u"yyyy-m-d"},
};

} // namespace

void UbNumFmtStrIna::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrIna::applyDateSeparator1()
{
    m_formats.slashesToHyphens({91, 110});
    m_formats.assign<kDateVariant>();
}

void UbNumFmtStrIna::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators({179, 180, 187});
}

} // namespace crux::numfmt::catalogue
