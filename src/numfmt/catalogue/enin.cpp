// English (India).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

// Laid over kIndiaDifferences, so these texts win where both name an entry. Entry 143 has a
// 24-hour format here, and copyDefaults passes it on to 190.
constexpr FormatEntry kDifferences[] = {
    {{34}, u"dd mmm yyyy"},
    {{103}, u"dd-mm-yyyy;@"},
    {{106, 119}, u"[$-809]dd mmmm yyyy;@"},
    {{109, 112, 121, 122, 142}, u""},
    {{110}, u"yyyy-mm-dd;@"},
    {{120}, u"[$-809]d mmmm yyyy;@"},
    {{140}, u"[$-10409]AM/PM hh:mm:ss;@"},
    {{141}, u"[$-14009]h:mm:ss;@"},
    {{143}, u"[$-14009]hh:mm:ss;@"},
    {{144}, u"[$-10409]AM/PM h:mm:ss;@"},
};

// Mostly adds the [$-14009] tag to dates that already have hyphens or dots: 103 goes from
// dd-mm-yyyy;@ to [$-14009]dd-mm-yyyy;@.
constexpr FormatEntry kDateVariant[] = {
    {{63, 114, 116, 117}, u""},          {{103}, u"[$-14009]dd-mm-yyyy;@"},
    {{104}, u"[$-14009]dd-mm-yy;@"},     {{105}, u"[$-14009]d-m-yy;@"},
    {{107}, u"[$-14009]d.m.yy;@"},       {{110}, u"[$-14009]yyyy-mm-dd;@"},
    {{119}, u"[$-14009]dd mmmm yyyy;@"}, {{120}, u"[$-14009]d mmmm yyyy;@"},
};

} // namespace

void UbNumFmtStrIn::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kIndiaDifferences>();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrIn::applyDateSeparator1()
{
    m_formats.slashesToHyphens({30, 88, 173});
    // Neither this table nor the slash list touches 106, 111 or 143, so the defaults still match
    // their sources and need no second copy.
    m_formats.assign<kDateVariant>();
}

void UbNumFmtStrIn::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators({2, 3, 4, 19, 20, 21, 28, range(98, 101), 182, 183});
    // The shared texts must go on after the exchange to stay as they are written.
    m_formats.assign<kIndiaCommaVariant>();
}

} // namespace crux::numfmt::catalogue
