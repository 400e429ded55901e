// English (United States), from which every other locale starts.

#include "numfmt/catalogue/catalogue.h"

#include "numfmt/catalogue/shared.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kFormats[] = {
    // Numbers
    {{0}, u"General"},
    {{1}, u"0"},
    {{2}, u"0.00"},
    {{3}, u"#,##0"},
    {{4}, u"#,##0.00"},
    // Accounting
    {{6}, uR"(_(* #,##0_);_(* (#,##0);_(* "-"_);_(@_))"},
    {{7}, uR"(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))"},
    {{8}, uR"(_($* #,##0_);_($* (#,##0);_($* "-"_);_(@_))"},
    {{9}, uR"(_($* #,##0.00_);_($* (#,##0.00);_($* "-"??_);_(@_))"},
    // Negative numbers and currency amounts
    {{10}, u"#,##0_);(#,##0)"},
    {{11}, u"#,##0_);[Red](#,##0)"},
    {{12}, u"#,##0.00_);(#,##0.00)"},
    {{13}, u"#,##0.00_);[Red](#,##0.00)"},
    {{14}, u"$#,##0_);($#,##0)"},
    {{15}, u"$#,##0_);[Red]($#,##0)"},
    {{16}, u"$#,##0.00_);($#,##0.00)"},
    {{17}, u"$#,##0.00_);[Red]($#,##0.00)"},
    // Percent, scientific and fractions
    {{18}, u"0%"},
    {{19}, u"0.00%"},
    {{20}, u"0.00E+00"},
    {{21}, u"##0.0E+0"},
    {{22}, u"# ?/?"},
    {{23}, uR"(# ??/??)"},
    // Dates and times; 30 is the short date
    {{28}, u"mm:ss.0"},
    {{30}, u"m/d/yyyy"},
    {{34}, u"dddd, mmm dd, yyyy"},
    {{35, 36}, u"m/d/yyyy"},
    {{37}, u"dddd"},
    {{38}, u"ddd"},
    {{39}, u"m/d/yy h:mm"},
    {{40}, u"m/d/yy h:mm AM/PM"},
    {{41}, u"m/d/yyyy h:mm"},
    {{42}, u"d-mmm-yyyy"},
    {{43}, u"m/d"},
    {{44}, u"m/d/yyyy"},
    {{45}, u"mm/dd/yy"},
    {{46}, u"d-mmm"},
    {{47}, u"d-mmm-yy"},
    {{48}, u"dd-mmm-yy"},
    {{49}, u"mmm-yy"},
    {{50}, u"mmmm-yy"},
    {{51}, u"mmmmm"},
    {{52}, u"mmmmm-yy"},
    {{53}, u"h:mm"},
    {{54}, u"h:mm AM/PM"},
    {{55}, u"h:mm:ss"},
    {{56}, u"h:mm:ss AM/PM"},
    {{57, 58}, u"h:mm:ss"},
    {{59, 60}, u"m/d/yyyy"},
    // Elapsed hours and text
    {{63}, u"[h]:mm:ss"},
    {{64}, u"@"},
    // Further dates, times and fractions
    {{88}, u"m-d_ h:dd_ am/pm"},
    {{89}, u"mmm-yyyy"},
    {{90}, u"d-mmm-yyyy"},
    {{91}, u"m/d/yyyy H:mm:ss AM/PM"},
    {{92}, u"dddd_ mmmm_ dd_ yyyy"},
    {{93}, u"h:mm:_ AM/PM"},
    {{94}, u"h:mm:ss:_ AM/PM"},
    {{95}, u"# ????"},
    {{96}, u"# \x0E"},
    {{97}, u"m/d/yyyy h:mm"},
    // Dollar amounts
    {{98}, uR"(\$#,##0_);(\$#,##0))"},
    {{99}, uR"(\$#,##0_);[Red](\$#,##0))"},
    {{100}, uR"(\$#,##0.00_);(\$#,##0.00))"},
    {{101}, uR"(\$#,##0.00_);[Red](\$#,##0.00))"},
    // The short date, then the date list from 103
    {{102}, u"m/d/yyyy;@"},
    {{106}, u"[$-409]dddd,mmmm d,yyyy;@"},
    {{109}, u"[$-409]dddd;@"},
    {{110}, u"[$-409]ddd;@"},
    {{111}, u"m/d/yyyy;@"},
    {{112}, u"[$-409]m/d/yy h:mm AM/PM;@"},
    {{113}, u"m/d/yy h:mm;@"},
    {{114}, u"[$-409]d-mmm-yyyy;@"},
    {{115}, u"m/d;@"},
    {{116}, u"m/d/yy;@"},
    {{117}, u"mm/dd/yy;@"},
    {{118}, u"[$-409]d-mmm;@"},
    {{119}, u"[$-409]d-mmm-yy;@"},
    {{120}, u"[$-409]dd-mmm-yy;@"},
    {{121}, u"[$-409]mmm-yy;@"},
    {{122}, u"[$-409]mmmm-yy;@"},
    {{123}, u"[$-409]mmmmm;@"},
    {{124}, u"[$-409]mmmmm-yy;@"},
    // The time list, from 139
    {{140}, u"h:mm;@"},
    {{141}, u"[$-409]h:mm AM/PM;@"},
    {{142}, u"h:mm:ss;@"},
    {{143}, u"[$-409]h:mm:ss AM/PM;@"},
    // Fractions
    {{155}, u"# ?/?"},
    {{156}, u"# ??"},
    {{157}, u"# ????"},
    {{158}, u"# ?/2"},
    {{159}, u"# ?/4"},
    {{160}, u"# ?/8"},
    {{161}, u"# \x0E"},
    {{162}, u"# ?/10"},
    {{163}, u"# @"},
    // Further formats; 175 is the word for red, and 176 the currency symbol
    {{173}, u"yyyy/m/d"},
    {{174}, u"[$-409]h:mm AM/PM"},
    {{175}, u"Red"},
    {{176}, u"$"},
    {{177}, uR"(_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * "-"??_ ;_ @_ )"},
    {{178}, uR"(_ * #,##0_ ;_ * -#,##0_ ;_ * "-"_ ;_ @_ )"},
    {{179}, uR"(_($* #,##0.00_);_($* (#,##0.00);_($* "-"??_);_(@_))"},
    {{180}, uR"(_($* #,##0_);_($* (#,##0);_($* "-"_);_(@_))"},
    {{181}, u"0%"},
    {{182}, u"#,##0.00_ "},
    {{183}, u"#,##0_ "},
    {{184}, u"h:mm:ss AM/PM"},
    {{185}, u"dddd, mmmm dd, yyyy"},
    {{186}, u"0.00_);[Red](0.00)"},
    {{187}, u"$#,##0.00_);[Red]($#,##0.00)"},
    {{191}, uR"(yyyy""m""d)"},
    {{192}, uR"(yyyy""mmmm""d)"},
};

