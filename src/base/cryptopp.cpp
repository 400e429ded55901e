#include "base/cryptopp.h"

// The bounds of the table, where the link of libcrux.so made one. A program that links Crypto++
// itself has none: the loader ran the initialisers there, and both bounds are null.
extern "C" {
using CruxInitialiser = void (*)();
extern const CruxInitialiser __start_crux_deferred_init[]
    __attribute__((weak, visibility("hidden")));
extern const CruxInitialiser __stop_crux_deferred_init[]
    __attribute__((weak, visibility("hidden")));
}

namespace crux {

void prepareCryptoPP()
{
    // The table holds them in the order that the loader would have run them.
    static const bool prepared = [] {
        for (const CruxInitialiser* next = __start_crux_deferred_init;
             next != __stop_crux_deferred_init; ++next) {
            (*next)();
        }
        return true;
    }();
    static_cast<void>(prepared);
}

} // namespace crux
