#include "numfmt/formatlocales.h"

#include "numfmt/catalogue/catalogue.h"
#include "numfmt/fileformat/fileformat.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace crux::numfmt {
namespace {

using namespace catalogue;
using namespace fileformat;

template <typename Family, typename Class>
std::unique_ptr<Family> create(int sign, [[maybe_unused]] int commaAsDecimal)
{
    if constexpr (std::is_constructible_v<Class, int, int>)
        return std::make_unique<Class>(sign, commaAsDecimal);
    else
        return std::make_unique<Class>(sign);
}

struct FormatLocale {
    Lcid lcid;
    std::unique_ptr<UbExcelrwStr> (*createFileFormats)(int, int);
    std::unique_ptr<UbNumFmtStr> (*createCatalogue)(int, int);
};

template <typename FileFormats, typename Catalogue>
constexpr FormatLocale row(Lcid lcid)
{
    return {lcid, create<UbExcelrwStr, FileFormats>, create<UbNumFmtStr, Catalogue>};
}

constexpr FormatLocale kLocales[] = {
    row<UbExcelrwStrUs, UbNumFmtStrUs>(EnUs), // the default
    row<UbExcelrwStrDeOr, UbNumFmtStrDeOr>(DeAt), row<UbExcelrwStrDeDe, UbNumFmtStrDeDe>(DeDe),
    row<UbExcelrwStrAus, UbNumFmtStrAus>(EnAu),   row<UbExcelrwStrCan, UbNumFmtStrCan>(EnCa),
    row<UbExcelrwStrUk, UbNumFmtStrUk>(EnGb),     row<UbExcelrwStrEnIna, UbNumFmtStrEnIna>(EnId),
    row<UbExcelrwStrEnIe, UbNumFmtStrEnIe>(EnIe), row<UbExcelrwStrIn, UbNumFmtStrIn>(EnIn),
    row<UbExcelrwStrEnMa, UbNumFmtStrEnMa>(EnMy), row<UbExcelrwStrAus, UbNumFmtStrAus>(EnNz),
    row<UbExcelrwStrEnPh, UbNumFmtStrEnPh>(EnPh), row<UbExcelrwStrSpSp, UbNumFmtStrSpSp>(EsEs),
    row<UbExcelrwStrGaIe, UbNumFmtStrGaIe>(GaIe), row<UbExcelrwStrInIn, UbNumFmtStrInIn>(HiIn),
    row<UbExcelrwStrIna, UbNumFmtStrIna>(IdId),   row<UbExcelrwStrJa, UbNumFmtStrJa>(JaJp),
    row<UbExcelrwStrMaMa, UbNumFmtStrMaMa>(MsMy), row<UbExcelrwStrPoBa, UbNumFmtStrPoBa>(PtBr),
    row<UbExcelrwStrPt, UbNumFmtStrPt>(PtPt),     row<UbExcelrwStrRsRs, UbNumFmtStrRsRs>(RuRu),
    row<UbExcelrwStrTh, UbNumFmtStrTh>(ThTh),     row<UbExcelrwStrVi, UbNumFmtStrVi>(ViVn),
    row<UbExcelrwStrZh, UbNumFmtStrZh>(ZhCn),     row<UbExcelrwStrZhHK, UbNumFmtStrZhHK>(ZhHk),
    row<UbExcelrwStrZhTw, UbNumFmtStrZhTw>(ZhTw),
};

const FormatLocale& localeOf(int lcid)
{
    const auto found = std::find_if(std::begin(kLocales), std::end(kLocales),
                                    [lcid](const FormatLocale& each) { return each.lcid == lcid; });
    return found != std::end(kLocales) ? *found : kLocales[0];
}

template <typename Family>
Formats entriesOf(const Family& list)
{
    Formats formats(Family::kCount);
    for (int index = 0; index < Family::kCount; ++index)
        formats[index] = list.getFormatString(index);
    return formats;
}

} // namespace

bool isSupportedFormatLcid(int lcid)
{
    return localeOf(lcid).lcid == lcid;
}

Formats fileFormatsOf(int lcid, int sign)
{
    return entriesOf(*localeOf(lcid).createFileFormats(sign, 0));
}

Formats catalogueOf(int lcid, int sign, int commaAsDecimal)
{
    return entriesOf(*localeOf(lcid).createCatalogue(sign, commaAsDecimal));
}

} // namespace crux::numfmt
