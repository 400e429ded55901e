#pragma once

// The built-in number formats of the spreadsheet file formats, by the id under which a file refers
// to one instead of storing it. Stored files rely on every entry, the odd ones too.
//
// enus.cpp holds the complete list. Every other locale's file holds its differences from it.

#include "numfmt/formatlist.h"
#include "numfmt/numformatstr.h"

namespace crux::numfmt::fileformat {

class UbExcelrwStr : public UbNumFormatStr
{
public:
    static constexpr int kCount = 160;

    /// The format with the id `index`, valid while this object lives; empty when there is none.
    virtual const WCHAR* getFormatString(int index) const;

protected:
    UbExcelrwStr() = default;

    void loadUsFormats();

    FormatList m_formats{kCount};
};

#define CRUX_DECLARE_FILE_FORMATS(Class)                                                           \
    class Class final : public UbExcelrwStr                                                        \
    {                                                                                              \
    public:                                                                                        \
        explicit Class(int sign)                                                                   \
        {                                                                                          \
            Class::loadFormats();                                                                  \
            applyDateSeparator(sign);                                                              \
        }                                                                                          \
        void loadFormats() override;                                                               \
        void applyDateSeparator1() override;                                                       \
    }

CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrDeOr);  // de-AT
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrDeDe);  // de-DE
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrAus);   // en-AU, en-NZ
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrCan);   // en-CA
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrUk);    // en-GB
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrEnIna); // en-ID
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrEnIe);  // en-IE
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrIn);    // en-IN
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrEnMa);  // en-MY
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrEnPh);  // en-PH
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrUs);    // en-US
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrSpSp);  // es-ES
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrGaIe);  // ga-IE
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrInIn);  // hi-IN
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrIna);   // id-ID
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrJa);    // ja-JP
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrMaMa);  // ms-MY
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrPoBa);  // pt-BR
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrRsRs);  // ru-RU
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrTh);    // th-TH
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrVi);    // vi-VN
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrZh);    // zh-CN
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrZhHK);  // zh-HK
CRUX_DECLARE_FILE_FORMATS(UbExcelrwStrZhTw);  // zh-TW

#undef CRUX_DECLARE_FILE_FORMATS

/// pt-PT, which is in its first date-separator variant whatever the sign.
class UbExcelrwStrPt final : public UbExcelrwStr
{
public:
    explicit UbExcelrwStrPt(int sign) { UbExcelrwStrPt::initFormats(sign); }

    void initFormats(int) override
    {
        loadFormats();
        applyDateSeparator1();
    }
    void loadFormats() override;
    void applyDateSeparator1() override;
};

} // namespace crux::numfmt::fileformat
