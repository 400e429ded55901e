#pragma once

#include <atomic>

namespace crux::numfmt {

/// The wish for a comma as the decimal point.
struct CommaAsDecSetting {
    int value = 0;                     ///< of "IsCommaAsDec"; 0 when nobody has set it
    std::atomic<bool> shielded{false}; ///< the host has ruled the comma out
};

/// The process's setting, which the first call reads. Thread-safe.
CommaAsDecSetting& loadCommaAsDecSetting();

} // namespace crux::numfmt
