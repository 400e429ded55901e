#include "locale/localetable.h"

namespace crux::locale {

// clang-format off
#define CRUX_LOCALE(...) {__VA_ARGS__},
constexpr LocaleRecord localeTable[kLocaleCount] = {
#include "locale/localerows.inc"
};
#undef CRUX_LOCALE
// clang-format on

} // namespace crux::locale
