// Chinese (Taiwan).

#include "numfmt/catalogue/catalogue.h"

namespace crux::numfmt::catalogue {
namespace {

// This locale lists its usual short date elsewhere.
constexpr int kShortDate = 114;

constexpr FormatEntry kDifferences[] = {
    {{0}, u"G/通用格式"},
    {{6, 178}, uR"(_-* #,##0_-;-* #,##0_-;_-* "-"_-;_-@_-)"},
    {{7, 177}, uR"(_-* #,##0.00_-;-* #,##0.00_-;_-* "-"??_-;_-@_-)"},
    {{8, 180}, uR"(_-NT$* #,##0_-;-NT$* #,##0_-;_-NT$* "-"_-;_-@_-)"},
    {{9, 179}, uR"(_-NT$* #,##0.00_-;-NT$* #,##0.00_-;_-NT$* "-"??_-;_-@_-)"},
    {{10}, u"#,##0;-#,##0"},
    {{11}, u"#,##0;[紅色]-#,##0"},
    {{12}, u"#,##0.00;-#,##0.00"},
    {{13}, u"#,##0.00;[紅色]-#,##0.00"},
    {{14, 24}, u"NT$#,##0;-NT$#,##0"},
    {{15, 25}, u"NT$#,##0;[红色]-NT$#,##0"},
    {{16, 26}, u"NT$#,##0.00;-NT$#,##0.00"},
    {{17, 27}, u"NT$#,##0.00;[红色]-NT$#,##0.00"},
    {{30, 39}, u"yyyy/m/d"},
    {{31, 35}, u"[$-404]e/m/d"},
    {{32, 36}, uR"([$-404]e"年"m"月"d"日")"},
    {{34, 185}, uR"(yyyy"年"m"月"d"日")"},
    {{37, 38, 40, 42, 43, 45, 48, 50, 51, 52, 63}, u""},
    {{41, 97}, u"yyyy/m/d h:mm"},
    {{44}, u"m/d/yy"},
    {{53}, u"hh:mm"},
    {{54}, u"hh:mm AM/PM"},
    {{55}, u"hh:mm:ss"},
    {{56}, u"hh:mm:ss AM/PM"},
    {{57}, uR"(hh"時"mm"分")"},
    {{58}, uR"(hh"時"mm"分"ss"秒")"},
    {{59}, uR"(上午/下午hh"時"mm"分")"},
    {{60}, uR"(上午/下午hh"時"mm"分"ss"秒")"},
    {{88}, u"m月d日_ h:dd_ 上午/下午"},
    {{91}, u"yyyy/m/d h:mm AM/PM"},
    {{93}, u"h時mm分_ AM/PM"},
    {{94}, u"h時mm分ss秒_ AM/PM"},
    {{98}, uR"("NT$"#,##0_);\("NT$"#,##0\))"},
    {{99}, uR"("NT$"#,##0_);[紅色]\("NT$"#,##0\))"},
    {{100}, uR"("NT$"#,##0.00_);\("NT$"#,##0.00\))"},
    {{101}, uR"("NT$"#,##0.00_);[紅色]\("NT$"#,##0.00\))"},
    {{102, 114}, u"yyyy/m/d;@"},
    {{103}, uR"(yyyy"年"m"月"d"日";@)"},
    {{104}, uR"([$-404]ggge"年"m"月"d"日";@)"},
    {{105}, uR"([$-404]gge"年"m"月"d"日";@)"},
    {{106}, uR"([$-404]e"年"m"月"d"日";@)"},
    {{107}, uR"(m"月"d"日";@)"},
    {{108}, uR"([DBNum1][$-404]ggge"年"m"月"d"日";@)"},
    {{109}, uR"([DBNum1][$-404]gge"年"m"月"d"日";@)"},
    {{110}, uR"([DBNum1][$-404]e"年"m"月"d"日";@)"},
    {{111}, uR"([DBNum1][$-404]m"月"d"日";@)"},
    {{112}, u"[$-404]aaaa;@"},
    {{113}, u"[$-404]aaa;@"},
    {{115}, u"[$-404]e/m/d;@"},
    {{116}, u"yyyy/m/d h:mm;@"},
    {{117}, u"[$-409]yyyy/m/d h:mm AM/PM;@"},
    {{118}, u"m/d;@"},
    {{119}, u"m/d/yy;@"},
    {{120}, u"mm/dd/yy;@"},
    {{121}, u"[$-409]d-mmm;@"},
    {{122}, u"[$-409]d-mmm-yy;@"},
    {{143}, u"上午/下午 hh:mm:ss;@"},
    {{144}, u"[$-409]h:mm:ss AM/PM;@"},
    {{146}, uR"(h"時"mm"分";@)"},
    {{149}, uR"(h"時"mm"分"ss"秒";@)"},
    {{151}, uR"(上午/下午h"時"mm"分";@)"},
    {{152}, uR"(上午/下午h"時"mm"分"ss"秒";@)"},
    {{174}, u"h:mm"},
    {{175}, u"紅色"},
    {{176}, u"NT$"},
    {{182, 183}, u"[DBNum1][$-404]G/通用格式"},
    {{184}, u"上午/下午 hh:mm:ss"},
    {{186}, u"0.00_);[紅色](0.00)"},
    {{187}, u"$#,##0.00_);[紅色]($#,##0.00)"},
};

constexpr FormatEntry kDateVariant[] = {
    {{46}, u"[$-404]d-mmm"},    {{47}, u"[$-404]d-mmm-yy"},   {{49}, u"[$-404]mmm-yy"},
    {{89}, u"[$-404]mmm-yyyy"}, {{90}, u"[$-404]d-mmm-yyyy"}, {{114}, u"yyyy-MM-dd;@"},
};

} // namespace

void UbNumFmtStrZhTw::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults(kShortDate);
}

void UbNumFmtStrZhTw::applyDateSeparator1()
{
    m_formats.slashesToHyphens({30, 31, 39, 41, 44, 91, 97, 102, range(115, 120), 173});
    m_formats.assign<kDateVariant>();
    m_formats.copy(kShortDate, DefaultShortDate);
}

} // namespace crux::numfmt::catalogue
