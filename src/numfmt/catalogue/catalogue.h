#pragma once

// The spreadsheet's own built-in number formats. An index has the same role in every locale, and
// callers rely on every entry, the odd ones too.
//
// enus.cpp holds the complete list. Every other locale's file holds its differences from it.

#include "numfmt/formatlist.h"
#include "numfmt/numformatstr.h"

namespace crux::numfmt::catalogue {

class UbNumFmtStr : public UbNumFormatStr
{
public:
    static constexpr int kCount = 193;

    /// The format at `index`, valid while this object lives; empty when there is none.
    virtual const WCHAR* getFormatString(int index) const;

protected:
    /// The usual dates and time among those that the locale lists, and where they are repeated.
    enum Index {
        ListedLongDate = 106,
        ListedShortDate = 111,
        ListedTime = 143,
        DefaultShortDate = 188,
        DefaultLongDate = 189,
        DefaultTime = 190,
    };

    UbNumFmtStr() = default;

    /// Loads the en-US list without its defaults.
    void loadUsFormats();

    /// Fills in the three defaults. A date-separator variant that changes one of their sources
    /// decides for itself whether the default follows.
    void copyDefaults(int shortDate = ListedShortDate, int longDate = ListedLongDate);

    FormatList m_formats{kCount};
};

#define CRUX_DECLARE_CATALOGUE(Class)                                                              \
    class Class final : public UbNumFmtStr                                                         \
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

// For a locale that has a variant with the comma as its decimal point.
#define CRUX_DECLARE_COMMA_CATALOGUE(Class)                                                        \
    class Class final : public UbNumFmtStr                                                         \
    {                                                                                              \
    public:                                                                                        \
        Class(int sign, int commaAsDecimal)                                                        \
        {                                                                                          \
            Class::loadFormats();                                                                  \
            applyDateSeparator(sign);                                                              \
            if (commaAsDecimal)                                                                    \
                applyCommaAsDecimal();                                                             \
        }                                                                                          \
        void loadFormats() override;                                                               \
        void applyDateSeparator1() override;                                                       \
        void applyCommaAsDecimal();                                                                \
    }

CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrDeOr);  // de-AT
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrDeDe);  // de-DE
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrAus);   // en-AU, en-NZ
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrCan);   // en-CA
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrUk);    // en-GB
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrEnIna); // en-ID
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrEnIe);  // en-IE
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrIn);    // en-IN
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrEnMa);  // en-MY
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrEnPh);  // en-PH
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrUs);    // en-US
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrSpSp);  // es-ES
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrGaIe);  // ga-IE
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrInIn);  // hi-IN
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrIna);   // id-ID
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrMaMa);  // ms-MY
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrPoBa);  // pt-BR
CRUX_DECLARE_COMMA_CATALOGUE(UbNumFmtStrRsRs);  // ru-RU

CRUX_DECLARE_CATALOGUE(UbNumFmtStrJa);   // ja-JP
CRUX_DECLARE_CATALOGUE(UbNumFmtStrTh);   // th-TH
CRUX_DECLARE_CATALOGUE(UbNumFmtStrVi);   // vi-VN
CRUX_DECLARE_CATALOGUE(UbNumFmtStrZh);   // zh-CN
CRUX_DECLARE_CATALOGUE(UbNumFmtStrZhHK); // zh-HK
CRUX_DECLARE_CATALOGUE(UbNumFmtStrZhTw); // zh-TW

#undef CRUX_DECLARE_CATALOGUE
#undef CRUX_DECLARE_COMMA_CATALOGUE

/// pt-PT, which is in its first date-separator variant whatever the sign.
class UbNumFmtStrPt final : public UbNumFmtStr
{
public:
    explicit UbNumFmtStrPt(int sign) { UbNumFmtStrPt::initFormats(sign); }

    void initFormats(int) override
    {
        loadFormats();
        applyDateSeparator1();
    }
    void loadFormats() override;
    void applyDateSeparator1() override;
};

} // namespace crux::numfmt::catalogue
