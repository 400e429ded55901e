#pragma once

// A fuzz target defines fuzzOne(). It runs in a scratch installation, with an initialised runtime
// and without Qt's log.

#include "support/scratch.h"

#include <QByteArray>

namespace crux::fuzz {

void fuzzOne(const QByteArray& input);

/// Reports the input as a finding unless `holds`.
void require(bool holds, const char* property);

} // namespace crux::fuzz
