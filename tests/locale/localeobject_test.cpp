#include <crux/locale/localeobject.h>

#include <crux/locale/state.h>

#include "support/testing.h"

#include <cstring>

namespace crux::locale {
namespace {

TEST(LocaleObject, AnswersFromItsRowForEveryKnownCategory)
{
    const struct {
        const char* asked;
        const char* name;
        unsigned int lcid;
        QStringList separators;
    } cases[] = {
        {"C", "C", 0, {".", "", ""}},
        {"EN_us", "en_US", 1033, {".", ",", "\3"}},
        {"de_DE", "de_DE", 1031, {",", ".", "\3"}},
        {"hi_IN", "hi_IN", 1081, {".", ",", "\3\2"}},
        {"az_Cyrl_AZ", "az_Cyrl_AZ", 2092, {"", "", ""}},
        {"en-US", "", 0, {"", "", ""}},
    };
    qputenv("LC_ALL", "xx_YY"); // which libc cannot open either
    for (const auto& [asked, name, lcid, separators] : cases) {
        SCOPED_TRACE(asked);
        KLocale& locale = *createLocale(asked);
        EXPECT_TRUE(locale.isValid());
        EXPECT_TRUE(locale.setLocale(KLocaleCategory::Numeric, "ja_JP"));
        EXPECT_EQ(
            QStringList({locale.decimalPoint(), locale.thousandsSeparator(), locale.grouping()}),
            separators);
        for (int number = -1; number <= kCategoryCount; ++number) {
            const auto category = static_cast<KLocaleCategory>(number);
            const bool known = number >= 0 && number < kCategoryCount;
            EXPECT_EQ(locale.getLocale(category), known ? name : "");
            EXPECT_EQ(locale.getLCID(category), known ? lcid : 0);
            EXPECT_EQ(locale.nativeCategory(category), known ? number : 6);
        }
    }
}

TEST(LocaleObject, TheStandardVariantHasFixedAnswers)
{
    KLocaleStd locale("de_DE");
    EXPECT_TRUE(locale.isValid());
    EXPECT_EQ(locale.nativeCategory(KLocaleCategory::Monetary), 4);
    EXPECT_EQ(locale.nativeCategory(KLocaleCategory::Messages), 6);
    EXPECT_EQ(locale.nativeCategory(static_cast<KLocaleCategory>(-1)), 6);
    char* end = nullptr;
    EXPECT_EQ(locale.toDouble("1", &end), 0);
    EXPECT_EQ(end, nullptr);
}

// In the Itanium ABI a pointer to a virtual member holds 1 plus its offset in the table.
template <typename Member>
std::size_t slotOf(Member KLocale::*member)
{
    std::size_t offset = 0;
    std::memcpy(&offset, &member, sizeof offset);
    return offset / sizeof(void*);
}

TEST(LocaleObject, TheVirtualTableKeepsItsOrder)
{
    const std::vector<std::size_t> positions{
        slotOf(&KLocale::nativeCategory),
        slotOf(&KLocale::isValid),
        slotOf(&KLocale::getLocale),
        slotOf(&KLocale::getLCID),
        slotOf(&KLocale::setLocale),
        slotOf<double(const char*, char**)>(&KLocale::toDouble),
        slotOf<double(const ushort*, ushort**)>(&KLocale::toDouble),
        slotOf(&KLocale::systemMeasurementUnit),
        slotOf(&KLocale::setDecimalPoint),
        slotOf(&KLocale::setThousandsSeparator),
        slotOf(&KLocale::setGrouping),
    };
    // The destructor takes the first two.
    EXPECT_EQ(positions, std::vector<std::size_t>({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

} // namespace
} // namespace crux::locale
