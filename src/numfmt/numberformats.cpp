#include <crux/numfmt/numberformats.h>

#include <crux/locale/conversions.h>
#include <crux/locale/lcid.h>
#include <crux/locale/names.h>
#include <crux/product/product.h>

#include "base/once.h"
#include "base/suiteregistry.h"
#include "numfmt/commasetting.h"
#include "numfmt/formatlocales.h"

#include <algorithm>
#include <array>

using namespace crux::numfmt;

namespace {

constexpr int kDateSeparatorSign = 0;

// By locale index.
constexpr std::array kIndexedLocales{ZhCn, ZhTw, ZhHk, EnUs, EnGb, EnAu, EnNz,
                                     EnCa, JaJp, ViVn, ThTh, PtPt, PtBr, MsMy,
                                     HiIn, IdId, EnMy, EnPh, EnId, RuRu, EsEs};

// Never changed once it is built.
struct MultilingualInfo {
    int formatLcid = 0;
    int commaAsDecimal = 0;
    Formats ubStrs;
    Formats excelStrs;
    std::array<Formats, kIndexedLocales.size()> dateFormats;
    std::array<Formats, kIndexedLocales.size()> timeFormats;
};

std::atomic<const MultilingualInfo*> s_info{nullptr}; // null before the initialisation
std::atomic<int> s_dateTimeLcid{0};

bool isLocaleIndex(int index)
{
    return static_cast<std::size_t>(index) < kIndexedLocales.size();
}

int nearestFormatLcid(int lcid)
{
    constexpr int kFrench = 1036;
    constexpr int kItalian = 1040;
    if (isSupportedFormatLcid(lcid))
        return lcid;
    return (lcid == kFrench || lcid == kItalian) && crux::product::isOverseasVersion() ? EnIe
                                                                                       : EnGb;
}

int chooseFormatLcid()
{
    if (crux::_vek_RegQueryValueExI(4, u"options", u"DefaultLanguage", EnUs, 0) == ThTh)
        return ThTh;
    return nearestFormatLcid(static_cast<int>(crux::locale::currentLCID()));
}

int detectCommaAsDecimal(int formatLcid)
{
    const CommaAsDecSetting& setting = loadCommaAsDecSetting();
    if (setting.shielded)
        return 0;
    if (crux::locale::decimalPoint(crux::locale::system()) == u',')
        return 1;
    return _XNFIsSpeakEnglishArea(formatLcid) ? setting.value : 0;
}

void copyDateTimeFormats(MultilingualInfo& info, std::size_t localeIndex)
{
    constexpr int kFirstDate = 103;
    constexpr int kFirstTime = 139;
    constexpr int kTimeCount = 16;
    const Lcid lcid = kIndexedLocales[localeIndex];
    const int dateCount = lcid == ThTh ? 36 : lcid == JaJp ? 26 : 23;

    const Formats all = catalogueOf(lcid, kDateSeparatorSign, info.commaAsDecimal);
    info.dateFormats[localeIndex].assign(&all[kFirstDate], &all[kFirstDate + dateCount]);
    info.timeFormats[localeIndex].assign(&all[kFirstTime], &all[kFirstTime + kTimeCount]);
}

MultilingualInfo buildMultilingualInfo(int skipCommaDetection)
{
    MultilingualInfo info;
    info.formatLcid = chooseFormatLcid();
    info.commaAsDecimal = skipCommaDetection ? 0 : detectCommaAsDecimal(info.formatLcid);
    info.ubStrs = catalogueOf(info.formatLcid, kDateSeparatorSign, info.commaAsDecimal);
    info.excelStrs = fileFormatsOf(info.formatLcid, kDateSeparatorSign);
    for (std::size_t index = 0; index < kIndexedLocales.size(); ++index)
        copyDateTimeFormats(info, index);
    s_dateTimeLcid = info.formatLcid;
    return info;
}

} // namespace

int _XNFInitMultilingualInfo(int skipCommaDetection)
{
    static crux::Once<MultilingualInfo> kept;
    s_info = &kept.get([=] { return buildMultilingualInfo(skipCommaDetection); });
    return 0;
}

int _XNFShieldCommaAsDecForZIL()
{
    loadCommaAsDecSetting().shielded = true;
    return 0;
}

int _XNFGetLangVersion()
{
    const MultilingualInfo* const info = s_info;
    return info ? info->formatLcid : 0;
}

int _XNFGetDateTimeLCID()
{
    return s_dateTimeLcid;
}

int _XNFSetDateTimeLCID(int lcid)
{
    s_dateTimeLcid = nearestFormatLcid(lcid);
    return 0;
}

const WCHAR* _XNFGetUbStr(int index)
{
    const MultilingualInfo* const info = s_info;
    return info ? formatAt(info->ubStrs, index) : u"";
}

const WCHAR* _XNFGetExcelStr(int id)
{
    const MultilingualInfo* const info = s_info;
    return info ? formatAt(info->excelStrs, id) : u"";
}

const WCHAR* _XNFGetDateStr(int localeIdx, int j)
{
    const MultilingualInfo* const info = s_info;
    return info && isLocaleIndex(localeIdx) ? formatAt(info->dateFormats[localeIdx], j) : u"";
}

const WCHAR* _XNFGetTimeStr(int localeIdx, int j)
{
    const MultilingualInfo* const info = s_info;
    return info && isLocaleIndex(localeIdx) ? formatAt(info->timeFormats[localeIdx], j) : u"";
}

int _XNFcovertLCIDtoIdx(int lcid)
{
    const auto found = std::find(kIndexedLocales.begin(), kIndexedLocales.end(), lcid);
    if (found == kIndexedLocales.end())
        return _XNFcovertLCIDtoIdx(EnUs);
    return static_cast<int>(found - kIndexedLocales.begin());
}

int _XNFcovertIdxToLcid(int idx)
{
    return isLocaleIndex(idx) ? kIndexedLocales[idx] : EnUs;
}

int _XNFGetDateSeparatorSign()
{
    return kDateSeparatorSign;
}

int _XNFIsCommaAsDec()
{
    const MultilingualInfo* const info = s_info;
    return info ? info->commaAsDecimal : 0;
}

BOOL _XNFIsSpeakEnglishArea(int lcid)
{
    return lcid == EnAu || lcid == EnCa || lcid == EnGb || lcid == EnIn || lcid == EnNz
           || lcid == EnUs;
}

BOOL _XNFIsSupportCommaAsDec()
{
    return _XNFIsSpeakEnglishArea(_XNFGetLangVersion());
}

WCHAR _XNFGetDecimalPoint()
{
    return _XNFIsCommaAsDec() ? u',' : u'.';
}

WCHAR _XNFGetGroupSeparator()
{
    return _XNFIsCommaAsDec() ? u'.' : u',';
}

WCHAR _XNFGetListSeparator()
{
    return _XNFIsCommaAsDec() || _XNFGetLangVersion() == MsMy ? u';' : u',';
}
