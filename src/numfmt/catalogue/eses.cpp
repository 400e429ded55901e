// Spanish (Spain).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

// Years are mostly written with the Spanish letter a, as in dd/mm/aaaa, but 91 keeps yyyy. Literal
// words need quotation marks, as "de" has in 106 and 110, so that their letters are not read as
// date codes. The empty strings remove en-US formats that would otherwise remain.
constexpr FormatEntry kDifferences[] = {
    {{6, 178}, uR"(_-* #,##0_-;-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{7, 177}, uR"(_-* #,##0.00_-;-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{8}, u"_-€* #,##0_-;-€* #,##0_-;_-€* -_-;_-@_-"},
    {{9}, u"_-€* #,##0.00_-;-€* #,##0.00_-;_-€* -??_-;_-@_-"},
    {{10}, u"#,##0;-#,##0"},
    {{11}, u"#,##0;[Red]-#,##0"},
    {{12}, u"#,##0.00;-#,##0.00"},
    {{13}, u"#,##0.00;[Red]-#,##0.00"},
    {{14}, u"€#,##0;-€#,##0"},
    {{15}, u"€#,##0;[Red]-€#,##0"},
    {{16}, u"€#,##0.00;-€#,##0.00"},
    {{17}, u"€#,##0.00;[Red]-€#,##0.00"},
    {{30, 34, 35, 36, 44, 59, 60}, u"dd/mm/aaaa"},
    {{39}, u"dd/mm/aa h:mm"},
    {{40}, u"dd/mm/aa h:mm AM/PM"},
    {{41}, u"dd/mm/aaaa h:mm"},
    {{42, 43, 45, 50, 51, 52, range(121, 124), 142}, u""},
    {{46}, u"dd-mmm"},
    {{47, 48}, u"dd-mmm-aa"},
    {{49}, u"mmm-aa"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{89}, u"mmm-aaaa"},
    {{90}, u"dd-mmm-aaaa"},
    {{91}, u"dd/mm/yyyy H:mm:ss AM/PM"},
    {{92}, u"dddd_ mmmm_ dd_ aaaa"},
    {{97}, u"m/d/aaaa h:mm"},
    {{102}, u"dd/mm/aaaa;@"},
    {{106}, uR"([$-C0A]dddd,d "de" mmmm "de" aaaa;@)"},
    {{107}, u"[$-C0A]d-m;@"},
    {{108}, u"[$-C0A]d-m-aa;@"},
    {{109}, u"[$-C0A]dd-mm-aa;@"},
    {{110}, uR"([$-C0A]d "de" mmmm "de" aaaa;@)"},
    {{111}, u"[$-C0A]dd/mm/aaaa;@"},
    {{112}, u"[$-C0A]d-mmm;@"},
    {{113}, u"[$-C0A]d-mmm-aa;@"},
    {{114}, u"[$-C0A]dd-mmm-aa;@"},
    {{115}, u"[$-C0A]mmm-aa;@"},
    {{116}, u"[$-C0A]mmmm-aa;@"},
    {{117}, u"[$-C0A]d-m-aa h:mm AM/PM;@"},
    {{118}, u"[$-C0A]d-m-aa h:mm;@"},
    {{119}, u"[$-C0A]d-m-aaaa;@"},
    {{120}, u"[$-C0A]d-mmm-aaaa;@"},
    {{143}, u"h:mm:ss;@"},
    {{144}, u"[$-409]h:mm:ss AM/PM;@"},
    {{176}, u"€"},
    {{179}, u"_-* #,##0.00 €_-;-* #,##0.00 €_-;_-* -?? €_-;_-@_-"},
    {{180}, uR"(_-* #,##0 €_-;-* #,##0 €_-;_-* "-" €_-;_-@_-)"},
    {{187}, u"#,##0.00 €_);[Red](#,##0.00 €)"},
};

// This variant also changes the year letters: 30 goes from dd/mm/aaaa to dd-mm-yyyy. Replacing
// slashes would leave aaaa in place, so the texts are given whole.
constexpr FormatEntry kDateVariant[] = {
    {{30, 34, 35, 36, 44, 59, 60}, u"dd-mm-yyyy"},
    {{39}, u"dd-mm-yy h:mm"},
    {{40}, u"dd-mm-yy h:mm AM/PM"},
    {{41}, u"dd-mm-yyyy h:mm"},
    {{47, 48}, u"dd-mmm-yy"},
    {{49}, u"mmm-yy"},
    {{89}, u"mmm-yyyy"},
    {{90}, u"dd-mmm-yyyy"},
    {{97}, u"m-d-yyyy h:mm"},
    {{102, 103}, u"dd-mm-yyyy;@"},
    {{range(106, 110), 112, 113, 115, 118}, u""},
    {{111}, u"yyyy-mm-dd;@"},
    {{114}, u"yy-mm-dd;@"},
    {{116}, u"d-m-yy;@"},
    {{117}, u"dd-mm-yy;@"},
    {{119}, u"[$-1009]d-mmm-yy;@"},
    {{120}, u"m-dd-yy;@"},
};

} // namespace

void UbNumFmtStrSpSp::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    // Must come after kDifferences; run earlier, it would copy the en-US dates and time into 188
    // to 190.
    copyDefaults();
}

void UbNumFmtStrSpSp::applyDateSeparator1()
{
    // Only these two are converted in place, since they have no year written with a: 91 goes from
    // dd/mm/yyyy H:mm:ss AM/PM to dd-mm-yyyy H:mm:ss AM/PM.
    m_formats.slashesToHyphens({88, 91});
    m_formats.assign<kDateVariant>();
    // Brings 188 from [$-C0A]dd/mm/aaaa;@ to yyyy-mm-dd;@, the new text of 111.
    m_formats.copy(ListedShortDate, DefaultShortDate);
    // The table has blanked 106, so this leaves the default long date, 189, empty too.
    m_formats.copy(ListedLongDate, DefaultLongDate);
}

void UbNumFmtStrSpSp::applyCommaAsDecimal()
{
    // Entry 187 is added to the shared list because its amount needs the exchange as well:
    // #,##0.00 €_) becomes #.##0,00 €_). The euro texts follow, already written with their final
    // separators.
    m_formats.exchangeSeparators({kNumberFormats, 187});
    m_formats.assign<kEuroCommaVariant>();
}

} // namespace crux::numfmt::catalogue
