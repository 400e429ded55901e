#include "numfmt/formatter.h"

#include <crux/numfmt/numberformats.h>

#include "numfmt/decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace crux::numfmt {
namespace {

// A number of digits: wide enough for any precision plus any exponent.
using Count = std::int64_t;

struct DoubleFormatRequest {
    double value;
    Count precision;
    int kind;
    int flags;
    bool forcePlus;
    bool trimZeros;
    WCHAR decimalChar;
};

// Fills a buffer and drops what does not fit before the NUL.
class Output
{
public:
    Output(WCHAR* buffer, int capacity)
        : m_begin(buffer), m_next(buffer), m_end(buffer + capacity - 1)
    {}

    void put(WCHAR unit)
    {
        if (m_next != m_end)
            *m_next++ = unit;
    }

    void put(std::u16string_view text)
    {
        m_next = std::copy_n(text.data(), fitting(static_cast<Count>(text.size())), m_next);
    }

    void putZeros(Count count) { m_next = std::fill_n(m_next, fitting(count), u'0'); }

    int finish()
    {
        *m_next = 0;
        return static_cast<int>(m_next - m_begin);
    }

private:
    Count fitting(Count count) const { return std::min<Count>(count, m_end - m_next); }

    WCHAR* const m_begin;
    WCHAR* m_next;
    WCHAR* const m_end;
};

// "000" to "999". The fourth unit lets one move copy an entry.
constexpr auto kTriples = [] {
    std::array<std::array<WCHAR, 4>, 1000> triples{};
    for (int number = 0; number < 1000; ++number) {
        triples[number] = {static_cast<WCHAR>(u'0' + number / 100),
                           static_cast<WCHAR>(u'0' + number / 10 % 10),
                           static_cast<WCHAR>(u'0' + number % 10)};
    }
    return triples;
}();

std::array<WCHAR, Decimal::kMaxDigits + 1> spelled(const Decimal& number)
{
    const auto high = static_cast<std::uint32_t>(number.digits() / 10'000'000);
    const auto low = static_cast<std::uint32_t>(number.digits() % 10'000'000 / 10);
    std::array<WCHAR, Decimal::kMaxDigits + 1> text;
    WCHAR* next = text.data();
    for (const std::uint32_t triple :
         {high / 1'000'000, high / 1000 % 1000, high % 1000, low / 1000, low % 1000}) {
        std::memcpy(next, &kTriples[triple], sizeof kTriples[triple]);
        next += 3;
    }
    return text;
}

void putSign(Output& out, const DoubleFormatRequest& request)
{
    if (std::signbit(request.value) && request.value != 0)
        out.put(u'-');
    else if (request.forcePlus)
        out.put(u'+');
}

std::u16string_view nonFiniteName(double value)
{
    constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 51;
    if (std::isinf(value))
        return u"1.#INF";
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits & kQuietBit ? u"1.#QNAN" : u"1.#SNAN";
}

// Writes `number` with `integerDigits` before the point; below 1, that many zeros follow it.
void putDigits(Output& out, const Decimal& number, Count integerDigits,
               const DoubleFormatRequest& request)
{
    const auto text = spelled(number);
    Count count = std::clamp<Count>(integerDigits + request.precision, 0, Decimal::kMaxDigits);
    Count decimals = request.precision;
    if (request.trimZeros) {
        while (count > 0 && text[count - 1] == u'0')
            --count;
        decimals = count > 0 ? count - integerDigits : 0;
    }

    const Count whole = std::clamp<Count>(integerDigits, 0, count);
    out.put({text.data(), static_cast<std::size_t>(whole)});
    out.putZeros(std::max<Count>(integerDigits, 1) - whole);
    if (decimals <= 0)
        return;

    const Count leadingZeros = std::clamp<Count>(-integerDigits, 0, decimals);
    out.put(request.decimalChar);
    out.putZeros(leadingZeros);
    out.put({text.data() + whole, static_cast<std::size_t>(count - whole)});
    out.putZeros(decimals - leadingZeros - (count - whole));
}

void putExponent(Output& out, int exponent, int flags)
{
    out.put(flags & CapitalExponent ? u'E' : u'e');
    if (exponent < 0)
        out.put(u'-');
    else if (!(flags & NoExponentPlus))
        out.put(u'+');

    const int magnitude = std::abs(exponent);
    const int needed = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
    for (int digit = 3 - std::max(needed, (flags & ThreeDigitExponent) / 2); digit < 3; ++digit)
        out.put(kTriples[magnitude][digit]);
}

// The choice is made before rounding, so 999999.5 to six digits is 1000000.
void resolveGeneralLayout(DoubleFormatRequest& request, const Decimal& number)
{
    const int exponent = number.exponent();
    const bool isSmall = request.flags & FixedSmallNumbers
                             ? exponent - (number.significantDigits() - 1) <= -20
                             : exponent < -4;
    const bool isFixed = !isSmall && exponent < request.precision;
    request.kind = isFixed ? FixedLayout : ExponentLayout;
    request.precision = std::max<Count>(request.precision - 1 - (isFixed ? exponent : 0), 0);
    request.trimZeros = true;
}

void formatDoubleU16Engine(Output& out, DoubleFormatRequest& request)
{
    Decimal number(request.value);
    if (request.kind == GeneralLayout)
        resolveGeneralLayout(request, number);

    const bool isFixed = request.kind == FixedLayout;
    const auto integerDigits = [&] { return isFixed ? number.exponent() + 1 : 1; };
    number.roundTo(integerDigits() + request.precision);

    // Around the smallest normal number, what rounds to nothing has neither sign nor decimals.
    if (number.exponent() == -308 && integerDigits() + request.precision < 1)
        return out.put(u'0');

    putSign(out, request);
    putDigits(out, number, integerDigits(), request);
    if (!isFixed)
        putExponent(out, number.exponent(), request.flags);
}

} // namespace

int formatDoubleU16(int precision, WCHAR* buffer, int bufChars, bool forcePlus, int kind,
                    bool trimZeros, int flags, bool localeDecimal, double value)
{
    if (!buffer || bufChars < 1)
        return -1;
    Output out(buffer, bufChars);
    if (bufChars == 1)
        return out.finish();

    if (precision < 0)
        precision = kind == GeneralLayout ? 6 : 0;
    const WCHAR decimalChar = localeDecimal ? _XNFGetDecimalPoint() : u'.';
    DoubleFormatRequest request{value, precision, kind, flags, forcePlus, trimZeros, decimalChar};
    if (!std::isfinite(value)) {
        putSign(out, request);
        out.put(nonFiniteName(value));
        out.finish();
        return -1;
    }
    formatDoubleU16Engine(out, request);
    return out.finish();
}

} // namespace crux::numfmt
