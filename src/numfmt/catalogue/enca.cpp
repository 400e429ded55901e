// English (Canada).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

// An empty string removes an en-US format that would otherwise show through, such as mmmmm at 51.
// Entries 8 and 180 differ only in their zero section, a bare hyphen in 8 and a quoted one in 180,
// so they cannot share a line.
constexpr FormatEntry kDifferences[] = {
    {{6, 178}, uR"(_-* #,##0_-;-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{7, 177}, uR"(_-* #,##0.00_-;-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{8}, u"_-$* #,##0_-;-$* #,##0_-;_-$* -_-;_-@_-"},
    {{9, 179}, u"_-$* #,##0.00_-;-$* #,##0.00_-;_-$* -??_-;_-@_-"},
    {{10}, u"#,##0;-#,##0"},
    {{11}, u"#,##0;[Red]-#,##0"},
    {{12}, u"#,##0.00;-#,##0.00"},
    {{13}, u"#,##0.00;[Red]-#,##0.00"},
    {{14}, u"$#,##0;-$#,##0"},
    {{15}, u"$#,##0;[Red]-$#,##0"},
    {{16}, u"$#,##0.00;-$#,##0.00"},
    {{17}, u"$#,##0.00;[Red]-$#,##0.00"},
    {{30, 34, 35, 36, 44, 59, 60}, u"dd/mm/yyyy"},
    {{39}, u"dd/mm/yy h:mm"},
    {{40}, u"dd/mm/yy h:mm AM/PM"},
    {{41}, u"dd/mm/yyyy h:mm"},
    {{42, 43, 45, 50, 51, 52, 109, 110, 112, 113, 115, 118, range(121, 124)}, u""},
    {{46}, u"dd-mmm"},
    {{47}, u"dd-mmm-yy"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{90}, u"dd-mmm-yyyy"},
    {{91}, u"dd/mm/yyyy H:mm:ss AM/PM"},
    {{102, 103}, u"dd/mm/yyyy;@"},
    {{106}, u"[$-1009]mmmm d,yyyy;@"},
    {{111}, u"yyyy-mm-dd;@"},
    {{114}, u"yy-mm-dd;@"},
    {{116}, u"d/m/yy;@"},
    {{117}, u"dd/mm/yy;@"},
    {{119}, u"[$-1009]d-mmm-yy;@"},
    {{120}, u"m/dd/yy;@"},
    {{143}, u"hh:mm:ss AM/PM;@"},
    {{144}, u"[$-409]h:mm:ss AM/PM;@"},
    {{180}, uR"(_-$* #,##0_-;-$* #,##0_-;_-$* "-"_-;_-@_-)"},
};

// The hyphens of 8 and 180 change places here: 8 gets the quoted one and 180 the bare one. Entry 9
// is listed without 179, although both load with the same text.
constexpr FormatEntry kCommaVariant[] = {
    {{8}, uR"(_-$* #.##0_-;-$* #.##0_-;_-$* "-"_-;_-@_-)"},
    {{9}, uR"(_-$* #.##0,00_-;-$* #.##0,00_-;_-$* "-"??_-;_-@_-)"},
    {{180}, u"_-$* #.##0_-;-$* #.##0_-;_-$* -_-;_-@_-"},
};

} // namespace

void UbNumFmtStrCan::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrCan::applyDateSeparator1()
{
    // No default is copied again, because the sources have no slash to lose: 111 loads as
    // yyyy-mm-dd;@ and 106 as [$-1009]mmmm d,yyyy;@.
    m_formats.slashesToHyphens(kSlashedDates);
}

void UbNumFmtStrCan::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators(kNumberFormats);
    // These texts already group with a dot, so they must follow the exchange, which would
    // otherwise put the comma back.
    m_formats.assign<kCommaVariant>();
}

} // namespace crux::numfmt::catalogue
