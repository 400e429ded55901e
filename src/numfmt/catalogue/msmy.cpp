// Malay (Malaysia).

#include "numfmt/catalogue/catalogue.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{8}, uR"(_(RM* #,##0_);_(RM* (#,##0);_(RM* "-"_);_(@_))"},
    {{9}, uR"(_(RM* #,##0.00_);_(RM* (#,##0.00);_(RM* "-"??_);_(@_))"},
    {{14, 24, 98}, u"RM#,##0_);(RM#,##0)"},
    {{15, 25, 99}, u"RM#,##0_);[Red](RM#,##0)"},
    {{16, 26, 100}, u"RM#,##0.00_);(RM#,##0.00)"},
    {{17, 27, 101, 187}, u"RM#,##0.00_);[Red](RM#,##0.00)"},
    {{29}, u"mm:ss"},
    {{30, 102, 109}, u"dd/mm/yyyy;@"},
    {{34}, u"dddd,d MMMM yyyy"},
    {{35, 36, 44, 59, 60}, u"dd/mm/yyyy"},
    {{range(37, 40), 42, 43, 45, 50, 51, 52, range(113, 124), 140, 141}, u""},
    {{41}, u"dd/mm/yyyy h:mm"},
    {{46}, u"dd-mmm"},
    {{47}, u"dd-mmm-yy"},
    {{88}, u"m/d_ h:dd_ am/pm"},
    {{90}, u"dd-mmm-yyyy"},
    {{91}, u"yyyy/m/d h:mm AM/PM"},
    {{97}, u"dd/mm/yyyy HH:mm:ss"},
    {{106}, u"[$-43E]dddd,d MMMM yyyy"},
    {{108}, u"yyyy-mm-dd;@"},
    {{110}, u"dd/mm/yy;@"},
    {{111}, u"d/mm/yyyy;@"},
    {{112}, u"[$-43E]dd mmmm yyyy;@"},
    {{143}, u"h:mm:ss AM/PM;@"},
    {{144}, u"hh:mm:ss;@"},
    {{173}, u"d/m/yyyy"},
    {{174}, u"h:mm"},
    {{176}, u"RM"},
    {{177}, uR"(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))"},
    {{178}, uR"(_(* #,##0_);_(* (#,##0);_(* "-"_);_(@_))"},
    {{179}, uR"(_-RM* #,##0.00_-;-RM* #,##0.00_-;_-RM* "-"??_-;_-@_-)"},
    {{180}, uR"(_-RM* #,##0_-;-RM* #,##0_-;_-RM* "-"??_-;_-@_-)"},
    {{184}, u"h:mm:ss"},
    {{186}, u"#,##0.00_);[Red](#,##0.00)"},
};

constexpr FormatEntry kDateVariant[] = {
    {{30, 102, 111}, u"yyyy-mm-dd;@"}, {{35, 36, 39, 42, 44, 45}, u"yyyy-mm-dd"},
    {{41}, u"yyyy-mm-dd h:mm"},        {{43}, u"dd-mmm"},
    {{97}, u"yyyy-m-d H:mm:ss"},       {{173}, u"yyyy-m-d"},
};

} // namespace

void UbNumFmtStrMaMa::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrMaMa::applyDateSeparator1()
{
    m_formats.slashesToHyphens({91, 109, 110});
    m_formats.assign<kDateVariant>();
}

void UbNumFmtStrMaMa::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators(
        {2, 3, 4, range(6, 17), 19, 20, 21, range(24, 28), range(177, 180), 182, 183});
}

} // namespace crux::numfmt::catalogue