constexpr FormatEntry kDateVariant[] = {
    {{30}, u"yyyy-mm-dd"},        {{34}, u"m-d-yyyy"},        {{39, 41, 97}, u"yyyy-mm-dd h:mm"},
    {{42}, u"[$-409]d-mmm-yyyy"}, {{46}, u"[$-409]d-mmm"},    {{47}, u"[$-409]d-mmm-yy"},
    {{48}, u"[$-409]dd-mmm-yy"},  {{49}, u"[$-409]mmm-yy"},   {{50}, u"[$-409]mmmm-yy"},
    {{51}, u"[$-409]mmmmm"},      {{52}, u"[$-409]mmmmm-yy"}, {{63}, u""},
};

} // namespace

void UbNumFmtStr::loadUsFormats()
{
    m_formats.reset();
    m_formats.assign<kFormats>();
}

void UbNumFmtStrUs::loadFormats()
{
    loadUsFormats();
    copyDefaults();
}

void UbNumFmtStrUs::applyDateSeparator1()
{
    m_formats.slashesToHyphens(
        {35, 36, 40, 43, 44, 45, 59, 60, 91, 102, 111, 112, 113, 115, 116, 117, 173});
    m_formats.assign<kDateVariant>();
    m_formats.copy(ListedShortDate, DefaultShortDate);
}

void UbNumFmtStrUs::applyCommaAsDecimal()
{
    m_formats.exchangeSeparators(kNumberFormats);
}

} // namespace crux::numfmt::catalogue
