// Chinese (Hong Kong).

#include "numfmt/catalogue/catalogue.h"

namespace crux::numfmt::catalogue {
namespace {

constexpr FormatEntry kDifferences[] = {
    {{8, 180}, uR"(_(HK$* #,##0_);_(HK$* (#,##0);_(HK$* "-"_);_(@_))"},
    {{9, 179}, uR"(_(HK$* #,##0.00_);_(HK$* (#,##0.00);_(HK$* "-"??_);_(@_))"},
    {{11}, u"#,##0_);[紅色](#,##0)"},
    {{13}, u"#,##0.00_);[紅色](#,##0.00)"},
    {{14}, u"HK$#,##0_);(HK$#,##0)"},
    {{15}, u"HK$#,##0_);[紅色](HK$#,##0)"},
    {{16}, u"HK$#,##0.00_);(HK$#,##0.00)"},
    {{17, 187}, u"HK$#,##0.00_);[紅色](HK$#,##0.00)"},
    {{23}, u"# ??"},
    {{24}, uR"("US$"#,##0_);\("US$"#,##0\))"},
    {{25}, uR"("US$"#,##0_);[紅色]\("US$"#,##0\))"},
    {{26}, uR"("US$"#,##0.00_);\("US$"#,##0.00\))"},
    {{27}, uR"("US$"#,##0.00_);[紅色]\("US$"#,##0.00\))"},
    {{30, 173}, u"d/m/yyyy"},
    {{32, 36}, uR"([$-404]d"日"m"月"e"年")"},
    {{34}, uR"(d"日"m"月"yyyy"年")"},
    {{35}, u"[$-404]d/m/e"},
    {{range(37, 40), 42, 43, 45, 48, 50, 51, 52, 63, 113, range(115, 118), range(121, 124), 140,
      141, 142, 182, 183},
     u""},
    {{41}, u"d/m/yyyy h:mm"},
    {{44}, u"m/d/yy"},
    {{57}, uR"(h"時"mm"分")"},
    {{58}, uR"(h"時"mm"分"ss"秒")"},
    {{59}, uR"(上午/下午h"時"mm"分")"},
    {{60}, uR"(上午/下午h"時"mm"分"ss"秒")"},
    {{88}, u"m月d日_ h:dd_ 上午/下午"},
    {{91}, u"d/m/yyyy h:mm AM/PM"},
    {{93}, u"h時mm分_ AM/PM"},
    {{94}, u"h時mm分ss秒_ AM/PM"},
    {{97}, u"d/m/yyyy h:mm:ss"},
    {{98}, uR"("US$"#,##0_);("US$"#,##0))"},
    {{99}, uR"("US$"#,##0_);[紅色]("US$"#,##0))"},
    {{100}, uR"("US$"#,##0.00_);("US$"#,##0.00))"},
    {{101}, uR"("US$"#,##0.00_);[紅色]("US$"#,##0.00))"},
    {{102}, u"d/m/yyyy;@"},
    {{103}, u"yy/mm/dd;@"},
    {{104}, u"yyyy/m/d;@"},
    {{105}, u"yyyy/mm/dd;@"},
    {{106}, uR"([$-C04]yyyy"年"m"月"d"日";@)"},
    {{107}, u"yyyy-mm-dd;@"},
    {{108}, u"[$-C04]dddd, d mmmm, yyyy;@"},
    {{109}, u"[$-C04]d mmmm, yyyy;@"},
    {{110}, u"[$-C04]dddd yyyy mm dd;@"},
    {{111}, u"d/M/yyyy;@"},
    {{112}, u"yyyy mm dd;@"},
    {{114}, u"yy/m/d;@"},
    {{119}, u"d/m/yy;@"},
    {{120}, u"dd/mm/yy;@"},
    {{143}, u"h:mm:ss;@"},
    {{144}, u"hh:mm:ss;@"},
    {{174}, u"h:mm"},
    {{176}, u"HK$"},
    {{177}, uR"(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))"},
    {{178}, uR"(_(* #,##0_);_(* (#,##0);_(* "-"_);_(@_))"},
    {{184}, u"h:mm:ss"},
    {{185}, uR"(yyyy"年"m"月"d"日")"},
    {{186}, u"0.00_);[紅色](0.00)"},
};

constexpr FormatEntry kDateVariant[] = {
    {{111}, u"yyyy-MM-dd;@"},
};

} // namespace

void UbNumFmtStrZhHK::loadFormats()
{
    loadUsFormats();
    m_formats.assign<kDifferences>();
    copyDefaults();
}

void UbNumFmtStrZhHK::applyDateSeparator1()
{
    m_formats.slashesToHyphens({30, 35, 44, 91, 97, range(102, 105), 114, 119, 120, 173});
    m_formats.assign<kDateVariant>();
    m_formats.copy(ListedShortDate, DefaultShortDate);
}

} // namespace crux::numfmt::catalogue
