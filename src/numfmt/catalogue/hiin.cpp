// Hindi (India).

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{34}, u"dd-mmm-yyyy"},
    {{106}, u"[$-439]dd mmmm yyyy;@"},
    {{109}, u"[$-445]dd-m-yyyy [$-445]h:mm AM/PM;@"},
    {{110}, u"[$-439]dd-m-yyyy [$-439]h:mm AM/PM;@"},
    {{112}, u"yyyy-mm-dd;@"},
    {{119}, u"[$-439]dd mmmm yy;@"},
    {{120}, u""},
    {{121}, u"[DBNum27]dd-mm-yy;@"},
    {{122}, u"[DBNum27]dd-mm-yyyy;@"},
    {{139}, u"h:mm;@"},
    {{140}, u"[$-4000000]h:mm;@"},
    {{141}, u"[$-1000439]h:mm AM/PM;@"},
    {{142}, u"[$-4000439]h:mm AM/PM;@"},
    {{143}, u"hh:mm:ss;@"},
    {{144}, u"[$-1000439]h:mm:ss AM/PM;@"},
    {{145}, u"[$-4000439]h:mm:ss AM/PM;@"},
    {{146}, u"[$-1000409]h:mm:ss AM/PM;@"},
    {{147}, u"[$-1000409]h:mm AM/PM;@"},
};

constexpr FormatEntry kDateVariant[] = {
    {{63, 116, 117}, u""},
    {{103}, u"[$-4010000]d-m-yy;@"},
    {{104}, u"[$-4010000]d-m-yyyy;@"},
    {{105}, u"[$-4010439]d-m-yyyy h:mm AM/PM;@"},
    {{107}, u"[$-1010000]d-m-yy;@"},
    {{108}, u"[$-1010000]d-m-yyyy;@"},
    {{109}, u"[$-1010439]d-m-yyyy h:mm AM/PM;@"},
    {{110}, u"[$-1010409]d-m-yyyy h:mm AM/PM;@"},
    {{112}, u"[$-1010439]d mmmm yyyy;@"},
    {{113}, u"[$-4010439]d mmm yy;@"},
    {{114}, u"[$-4010439]d mmmm yyyy;@"},
    {{115}, u"[$-439]dd mmmm yyyy;@"},
    {{119}, u"[$-1010409]d mmm yy;@"},
    {{120}, u"[$-1010409]d mmmm yyyy;@"},
};

} // namespace

void UbNumFmtStrInIn::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kIndiaDifferences>();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrInIn::applyDateSeparator1()
{
    m_formats.slashesToHyphens({30, 88, 173});
    m_formats.assign<kDateVariant>();
}

void UbNumFmtStrInIn::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators({2, 3, 4, 19, 20, 21, 28, range(98, 101), 182, 183});
    m_formats.assign<kIndiaCommaVariant>();
}

} // namespace crux::numfmt::catalogue
