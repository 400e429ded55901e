/*
 * Times the library's formatting of doubles against std::to_chars, once to 15 significant digits
 * and once to 2 decimals. Both sides run through formatEachValue, which differs only in the
 * character type and the call it is given, over the same 4096 values.
 */
#include "comparison.h"

#include "numfmt/formatter.h"

#include <charconv>
#include <cmath>
#include <random>
#include <vector>

namespace crux::bench {
namespace {

constexpr int kCapacity = 64;
constexpr std::size_t kValueCount = 4096;

// What cells hold: either sign, from thousandths to billions; half measured, half sums of money.
std::vector<double> values()
{
    std::mt19937 random;
    std::uniform_real_distribution<double> magnitude(-3, 9);
    std::vector<double> all(kValueCount);
    for (double& value : all) {
        // The exponent is drawn evenly, so small magnitudes come up as often as large ones. One
        // value in four is negative.
        value = std::pow(10, magnitude(random)) * (random() % 4 ? 1 : -1);
        if (random() % 2)
            value = std::ceil(value * 100) / 100;
    }
    return all;
}

template <typename Unit, typename Format>
void formatEachValue(benchmark::State& state, Format format)
{
    Unit text[kCapacity];
    cycleThrough(state, values(), [&](double value) {
        const auto end = format(text, value);
        // Makes the compiler treat the buffer as read, so that writing the digits cannot be
        // optimised away.
        benchmark::DoNotOptimize(text);
        return end;
    });
}

template <numfmt::DoubleLayout Layout, int Precision>
void ours(benchmark::State& state)
{
    formatEachValue<WCHAR>(state, [](WCHAR* text, double value) {
        return numfmt::formatDoubleU16(Precision, text, kCapacity, false, Layout, false, 0, false,
                                       value);
    });
}

template <std::chars_format Layout, int Precision>
void peer(benchmark::State& state)
{
    formatEachValue<char>(state, [](char* text, double value) {
        return std::to_chars(text, text + kCapacity, value, Layout, Precision).ptr;
    });
}

const Comparison general("double to 15 significant digits", ours<numfmt::GeneralLayout, 15>,
                         "std::to_chars", peer<std::chars_format::general, 15>, 0.7);
const Comparison fixed("double to 2 decimals", ours<numfmt::FixedLayout, 2>, "std::to_chars",
                       peer<std::chars_format::fixed, 2>, 0.7);

} // namespace
} // namespace crux::bench
