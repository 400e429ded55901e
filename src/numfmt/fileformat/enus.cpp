// English (United States), from which every other locale starts.

#include "numfmt/fileformat/fileformat.h"

namespace crux::numfmt::fileformat {
namespace {

constexpr FormatEntry kFormats[] = {
    // Numbers and currency amounts
    {{0}, u"General"},
    {{1}, u"0"},
    {{2}, u"0.00"},
    {{3}, u"#,##0"},
    {{4}, u"#,##0.00"},
    {{5}, uR"("$"#,##0_);\("$"#,##0\))"},
    {{6}, uR"("$"#,##0_);[Red]\("$"#,##0\))"},
    {{7}, uR"("$"#,##0.00_);\("$"#,##0.00\))"},
    {{8}, uR"("$"#,##0.00_);[Red]\("$"#,##0.00\))"},
    // Percent, scientific and fractions
    {{9}, u"0%"},
    {{10}, u"0.00%"},
    {{11}, u"0.00E+00"},
    {{12}, u"# ?/?"},
    {{13}, uR"(# ??/??)"},
    // Dates and times
    {{14}, u"m/d/yyyy"},
    {{15}, uR"(d\-mmm\-yy)"},
    {{16}, uR"(d\-mmm)"},
    {{17}, uR"(mmm\-yy)"},
    {{18}, u"h:mm AM/PM"},
    {{19}, u"h:mm:ss AM/PM"},
    {{20}, u"h:mm"},
    {{21}, u"h:mm:ss"},
    {{22}, uR"(m/d/yyyy\ h:mm)"},
    // Dollar amounts
    {{23}, uR"(\$#,##0_);\(\$#,##0\))"},
    {{24}, uR"(\$#,##0_);[Red]\(\$#,##0\))"},
    {{25}, uR"(\$#,##0.00_);\(\$#,##0.00\))"},
    {{26}, uR"(\$#,##0.00_);[Red]\(\$#,##0.00\))"},
    // In place of East Asian dates and times
    {{range(27, 31)}, u"m/d/yyyy"},
    {{range(32, 35)}, u"h:mm:ss"},
    {{36}, u"m/d/yyyy"},
    // Negative numbers and accounting
    {{37}, uR"(#,##0_);\(#,##0\))"},
    {{38}, uR"(#,##0_);[Red]\(#,##0\))"},
    {{39}, uR"(#,##0.00_);\(#,##0.00\))"},
    {{40}, uR"(#,##0.00_);[Red]\(#,##0.00\))"},
    {{41}, uR"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))"},
    {{42}, uR"(_("$"* #,##0_);_("$"* \(#,##0\);_("$"* "-"_);_(@_))"},
    {{43}, uR"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))"},
    {{44}, uR"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))"},
    // Durations, engineering notation and text
    {{45}, u"mm:ss"},
    {{46}, u"[h]:mm:ss"},
    {{47}, u"mm:ss.0"},
    {{48}, u"##0.0E+0"},
    {{49}, u"@"},
    // In place of further East Asian dates
    {{range(50, 58)}, u"m/d/yyyy"},
    // In place of formats with Thai digits and letters
    {{59}, u"0"},
    {{60}, u"0.00"},
    {{61}, u"#,##0"},
    {{62}, u"#,##0.00"},
    {{63}, u"$#,##0_);($#,##0)"},
    {{64}, u"$#,##0_);[Red]($#,##0)"},
    {{65}, u"$#,##0.00_);($#,##0.00)"},
    {{66}, u"$#,##0.00_);[Red]($#,##0.00)"},
    {{67}, u"0%"},
    {{68}, u"0.00%"},
    {{69}, u"# ?/?"},
    {{70}, u"# ??"},
    {{71, 72}, u"m/d/yyyy"},
    {{73}, u"d-mmm-yy"},
    {{74}, u"d-mmm"},
    {{75}, u"mmm-yy"},
    {{76}, u"h:mm"},
    {{77}, u"h:mm:ss"},
    {{78}, u"m/d/yyyy h:mm"},
    {{79}, u"mm:ss"},
    {{80}, u"[h]:mm:ss"},
    {{81}, u"mm:ss.0"},
    // Further formats; most ids from here on are empty
    {{82}, u"m/d;@"},
    {{83}, u"[$€-2] #,##0;[Red][$€-2] #,##0"},
    {{84}, u"[$€-2] #,##0.00;[Red][$€-2] #,##0.00"},
    {{87}, u"$#,##0_);($#,##0)"},
    {{88}, u"$#,##0_);[Red]($#,##0)"},
    {{89}, u"$#,##0.00_);($#,##0.00)"},
    {{90}, u"$#,##0.00_);[Red]($#,##0.00)"},
    {{91}, uR"(_($* #,##0_);_($* (#,##0);_($* "-"_);_(@_))"},
    {{92}, uR"(_(* #,##0_);_(* (#,##0);_(* "-"_);_(@_))"},
    {{93}, uR"(_($* #,##0.00_);_($* (#,##0.00);_($* "-"??_);_(@_))"},
    {{94}, uR"(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))"},
    {{95}, u"$#,##0_);($#,##0)"},
    {{96}, u"$#,##0_);[Red]($#,##0)"},
    {{97}, u"$#,##0.00_);($#,##0.00)"},
    {{98}, u"$#,##0.00_);[Red]($#,##0.00)"},
    {{100}, uR"(d\-mmm)"},
    {{115}, u"H:mm"},
    {{116}, u"H:mm:ss"},
    {{117}, uR"(m/d/yyyy\ H:mm)"},
};

constexpr FormatEntry kDateVariant[] = {
    {{14}, u"yyyy/mm/dd"}, {{15}, u"dd/mmm/yy"},           {{16}, u"dd/mmm"},
    {{17}, u"mmm/yy"},     {{22}, uR"(yyyy-mm-dd\ h:mm)"}, {{30}, u"mm/dd/yy"},
    {{100}, u"d/mmm"},     {{117}, uR"(yyyy-m-d\ H:mm)"},
};

} // namespace

void UbExcelrwStr::loadUsFormats()
{
    m_formats.reset();
    m_formats.assign<kFormats>();
}

void UbExcelrwStrUs::loadFormats()
{
    loadUsFormats();
}

void UbExcelrwStrUs::applyDateSeparator1()
{
    m_formats.assign<kDateVariant>();
}

} // namespace crux::numfmt::fileformat
