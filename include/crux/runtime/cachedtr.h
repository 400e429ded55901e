#pragma once

/// \file
/// Translated texts as plain pointers, which stay valid until the process ends.
///
///     static const char16_t* const title = crux::kCachedTr("Menu", "Open", nullptr, -1);
///
/// Texts are told apart by their addresses, so pass string literals. The first answer is kept, also
/// one given before the translators were installed. All functions are thread-safe.

#include <crux/export.h>

namespace crux {

/// `QCoreApplication::translate`, cut to its first length variant. Never null. Only the first
/// call's `n` counts.
///@{
CRUX_EXPORT const char16_t* kCachedTr(const char* context, const char* sourceText,
                                      const char* disambiguation, int n);
CRUX_EXPORT const char16_t* kCachedTrUtf8(const char* context, const char* sourceText,
                                          const char* disambiguation, int n);
///@}

/// `i18n::trId`, or an empty text. It shares its entry with `kCachedTr(nullptr, id, nullptr, n)`.
CRUX_EXPORT const char16_t* kCachedTrId(const char* id);

} // namespace crux
