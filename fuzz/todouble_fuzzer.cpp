// The input is a decimal point, a thousands separator and a text, on a line each. It is read as
// bytes, and again as UTF-16 units in which a byte above 0x7f stands for a surrogate.

#include "fuzzing.h"

#include <crux/locale/state.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace crux::fuzz {
namespace {

struct Outcome {
    double value;
    std::ptrdiff_t length;
    int error;
};

template <typename Unit, typename Convert>
Outcome outcomeOf(const Unit* text, Convert convert)
{
    Unit* end = nullptr;
    errno = 0;
    const double value = convert(text, &end);
    return {value, end - text, errno};
}

Outcome askLibc(const QByteArray& text)
{
    return outcomeOf(text.constData(),
                     [](auto start, auto end) { return std::strtod(start, end); });
}

Outcome askLibc(const QString& text)
{
    const std::wstring wide = text.toStdWString();
    return outcomeOf(wide.c_str(), [](auto start, auto end) { return std::wcstod(start, end); });
}

// The plain road: rewrite the whole text and give it to libc, whose locale here is "C".
template <typename Text>
Outcome expectedOutcome(Text text, const Text& point, const Text& separator)
{
    if (separator == "." && point != ".")
        text.replace('.', 'K');
    const int firstPoint = point.isEmpty() ? -1 : text.indexOf(point);
    if (firstPoint >= 0)
        text.replace(point, Text("."));
    Outcome outcome = askLibc(text);
    if (firstPoint >= 0 && firstPoint < outcome.length)
        outcome.length += point.size() - 1;
    return outcome;
}

template <typename Unit>
void requireOutcome(locale::KLocale& locale, const Unit* text, const Outcome& expected)
{
    const Outcome ours =
        outcomeOf(text, [&](auto start, auto end) { return locale.toDouble(start, end); });
    require(std::memcmp(&ours.value, &expected.value, sizeof(double)) == 0, "the value is libc's");
    require(ours.length == expected.length, "the end position is libc's");
    require(ours.error == expected.error, "errno is libc's");
}

QString widen(const QByteArray& bytes)
{
    QString text;
    for (const uchar byte : bytes)
        text += QChar(byte < 0x80 ? byte : 0xd800 + (byte - 0x80) * 16);
    return text;
}

} // namespace

void fuzzOne(const QByteArray& input)
{
    const QList<QByteArray> lines = QByteArray(input.constData()).split('\n');
    const QByteArray text = lines.mid(2).join('\n');
    static locale::KLocale& locale = *locale::createLocale("C");

    const QString point = QString::fromUtf8(lines.value(0));
    const QString separator = QString::fromUtf8(lines.value(1));
    locale.setDecimalPoint(point);
    locale.setThousandsSeparator(separator);
    requireOutcome(locale, text.constData(),
                   expectedOutcome(text, point.toUtf8(), separator.toUtf8()));

    const QString widePoint = widen(lines.value(0));
    const QString wideText = widen(text);
    locale.setDecimalPoint(widePoint);
    requireOutcome(locale, wideText.utf16(), expectedOutcome(wideText, widePoint, separator));
}

} // namespace crux::fuzz
