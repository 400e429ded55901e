// English (Indonesia).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

// The separators are mixed on loading: 10 is #.##0_);(#.##0), while 180 groups with a comma. The
// list in applyCommaAsDecimal depends on which style an entry has, so change both together.
// Entries 24 to 27 have no en-US text and exist only through this table.
constexpr FormatEntry kDifferences[] = {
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
    {{30, 34, 35, 36, 44, 59, 60}, u"dd/mm/yyyy"},
    {{37, 38, 39, 43, 45, 112, 113, 115, 118, range(121, 124), 142}, u""},
    {{40}, u"dd/mm/yy h:mm AM/PM"},
    {{41}, u"dd/mm/yyyy hh:mm"},
    {{46}, u"dd-mmm"},
    {{47}, u"dd-mmm-yy"},
    {{53}, u"hh:mm"},
    {{55, 57, 58}, u"hh:mm:ss"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{90}, u"dd-mmm-yyyy"},
    {{91}, u"yyyy/m/d h:mm AM/PM"},
    {{97}, u"dd/mm/yyyy HH:mm:ss"},
    {{98}, u"Rp#,##0_);(Rp#,##0)"},
    {{99, 187}, u"Rp#,##0_);[Red](Rp#,##0)"},
    {{100}, u"Rp#,##0.00_);(Rp#,##0.00)"},
    {{101}, u"Rp#,##0.00_);[Red](Rp#,##0.00)"},
    {{102, 103}, u"dd/mm/yyyy;@"},
    {{106}, u"[$-809]dd MMMM yyyy;@"},
    {{111}, u"dd/MM/yyyy;@"},
    {{114}, u"d.m.yy;@"},
    {{116}, u"d/m/yy;@"},
    {{117}, u"dd/mm/yy;@"},
    {{119}, u"[$-809]dd mmmm yyyy;@"},
    {{120}, u"[$-809]d mmmm yyyy;@"},
    {{143}, u"hh:mm:ss;@"},
    {{144}, u"[$-409]h:mm:ss AM/PM;@"},
    {{176}, u"Rp"},
    {{179}, uR"(_-Rp* #,##0.00_-;-Rp* #,##0.00_-;_-Rp* "-"??_-;_-@_-)"},
    {{180}, uR"(_-Rp* #,##0_-;-Rp* #,##0_-;_-Rp* "-"??_-;_-@_-)"},
    {{182}, u"#.##0,00_ "},
    {{183}, u"#.##0_ "},
    {{184}, u"h:mm:ss"},
    {{185}, u"[$-809]dddd, mmmm dd, yyyy"},
};

// Drops the [$-809] tag that the long date has on loading.
constexpr FormatEntry kDateVariant[] = {
    {{106}, u"dd MMMM yyyy;@"},
};

} // namespace

void UbNumFmtStrEnIna::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrEnIna::applyDateSeparator1()
{
    // Only the separator changes in these entries, and the field order stays: 41 goes from
    // dd/mm/yyyy hh:mm to dd-mm-yyyy hh:mm, and 91 from yyyy/m/d h:mm AM/PM to yyyy-m-d h:mm
    // AM/PM.
    m_formats.slashesToHyphens(
        {30, 34, 35, 36, 40, 41, 44, 59, 60, 88, 91, 97, 102, 103, 116, 117, 173});
    m_formats.assign<kBritishTaggedDates>();
    // Assigned after the shared table, so that this text for 106 is the one that stays and is
    // copied below.
    m_formats.assign<kDateVariant>();
    // Without this copy 189 would keep the tagged text that loadFormats gave it.
    m_formats.copy(ListedLongDate, DefaultLongDate);
}

void UbNumFmtStrEnIna::applyCommaAsDecimal()
{
    // Entries 6 to 17 and 24 to 27 are left out because they already have a dot for thousands and
    // a comma for decimals; an exchange would turn them back. An entry such as 2 does need it, and
    // goes from 0.00 to 0,00.
    m_formats.exchangeSeparators({2, 3, 4, 19, 20, 21, 28, 179, 180, 182, 183, 187});
}

} // namespace crux::numfmt::catalogue
