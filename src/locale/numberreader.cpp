#include "locale/numberreader.h"

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>

namespace crux::locale {
namespace {

constexpr char kRadix = '.';
constexpr char kInertLetter = 'K'; // no notation of a number has it
constexpr std::size_t kLongestOrdinaryNumber = 48;

struct Number {
    double value = 0;
    std::size_t length = 0; // in units of the caller's text
};

bool isOnly(const QString& text, char character)
{
    return text.size() == 1 && text.front() == QLatin1Char(character);
}

// Then a full stop must end the number, rather than pass for its decimal point.
bool groupsWithRadix(const NumberSyntax& syntax)
{
    return isOnly(syntax.thousandsSeparator, kRadix) && !isOnly(syntax.decimalPoint, kRadix);
}

constexpr bool isDigitSignOrExponent(int unit)
{
    return (unit >= '0' && unit <= '9') || unit == '-' || unit == '+' || unit == 'e' || unit == 'E';
}

// The short cut for plain decimal numbers. It gives nothing wherever libc might answer otherwise
// or set errno: blanks, hexadecimal, infinities, the ends of the range, another rounding mode.
template <typename Unit>
std::optional<Number> readOrdinary(const Unit* text, const NumberSyntax& syntax)
{
    const bool takesComma = isOnly(syntax.decimalPoint, ',');
    const bool takesRadix = !groupsWithRadix(syntax);
    if (!takesComma && !isOnly(syntax.decimalPoint, kRadix) && !syntax.decimalPoint.isEmpty())
        return std::nullopt;

    char plain[kLongestOrdinaryNumber];
    std::size_t size = 0;
    for (; size < kLongestOrdinaryNumber; ++size) {
        const Unit unit = text[size];
        if (isDigitSignOrExponent(unit) || (takesRadix && unit == kRadix))
            plain[size] = static_cast<char>(unit);
        else if (takesComma && unit == ',')
            plain[size] = kRadix;
        else
            break;
    }
    if (size == kLongestOrdinaryNumber || text[size] == 'x' || text[size] == 'X')
        return std::nullopt;

    double value = 0;
    const auto [stop, error] = std::from_chars(plain, plain + size, value);
    const bool isTiny = value != 0 && std::abs(value) <= DBL_MIN;
    if (error != std::errc() || isTiny || std::fegetround() != FE_TONEAREST)
        return std::nullopt;
    return Number{value, static_cast<std::size_t>(stop - plain)};
}

Number readWithLibc(const char* text, locale_t cLocale)
{
    char* stop = nullptr;
    const double value = ::strtod_l(text, &stop, cLocale);
    return {value, static_cast<std::size_t>(stop - text)};
}

Number readWithLibc(const wchar_t* text, locale_t cLocale)
{
    wchar_t* stop = nullptr;
    const double value = ::wcstod_l(text, &stop, cLocale);
    return {value, static_cast<std::size_t>(stop - text)};
}

// Reading cannot pass a second radix, so only the first two decimal points need rewriting, and only
// the first can shift the end.
template <typename Text>
Number readRewritten(Text text, const Text& decimalPoint, const NumberSyntax& syntax)
{
    using Unit = typename Text::value_type;
    if (groupsWithRadix(syntax))
        std::replace(text.begin(), text.end(), Unit{kRadix}, Unit{kInertLetter});

    const auto rewriteNextPoint = [&](std::size_t from) {
        const std::size_t at = decimalPoint.empty() ? Text::npos : text.find(decimalPoint, from);
        if (at != Text::npos)
            text.replace(at, decimalPoint.size(), 1, kRadix);
        return at;
    };
    const std::size_t firstPoint = rewriteNextPoint(0);
    if (firstPoint != Text::npos)
        rewriteNextPoint(firstPoint + 1);

    Number number = readWithLibc(text.c_str(), syntax.cLocale);
    if (number.length > firstPoint)
        number.length += decimalPoint.size() - 1;
    return number;
}

Number readAny(const char* text, const NumberSyntax& syntax)
{
    if (isOnly(syntax.decimalPoint, kRadix))
        return readWithLibc(text, syntax.cLocale);
    return readRewritten(std::string(text), syntax.decimalPoint.toStdString(), syntax);
}

// Unit by unit, which keeps the positions. Joined or not, a surrogate ends the number.
Number readAny(const ushort* text, const NumberSyntax& syntax)
{
    const auto widen = [](QStringView view) {
        return std::wstring(view.utf16(), view.utf16() + view.size());
    };
    return readRewritten(widen(text), widen(syntax.decimalPoint), syntax);
}

template <typename Unit>
double read(const Unit* text, Unit** end, const NumberSyntax& syntax)
{
    Number number;
    if (text) {
        const std::optional<Number> ordinary = readOrdinary(text, syntax);
        number = ordinary ? *ordinary : readAny(text, syntax);
    }
    if (end)
        *end = const_cast<Unit*>(text) + number.length;
    return number.value;
}

} // namespace

double readNumber(const char* text, char** end, const NumberSyntax& syntax)
{
    return read(text, end, syntax);
}

double readNumber(const ushort* text, ushort** end, const NumberSyntax& syntax)
{
    return read(text, end, syntax);
}

} // namespace crux::locale
