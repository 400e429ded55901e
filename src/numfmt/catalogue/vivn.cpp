// Vietnamese (Vietnam).

#include "numfmt/catalogue/catalogue.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{2}, u"0,00"},
    {{3}, u"#.##0"},
    {{4}, u"#.##0,00"},
    {{6}, uR"(_(* #.##0_);_(* (#.##0);_(* "-"_);_(@_))"},
    {{7}, uR"(_(* #.##0,00_);_(* (#.##0,00);_(* "-"??_);_(@_))"},
    {{8, 180}, uR"(_-* #.##0 ₫_-;-* #.##0 ₫_-;_-* "-" ₫_-;_-@_-)"},
    {{9, 179}, uR"(_-* #.##0,00 ₫_-;-* #.##0,00 ₫_-;_-* "-"?? ₫_-;_-@_-)"},
    {{10}, u"#.##0_);(#.##0)"},
    {{11}, u"#.##0_);[Red](#.##0)"},
    {{12}, u"#.##0,00_);(#.##0,00)"},
    {{13}, u"#.##0,00_);[Red](#.##0,00)"},
    {{14}, u"#.##0 ₫;-#.##0 ₫"},
    {{15}, u"#.##0 ₫;[Red]-#.##0 ₫"},
    {{16}, u"#.##0,00 ₫;-#.##0,00 ₫"},
    {{17}, u"#.##0,00 ₫;[Red]-#.##0,00 ₫"},
    {{19}, u"0,00%"},
    {{20}, u"0,00E+00"},
    {{21}, u"##0,0E+0"},
    {{30}, u"dd/mm/yyyy"},
    {{34, 35, 36, 39, range(57, 60), range(98, 101)}, u""},
    {{40}, u"dd/mm/yyyy h:mm AM/PM"},
    {{41}, u"dd/mm/yyyy h:mm"},
    {{44}, u"m/d/yy"},
    {{46}, u"dd-mmm"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{91}, u"yyyy/m/d H:mm:ss AM/PM"},
    {{106}, u"[$-101042A]dd mmmm yyyy;@"},
    {{108}, u"m/d/yyyy;@"},
    {{109}, u"[$-101042A]dddd;@"},
    {{110}, u"[$-101042A]ddd;@"},
    {{111}, u"dd/mm/yyyy;@"},
    {{112}, u"[$-101042A]m/d/yy h:mm AM/PM;@"},
    {{114}, u"[$-101042A]d-mmm-yyyy;@"},
    {{118}, u"[$-101042A]d-mmm;@"},
    {{119}, u"[$-101042A]d-mmm-yy;@"},
    {{120}, u"[$-101042A]dd-mmm-yy;@"},
    {{121}, u"[$-101042A]mmm-yy;@"},
    {{122}, u"[$-101042A]mmmm-yy;@"},
    {{123}, u"[$-101042A]mmmmm;@"},
    {{124}, u"[$-101042A]mmmmm-yy;@"},
    {{140}, u"[$-1000000]h:mm;@"},
    {{141}, u"[$-100042A]h:mm AM/PM;@"},
    {{142}, u"[$-1000000]h:mm:ss;@"},
    {{143}, u"h:mm:ss AM/PM;@"},
    {{144}, u"[$-100042A]h:mm:ss AM/PM;@"},
    {{174}, u"[$-42A]h:mm AM/PM"},
    {{175}, u"Đo\u0309"}, // with a combining hook, not the precomposed letter
    {{176}, u"₫"},
    {{177}, uR"(_ * #.##0,00_ ;_ * -#.##0,00_ ;_ * "-"??_ ;_ @_ )"},
    {{178}, uR"(_ * #.##0_ ;_ * -#.##0_ ;_ * "-"_ ;_ @_ )"},
    {{182}, u"#.##0,00_ "},
    {{183}, u"#.##0_ "},
    {{185}, u"[$-409]d mmm yyyy"},
    {{186}, u"0,00_);[Red](0,00)"},
    {{187}, u"#.##0,00_)₫;[Red](#.##0,00)₫"},
};

constexpr FormatEntry kDateVariant[] = {
    {{42, 90}, u"[$-409]d-mmm-yyyy"},
    {{63}, u""},
    {{89}, u"[$-409]mmm-yyyy"},
};

} // namespace

void UbNumFmtStrVi::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrVi::applyDateSeparator1()
{
    m_formats.slashesToHyphens(
        {30, 40, 41, 43, 44, 45, 88, 91, 97, 102, 108, 111, 112, 113, 115, 116, 117, 173});
    m_formats.assign<kDateVariant>();
    m_formats.copy(ListedShortDate, DefaultShortDate);
}

} // namespace crux::numfmt::catalogue
