// English (Malaysia).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

// The two accounting pairs differ: 6 and 7 show negatives with a minus sign, while 178 and 177 put
// them in parentheses, so they need separate lines. The currency amounts, 14 to 17, also use
// parentheses, and 187 repeats 17.
constexpr FormatEntry kDifferences[] = {
    {{6}, uR"(_-* #,##0_-;\-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{7}, uR"(_-* #,##0.00_-;\-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{8}, uR"(_(RM* #,##0_);_(RM* (#,##0);_(RM* "-"_);_(@_))"},
    {{9}, uR"(_(RM* #,##0.00_);_(RM* (#,##0.00);_(RM* "-"??_);_(@_))"},
    {{10}, u"#,##0;-#,##0"},
    {{11}, u"#,##0;[Red]-#,##0"},
    {{12}, u"#,##0.00;-#,##0.00"},
    {{13}, u"#,##0.00;[Red]-#,##0.00"},
    {{14}, u"RM#,##0_);(RM#,##0)"},
    {{15}, u"RM#,##0_);[Red](RM#,##0)"},
    {{16}, u"RM#,##0.00_);(RM#,##0.00)"},
    {{17, 187}, u"RM#,##0.00_);[Red](RM#,##0.00)"},
    {{30, 34, 35, 36, 44, 59, 60}, u"d/mm/yyyy"},
    {{39}, u"yyyy/mm/dd"},
    {{40}, u"d/mm/yyyy h:mm AM/PM"},
    {{41}, u"d/mm/yyyy h:mm"},
    {{42}, u"dd-mmm-yyyy"},
    {{45}, u"dd/mm/yy"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{91}, u"d/mm/yyyy H:mm:ss AM/PM"},
    {{102, 104, 112}, u"d/mm/yyyy;@"},
    {{103}, u"yyyy-mm-dd;@"},
    {{106}, u"[$-C09]dddd,d MMMM yyyy;@"},
    {{109}, u"dddd, d mmmm yyyy;@"},
    {{111}, u"d/M/yyyy;@"},
    {{113}, u"yy/mm/dd;@"},
    {{114}, u"[$-C09]dd-mmmm-yyyy;@"},
    {{115, 123, 124, 142}, u""},
    {{116}, u"d/m/yy;@"},
    {{117}, u"dd/mm/yy;@"},
    {{118}, u"yyyy/mm/dd;@"},
    {{119}, u"d/mm/yy;@"},
    {{120}, u"[$-C09]dd-mmm-yy;@"},
    {{121}, u"dd/mm/yyyy;@"},
    {{122}, u"[$-C09]d mmmm yyyy;@"},
    {{143}, u"h:mm:ss AM/PM;@"},
    {{144}, u"[$-409]h:mm:ss AM/PM;@"},
    {{176}, u"RM"},
    {{177}, uR"(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))"},
    {{178}, uR"(_(* #,##0_);_(* (#,##0);_(* "-"_);_(@_))"},
    {{179}, uR"(_-RM* #,##0.00_-;-RM* #,##0.00_-;_-RM* "-"??_-;_-@_-)"},
    {{180}, uR"(_-RM* #,##0_-;-RM* #,##0_-;_-RM* "-"??_-;_-@_-)"},
    {{185}, u"[$-C09]dddd,dd mmmm,yyyy"},
};

// Entry 106 loses its [$-C09] tag while other dates gain one, and 111 changes from d/M/yyyy;@ to
// yyyy-MM-dd;@. Replacing slashes could do neither.
constexpr FormatEntry kDateVariant[] = {
    {{42}, u"[$-C09]dd-mmm-yyyy"},   {{63}, u""},
    {{89}, u"[$-C09]mmm-yyyy"},      {{90}, u"[$-C09]d-mmm-yyyy"},
    {{106}, u"dddd,d MMMM yyyy;@"},  {{111}, u"yyyy-MM-dd;@"},
    {{118}, u"[$-C09]yyyy-mm-dd;@"}, {{119}, u"[$-C09]d-mm-yy;@"},
    {{121}, u"[$-C09]dd-mm-yyyy;@"},
};

// Entries 24 to 27 are in neither the en-US list nor kDifferences, so their ringgit amounts come
// from this table alone. Entries 177 and 178 change style as well as separators: negatives go from
// parentheses to a minus sign, as in 6 and 7.
constexpr FormatEntry kCommaVariant[] = {
    {{24}, u"RM#.##0_);(RM#.##0)"},
    {{25}, u"RM#.##0_);[Red](RM#.##0)"},
    {{26}, u"RM#.##0,00_);(RM#.##0,00)"},
    {{27}, u"RM#.##0,00_);[Red](RM#.##0,00)"},
    {{177}, uR"(_-* #.##0,00_-;\-* #.##0,00_-;_-* "-"??_-;_-@_-)"},
    {{178}, uR"(_-* #.##0_-;\-* #.##0_-;_-* "-"_-;_-@_-)"},
};

} // namespace

void UbNumFmtStrEnMa::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrEnMa::applyDateSeparator1()
{
    // Entries 111, 118, 119 and 121 are omitted although they load with slashes, since
    // kDateVariant gives them new texts.
    m_formats.slashesToHyphens(
        {30, 34, 35, 36, 39, 40, 41, 43, 44, 45, 59, 60, 88, 91, 97, 102, 104, 113, 116, 117, 173});
    m_formats.assign<kDateVariant>();
    // Both sources have just changed, so both defaults are copied again: 188 goes from d/M/yyyy;@
    // to yyyy-MM-dd;@, and 189 loses its tag. The time source, 143, is unchanged and 190 stays.
    m_formats.copy(ListedShortDate, DefaultShortDate);
    m_formats.copy(ListedLongDate, DefaultLongDate);
}

void UbNumFmtStrEnMa::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators(kNumberFormats);
    // Must follow the exchange, because its texts are already in their final form: 26 is written
    // as RM#.##0,00_);(RM#.##0,00).
    m_formats.assign<kCommaVariant>();
}

} // namespace crux::numfmt::catalogue
