// The input is one record of a cache's values file, whose checksum holds.

#include "fuzzing.h"

#include "runtime/cache/format.h"

void crux::fuzz::fuzzOne(const QByteArray& input)
{
    using namespace cache;
    using Outcome = VariantReading::Outcome;
    const VariantReading read = decodeRecord(input);
    if (read.outcome != Outcome::Read || !read.value.isValid())
        return;
    // What was read is written in the same form, so it passes the check again.
    const VariantReading again = decodeRecord(encodeRecord(read.value));
    require(again.outcome == Outcome::Read && again.value.isValid(),
            "a value that was read reads again after it is written");
}
