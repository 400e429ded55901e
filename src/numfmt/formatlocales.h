#pragma once

// The locales that have format lists.

#include "numfmt/formatlist.h"

namespace crux::numfmt {

enum Lcid {
    DeAt = 3079,
    DeDe = 1031,
    EnAu = 3081,
    EnCa = 4105,
    EnGb = 2057,
    EnId = 14345,
    EnIe = 6153,
    EnIn = 16393,
    EnMy = 17417,
    EnNz = 5129,
    EnPh = 13321,
    EnUs = 1033,
    EsEs = 3082,
    GaIe = 2108,
    HiIn = 1081,
    IdId = 1057,
    JaJp = 1041,
    MsMy = 1086,
    PtBr = 1046,
    PtPt = 2070,
    RuRu = 1049,
    ThTh = 1054,
    ViVn = 1066,
    ZhCn = 2052,
    ZhHk = 3076,
    ZhTw = 1028,
};

bool isSupportedFormatLcid(int lcid);

/// The complete lists of a locale in the given variant; those of en-US when it has none.
///@{
Formats fileFormatsOf(int lcid, int sign);
Formats catalogueOf(int lcid, int sign, int commaAsDecimal);
///@}

} // namespace crux::numfmt
