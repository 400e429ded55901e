#include <crux/locale/conversions.h>

#include <crux/locale/state.h>

#include "support/libclocales.h"
#include "support/testing.h"

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cwchar>
#include <random>

namespace crux::locale {
namespace {

struct Reading {
    QString number; // the part of the text that is read
    QString rest;
    double value;
    int error = 0;
};

template <typename Unit>
void expectReading(KLocale& locale, const Unit* text, int length, const Reading& expected)
{
    Unit* end = nullptr;
    errno = 0;
    const double value = locale.toDouble(text, &end);
    const int error = errno;
    EXPECT_EQ(value, expected.value);
    EXPECT_EQ(end - text, length);
    EXPECT_EQ(error, expected.error);
}

// In both encodings; and again behind a blank, which sends the text to libc.
void expectReadings(KLocale& locale, const std::vector<Reading>& readings)
{
    for (const Reading& reading : readings) {
        for (const QString blank : {"", " "}) {
            const QString text = blank + reading.number + reading.rest;
            const QString read = reading.number.isEmpty() ? "" : blank + reading.number;
            SCOPED_TRACE(text.left(40));
            expectReading(locale, text.toUtf8().constData(), read.toUtf8().size(), reading);
            expectReading(locale, text.utf16(), read.size(), reading);
        }
    }
}

TEST(ToDouble, UsesTheObjectsSeparatorsWhateverLibcsLocaleIs)
{
    KLocale& english = *createLocale("en_US");
    KLocale& german = *createLocale("de_DE");
    KLocale& french = *createLocale("fr_FR"); // which has no separators built in
    test::installLibcLocales();
    qputenv("LC_ALL", "de_DE.UTF-8");
    init();
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    expectReadings(english, {{"3.25", "xyz", 3.25}, {"1", ",234.5", 1}, {"", "abc", 0}});
    expectReadings(german, {{"1234,5", "", 1234.5},
                            {"-0,5e2", "", -50},
                            {"1", ".234,5", 1},
                            {"1,5", ",5", 1.5},
                            {"", ".5", 0}});
    expectReadings(french, {{"1", ",5", 1}, {"2.5", "", 2.5}});
    french.setDecimalPoint(",");
    expectReadings(french, {{"1,5", "", 1.5}, {"2.5", ",5", 2.5}});
    french.setThousandsSeparator(".");
    expectReadings(french, {{"2", ".5", 2}});
}

TEST(ToDouble, UnusualTextsAreReadAsLibcReadsThem)
{
    const std::vector<Reading> readings{
        {"+1,5", "", 1.5},
        {"0x1,8p1", "", 3},
        {"1", "e+", 1},
        {"-inf", "o", -HUGE_VAL},
        {"1e999", "", HUGE_VAL, ERANGE},
        {"1e-999", "", 0, ERANGE},
        {"5e-324", "", DBL_TRUE_MIN, ERANGE},
        {QString(1'000'000, '0') + "1,5", "", 1.5},
        {"1", QChar(0x100 + '2'), 1},
        {"1,5", QChar(0xd800), 1.5},
    };
    expectReadings(*createLocale("de_DE"), readings);

    std::fesetround(FE_UPWARD);
    expectReadings(*createLocale("C"), {{"3e-30", "", 0x1.e6c71fe61a3f0p-99}});
}

// libc's reading of a text in which the decimal point has become a full stop, and a full stop that
// separates thousands has become a letter that ends the number.
Reading readByLibc(const QString& text, const QString& point, const QString& separator)
{
    QString rewritten = text;
    if (point != ".") {
        if (separator == ".")
            rewritten.replace('.', 'K');
        if (!point.isEmpty())
            rewritten.replace(point, ".");
    }
    static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const std::wstring wide = rewritten.toStdWString();
    wchar_t* end = nullptr;
    errno = 0;
    const double value = ::wcstod_l(wide.c_str(), &end, c);
    const int error = errno;
    return {text.left(end - wide.c_str()), text.mid(end - wide.c_str()), value, error};
}

TEST(ToDouble, AnyShortTextIsReadAsLibcReadsIt)
{
    const char alphabet[] = "0123456789.,-+eExpinf ";
    const std::pair<const char*, const char*> separators[] = {
        {".", ","}, {",", "."}, {"", ""}, {",", ","}, {"", "."}};
    KLocale& locale = *createLocale("C");
    std::mt19937 random(1);
    for (int round = 0; round < 20'000; ++round) {
        QString text;
        for (std::size_t length = random() % 12; length > 0; --length)
            text += alphabet[random() % (sizeof alphabet - 1)];
        const auto& [point, separator] = separators[random() % std::size(separators)];
        locale.setDecimalPoint(point);
        locale.setThousandsSeparator(separator);
        const Reading reading = readByLibc(text, point, separator);
        SCOPED_TRACE(QString("%1 with %2 and %3").arg(text, point, separator));
        expectReading(locale, text.toLatin1().constData(), reading.number.size(), reading);
        expectReading(locale, text.utf16(), reading.number.size(), reading);
    }
}

TEST(ToDouble, TheEndFollowsADecimalPointOfSeveralUnits)
{
    KLocale& locale = *createLocale("de_DE");
    for (const QString point : {"<>", "٫", "😀", "00"}) {
        locale.setDecimalPoint(point);
        expectReadings(locale, {{"1" + point + "5", point + "7", 1.5},
                                {"1" + point, "x", 1},
                                {"1e2", point + "5", 100},
                                {"", point, 0}});
    }
}

TEST(ToDouble, ANullTextReadsAsAnEmptyOne)
{
    KLocale& locale = *createLocale("de_DE");
    expectReading<char>(locale, nullptr, 0, {"", "", 0});
    expectReading<ushort>(locale, nullptr, 0, {"", "", 0});
}

TEST(ToDouble, ANameChoosesTheLocaleAndLookingForItLeavesErrnoAlone)
{
    qputenv("LANG", "da_DK.NO-SUCH-CODESET");
    const std::pair<const char*, double> cases[] = {
        {nullptr, 1.5}, {"DE_at", 1.5}, {"en_NZ", 1}, {"", 1}, {"../\xff", 1}};
    for (const auto& [name, value] : cases) {
        const QString wideName = QString::fromLatin1(name);
        SCOPED_TRACE(wideName);
        errno = EDOM;
        EXPECT_EQ(toDouble("1,5", nullptr, name), value);
        EXPECT_EQ(toDouble(QString("1,5").utf16(), nullptr, name ? wideName.utf16() : nullptr),
                  value);
        EXPECT_EQ(errno, EDOM);
    }
}

TEST(ToDouble, ConcurrentConversionsShareTheObjectOfAKnownName)
{
    init();
    toDouble("", nullptr, "de_DE");
    test::runConcurrently(4, [](int) {
        for (int whole = 0; whole < 500; ++whole) {
            const QString text = QString("%1,5").arg(whole, 2);
            EXPECT_EQ(toDouble(text.utf16(), nullptr, QString("de_DE").utf16()), whole + 0.5);
        }
    });
}

TEST(Conversions, TheDecimalPointIsQtsAndDefaultsToTheNumericCategorys)
{
    EXPECT_EQ(decimalPoint("fr_FR"), ',');
    EXPECT_EQ(decimalPoint("C"), '.');
    EXPECT_EQ(decimalPoint("xx_YY"), QChar());
    EXPECT_EQ(decimalPoint(""), QChar());
    setLocale(KLocaleCategory::Numeric, "de_DE");
    EXPECT_EQ(decimalPoint(""), ',');
}

TEST(Conversions, ASupportedLocaleIsKnownToQtAndBuiltIn)
{
    for (const char* name : {"en_US", "zh", "C"})
        EXPECT_TRUE(isSupported(name)) << name;
    for (const char* name : {"de_BE", "ir_IE", "xx_YY", ""})
        EXPECT_FALSE(isSupported(name)) << name;
}

} // namespace
} // namespace crux::locale
