// The input is one record of a cache's values file, whose checksum holds.

#include "fuzzing.h"

#include "runtime/cache/format.h"

void crux::fuzz::fuzzOne(const QByteArray& input)
{
    using namespace cache;
    const std::optional<QVariant> value = decodeRecord(input);
    if (!value || !value->isValid())
        return;
    // What was read is written in the same form, so it passes the check again.
    const std::optional<QVariant> again = decodeRecord(encodeRecord(*value));
    require(again && again->isValid(), "a value that was read reads again after it is written");
}
