#pragma once

/// \file
/// The spreadsheet's built-in number formats and separators, for one *format locale* that is chosen
/// once for the process:
///
///     _XNFInitMultilingualInfo(0);
///     _XNFGetExcelStr(14);                            // "dd/mm/yyyy" in Britain
///     _XNFGetDateStr(_XNFcovertLCIDtoIdx(0x0411), 3); // a Japanese date, wherever we are
///
/// There are formats for de-AT, de-DE, en-AU, en-CA, en-GB, en-ID, en-IE, en-IN, en-MY, en-NZ,
/// en-PH, en-US, es-ES, ga-IE, hi-IN, id-ID, ja-JP, ms-MY, pt-BR, pt-PT, ru-RU, th-TH, vi-VN,
/// zh-CN, zh-HK and zh-TW. en-GB stands in for any other locale, except that the overseas edition
/// takes en-IE for fr-FR and it-IT.
///
/// Nothing here fails. A text is never null and stays valid until the process ends; it is empty for
/// an index out of range, for one that the locale does not use, and before the initialisation. All
/// functions are thread-safe.

#include <crux/compat/types.h>
#include <crux/export.h>

extern "C" {

/// Chooses the format locale and its decimal point. Later calls change nothing. Returns 0.
///
/// The format locale is Thai when that is the suite's "DefaultLanguage", else the current locale.
/// Unless `skipCommaDetection` is set, the decimal point is a comma when it is the system locale's,
/// or when `_XNFIsSupportCommaAsDec()` and the spreadsheet's setting "IsCommaAsDec" is not 0. The
/// user's setting holds over the machine's.
CRUX_EXPORT int _XNFInitMultilingualInfo(int skipCommaDetection);

/// Keeps an initialisation that is still to come from choosing the comma. Returns 0.
CRUX_EXPORT int _XNFShieldCommaAsDecForZIL();

/// The LCID of the format locale; 0 before the initialisation.
CRUX_EXPORT int _XNFGetLangVersion();

/// The LCID for dates and times, which the initialisation sets to that of the format locale.
CRUX_EXPORT int _XNFGetDateTimeLCID();

/// Sets it to `lcid` or to the locale that stands in for it, and changes no format. Returns 0.
CRUX_EXPORT int _XNFSetDateTimeLCID(int lcid);

/// The spreadsheet's own format `index`, from 0 to 192. Most locales write it with the chosen
/// decimal point.
CRUX_EXPORT const WCHAR* _XNFGetUbStr(int index);

/// The format that spreadsheet files refer to as `id`, from 0 to 159.
CRUX_EXPORT const WCHAR* _XNFGetExcelStr(int id);

/// Entry `j` among the date formats of the locale with the index `localeIdx`. There are 23 entries;
/// 26 for Japanese and 36 for Thai.
CRUX_EXPORT const WCHAR* _XNFGetDateStr(int localeIdx, int j);

/// Entry `j` among the 16 time formats of the locale with the index `localeIdx`.
CRUX_EXPORT const WCHAR* _XNFGetTimeStr(int localeIdx, int j);

/// Converts between an LCID and a locale index, from 0 to 20. en-US stands in for what is unknown,
/// and for de-AT, de-DE, en-IE, en-IN and ga-IE, which have no index.
///@{
CRUX_EXPORT int _XNFcovertLCIDtoIdx(int lcid);
CRUX_EXPORT int _XNFcovertIdxToLcid(int idx);
///@}

/// The date-separator variant that the formats are in: always 0, which is none.
CRUX_EXPORT int _XNFGetDateSeparatorSign();

/// Not 0 when the comma is the decimal point. A value of the setting is passed on as it is.
CRUX_EXPORT int _XNFIsCommaAsDec();

/// Whether `lcid` is that of en-AU, en-CA, en-GB, en-IN, en-NZ or en-US.
CRUX_EXPORT BOOL _XNFIsSpeakEnglishArea(int lcid);

/// Whether the format locale is one of those, for which the setting "IsCommaAsDec" counts.
CRUX_EXPORT BOOL _XNFIsSupportCommaAsDec();

/// '.', ',' and ','; or ',', '.' and ';' when the comma is the decimal point. Malay separates lists
/// with ';' in either case.
///@{
CRUX_EXPORT WCHAR _XNFGetDecimalPoint();
CRUX_EXPORT WCHAR _XNFGetGroupSeparator();
CRUX_EXPORT WCHAR _XNFGetListSeparator();
///@}

} // extern "C"
