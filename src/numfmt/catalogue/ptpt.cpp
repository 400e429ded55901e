// Portuguese (Portugal).

#include "numfmt/catalogue/catalogue.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{34}, u"m/d/yyyy"},
    {{106}, uR"([$-816]d "de" mmmm "de" yyyy;@)"},
    {{109}, u""},
    {{110}, u"d/m/yy;@"},
    {{111}, u"dd/MM/yyyy"},
    {{112}, u"dd/mm/yy;@"},
    {{113}, u"[$-816]d/mmm;@"},
    {{114}, u"[$-816]d-mmm-yyyy;@"},
    {{118}, u"[$-816]d-mmm;@"},
    {{119}, u"[$-816]d-mmm-yy;@"},
    {{120}, u"[$-816]dd-mmm-yy;@"},
    {{121}, u"[$-816]mmm-yy;@"},
    {{122}, u"[$-816]mmmm-yy;@"},
    {{123}, u"[$-816]mmmmm;@"},
    {{124}, u"[$-816]mmmmm-yy;@"},
    {{141}, u"[$-816]h:mm AM/PM;@"},
    {{143}, u"hh:mm:ss;@"},
    {{144}, u"[$-816]h:mm:ss AM/PM;@"},
    {{174}, u"[$-816]h:mm AM/PM"},
    {{176}, u"€"},
};

constexpr FormatEntry kDateVariant[] = {
    {{30}, u"dd/mm/yyyy"},
    {{34, 35, 36, 44, 59, 60}, u"d/m/yyyy"},
    {{39}, u"dd-mm-yy h:mm"},
    {{40}, u"dd-mm-yy h:mm AM/PM"},
    {{41}, u"dd-mm-yyyy h:mm"},
    {{42}, u"[$-816]d-mmm-yyyy"},
    {{43}, u"d/m"},
    {{45}, u"dd/mm/yy"},
    {{46}, u"[$-816]d-mmm"},
    {{47}, u"[$-816]d-mmm-yy"},
    {{48}, u"[$-816]dd-mmm-yy"},
    {{49}, u"[$-816]mmm-yy"},
    {{50}, u"[$-816]mmmm-yy"},
    {{51}, u"[$-816]mmmmm"},
    {{52}, u"[$-816]mmmmm-yy"},
    {{63}, u""},
    {{89}, u"mmm/yyyy"},
    {{90}, u"d/mmm/yyyy"},
    {{91}, u"d/m/yyyy H:mm:ss AM/PM"},
    {{97}, u"d/m/yyyy h:mm"},
    {{102}, u"m-d-yyyy;@"},
    {{111}, u"dd-mm-yyyy;@"},
    {{114}, u"[$-816]d-mmm-yy;@"},
    {{115}, u"[$-816]dd-mmm-yy;@"},
    {{116}, u"[$-816]mmm/yy;@"},
    {{117}, u"[$-816]mmmm yy;@"},
    {{118}, uR"([$-816]d "de" mmmm "de" yyyy;@)"},
    {{119}, u"[$-409]d/m/yy h:mm AM/PM;@"},
    {{120}, u"d/m/yy h:mm;@"},
    {{121}, u"[$-816]mmmmm;@"},
    {{122}, u"[$-816]mmmmm-yy;@"},
    {{123}, u"d/m/yyyy;@"},
    {{124}, u"[$-816]d-mmm-yyyy;@"},
    {{173}, u"yyyy-m-d"},
};

} // namespace

void UbNumFmtStrPt::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrPt::applyDateSeparator1()
{
    m_formats.assign<kDateVariant>();
    m_formats.copy(ListedShortDate, DefaultShortDate);
}

} // namespace crux::numfmt::catalogue
