// The input is a call of the formatter, laid out as `Call`.

#include "fuzzing.h"

#include "numfmt/formatter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace crux::numfmt;

struct Call {
    double value;
    std::int32_t precision;
    std::uint8_t kind;
    std::uint8_t flags;
    std::uint8_t options;
    std::uint8_t capacity;
};

// The buffer is on the heap and no larger than it is said to be, so the sanitizer guards its end.
QByteArray formatted(const Call& call, int capacity)
{
    std::vector<WCHAR> buffer(capacity, u'~');
    const int result =
        formatDoubleU16(call.precision, buffer.data(), capacity, call.options & 1, call.kind % 3,
                        call.options & 2, call.flags, false, call.value);
    const QByteArray text = QString::fromUtf16(buffer.data()).toLatin1();
    crux::fuzz::require(result == (std::isfinite(call.value) || capacity == 1 ? text.size() : -1),
                        "the result is the length");
    return text;
}

// Half a unit of the last digit asked for, and what 15 digits or a subnormal's nine leave open.
long double tolerance(const Call& call)
{
    const long double magnitude = std::abs(call.value);
    const int kind = call.kind % 3;
    const int decimals = call.precision < 0 ? 0 : call.precision - (kind == GeneralLayout ? 1 : 0);
    const long double unit = std::pow(10.0L, -decimals) * (kind == FixedLayout ? 1 : magnitude);
    return unit / 2 + magnitude * (std::isnormal(call.value) ? 1e-14L : 1e-8L);
}

} // namespace

void crux::fuzz::fuzzOne(const QByteArray& input)
{
    constexpr int kAmple = 1024;
    Call call{};
    std::memcpy(&call, input.constData(), std::min<std::size_t>(input.size(), sizeof call));

    const QByteArray text = formatted(call, kAmple);
    require(formatted(call, call.capacity + 1) == text.left(call.capacity),
            "a small buffer gets the start of the text");

    if (std::isfinite(call.value) && text.size() < kAmple - 1) {
        char* end = nullptr;
        const long double error = std::strtold(text.constData(), &end) - call.value;
        require(*end == 0 && std::abs(error) <= tolerance(call),
                "the text reads back as the value");
    }
}
