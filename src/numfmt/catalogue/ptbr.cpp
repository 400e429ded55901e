// Portuguese (Brazil).

#include "numfmt/catalogue/catalogue.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{2}, u"0,00"},
    {{3}, u"#.##0"},
    {{4}, u"#.##0,00"},
    {{6, 178}, uR"(_-* #.##0_-;-* #.##0_-;_-* "-"_-;_-@_-)"},
    {{7, 177}, uR"(_-* #.##0,00_-;-* #.##0,00_-;_-* "-"??_-;_-@_-)"},
    {{8}, uR"(_-R$* #.##0_-;-R$* #.##0_-;_-R$* "-"_-;_-@_-)"},
    {{9}, uR"(_-R$* #.##0,00_-;-R$* #.##0,00_-;_-R$* "-"??_-;_-@_-)"},
    {{10}, u"#.##0;-#.##0"},
    {{11}, u"#.##0;[Red]-#.##0"},
    {{12}, u"#.##0,00;-#.##0,00"},
    {{13}, u"#.##0,00;[Red]-#.##0,00"},
    {{14, 24, 98}, u"R$#.##0;-R$#.##0"},
    {{15, 25, 99}, u"R$#.##0;[Red]-R$#.##0"},
    {{16, 26, 100}, u"R$#.##0,00;-R$#.##0,00"},
    {{17, 27, 101}, u"R$#.##0,00;[Red]-R$#.##0,00"},
    {{19}, u"0,00%"},
    {{20}, u"0,00E+00"},
    {{21}, u"##0,0E+0"},
    {{28}, u"mm:ss,0"},
    {{30, 102, 114}, u"dd/mm/aaaa;@"},
    {{34}, u"[$-416]dd mmmm aaaa;@"},
    {{35, 36, 44, 59, 60}, u"dd/mm/aaaa"},
    {{range(37, 40), 42, 43, 45, 50, 51, 52, range(115, 124)}, u""},
    {{41}, u"dd/mm/aaaa h:mm"},
    {{46}, u"dd-mmm"},
    {{47, 48}, u"dd-mmm-aa"},
    {{49}, u"mmm-aa"},
    {{53}, u"hh:mm"},
    {{55}, u"hh:mm:ss"},
    {{57}, u"mm:ss"},
    {{58}, u"[h]:mm:ss"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{89}, u"mmm-aaaa"},
    {{90}, u"dd-mmm-aaaa"},
    {{91}, u"aaaa/m/d h:mm AM/PM"},
    {{92}, u"dddd_ mmmm_ dd_ aaaa"},
    {{97}, u"dd/mm/aaaa HH:mm:ss"},
    {{103}, u"d/m;@"},
    {{104}, u"d/m/aa;@"},
    {{105}, u"dd/mm/aa;@"},
    {{106}, uR"([$-416]dddd,d "de" mmmm "de" aaaa;@)"},
    {{107}, u"[$-416]d-mmm-aa;@"},
    {{108}, u"[$-416]dd-mmm-aa;@"},
    {{109}, u"[$-416]mmm-aa;@"},
    {{110}, u"[$-416]mmmm-aa;@"},
    {{111}, u"dd/mm/yyyy;@"},
    {{112, 145}, u"[$-409]d/m/aa h:mm AM/PM;@"},
    {{113, 146}, u"d/m/aa h:mm;@"},
    {{139}, u"h:mm;@"},
    {{140}, u"[$-409]h:mm AM/PM;@"},
    {{141}, u"h:mm:ss;@"},
    {{142}, u"[$-409]h:mm:ss AM/PM;@"},
    {{143}, u"hh:mm:ss;@"},
    {{173}, u"d/m/aaaa"},
    {{174}, u"h:mm"},
    {{176}, u"R$"},
    {{179}, uR"(_-R$ * #,##0.00_-;-R$ * #,##0.00_-;_-R$ * "-"??_-;_-@_-)"},
    {{180}, uR"(_-R$ * #,##0_-;-R$ * #,##0_-;_-R$ * "-"_-;_-@_-)"},
    {{182}, u"#.##0,00_ "},
    {{183}, u"#.##0_ "},
    {{184}, u"h:mm:ss"},
    {{185}, u"dddd, mmmm dd, aaaa"},
    {{186}, u"0,00_);[Red](0,00)"},
    {{187}, u"R$ #,##0.00_);[Red](R$ #,##.00)"},
    {{191}, uR"(d""m""aaaa)"},
    {{192}, uR"(d""mmmm""aaaa)"},
};

constexpr FormatEntry kDateVariant[] = {
    {{30, 35, 36, 59, 102}, u"aaaa-mm-dd"},
    {{41}, u"mm-dd-aa"},
    {{42, 44}, u"dd-mmm-aa"},
    {{60}, u"aaaa-mm-dd hh:mm"},
    {{90}, u"d-mmm-aaaa"},
    {{97}, u"aaaa-m-d H:mm:ss"},
    {{114}, u"[$-416]dmmmm, aaaa;@"},
    {{173}, u"aaaa-m-d"},
};

} // namespace

void UbNumFmtStrPoBa::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrPoBa::applyDateSeparator1()
{
    m_formats.slashesToHyphens({91, 103, 104, 105, 111, 112, 113, 145, 146});
    m_formats.assign<kDateVariant>();
    m_formats.copy(ListedShortDate, DefaultShortDate);
}

void UbNumFmtStrPoBa::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators({179, 180, 187});
}

} // namespace crux::numfmt::catalogue
