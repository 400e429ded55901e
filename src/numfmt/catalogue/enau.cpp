// English (Australia and New Zealand).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

// Entries not named here keep their en-US text, so a format that this locale lacks needs an
// explicit empty string, as 109, 115, 123 and 124 have. Entries 106, 111 and 143 also feed the
// defaults 189, 188 and 190.
constexpr FormatEntry kDifferences[] = {
    {{6, 178}, uR"(_-* #,##0_-;\-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{7, 177}, uR"(_-* #,##0.00_-;\-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{8, 180}, uR"(_-$* #,##0_-;\-$* #,##0_-;_-$* "-"_-;_-@_-)"},
    {{9, 179}, uR"(_-$* #,##0.00_-;\-$* #,##0.00_-;_-$* "-"??_-;_-@_-)"},
    {{10}, u"#,##0;-#,##0"},
    {{11}, u"#,##0;[Red]-#,##0"},
    {{12}, u"#,##0.00;-#,##0.00"},
    {{13}, u"#,##0.00;[Red]-#,##0.00"},
    {{14}, u"$#,##0;-$#,##0"},
    {{15}, u"$#,##0;[Red]-$#,##0"},
    {{16}, u"$#,##0.00;-$#,##0.00"},
    {{17}, u"$#,##0.00;[Red]-$#,##0.00"},
    {{30, 34, 35, 36, 44, 59, 60}, u"d/mm/yyyy"},
    {{39}, u"yyyy/mm/dd"},
    {{40}, u"d/mm/yyyy h:mm AM/PM"},
    {{41}, u"d/mm/yyyy h:mm"},
    {{42}, u"dd-mmm-yyyy"},
    {{45}, u"dd/mm/yy"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{91}, u"d/mm/yyyy H:mm:ss AM/PM"},
    {{102, 104, 111}, u"d/mm/yyyy;@"},
    {{103}, u"yyyy-mm-dd;@"},
    {{106}, u"[$-C09]dddd,d MMMM yyyy;@"},
    {{109, 115, 123, 124}, u""},
    {{112}, u"d/m/yyyy;@"},
    {{113}, u"yy/mm/dd;@"},
    {{114}, u"[$-C09]dd-mmmm-yyyy;@"},
    {{116}, u"d/m/yy;@"},
    {{117}, u"dd/mm/yy;@"},
    {{118}, u"yyyy/mm/dd;@"},
    {{119}, u"d/mm/yy;@"},
    {{120}, u"[$-C09]dd-mmm-yy;@"},
    {{121}, u"dd/mm/yyyy;@"},
    {{122}, u"[$-C09]d mmmm yyyy;@"},
    {{143}, u"h:mm:ss AM/PM;@"},
    {{144}, u"[$-409]h:mm:ss AM/PM;@"},
    {{185}, u"[$-C09]dddd,dd mmmm,yyyy"},
};

// Whole texts for entries that need more than a new separator: 119 goes from d/mm/yy;@ to
// [$-C09]d-mm-yy;@, and 111 changes its field order to yyyy-MM-dd;@.
constexpr FormatEntry kDateVariant[] = {
    {{42}, u"[$-C09]dd-mmm-yyyy"}, {{63, 106}, u""},
    {{89}, u"[$-C09]mmm-yyyy"},    {{90}, u"[$-C09]d-mmm-yyyy"},
    {{111}, u"yyyy-MM-dd;@"},      {{118}, u"[$-C09]yyyy-mm-dd;@"},
    {{119}, u"[$-C09]d-mm-yy;@"},  {{121}, u"[$-C09]dd-mm-yyyy;@"},
};

} // namespace

void UbNumFmtStrAus::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrAus::applyDateSeparator1()
{
    // Entries 111, 118, 119 and 121 also hold slashes but are left out, since kDateVariant
    // replaces them entirely.
    m_formats.slashesToHyphens({30, 34, 35, 36, 39,  40,  41,  43,  44,  45,  59,
                                60, 88, 91, 97, 102, 104, 112, 113, 116, 117, 173});
    m_formats.assign<kDateVariant>();
    // Entry 188 still holds d/mm/yyyy;@ from loadFormats and must be copied again to follow 111.
    // The long date is not copied, because 106 is blank by now; 189 thus keeps [$-C09]dddd,d MMMM
    // yyyy;@.
    m_formats.copy(ListedShortDate, DefaultShortDate);
}

void UbNumFmtStrAus::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators(kNumberFormats);
}

} // namespace crux::numfmt::catalogue
