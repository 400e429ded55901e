/*
 * Follows the shared locale state from its first build through init(), setLocale() and clear() to
 * a rebuild. The objects behind current(), C() and IO() are checked apart from the names that
 * getLocale() gives for each category, since the two change at different times. The environment is
 * set before the build, which reads it. The last two tests race the first uses in forked children,
 * because a process has its first use only once.
 */
#include <crux/locale/state.h>

#include <crux/locale/conversions.h>
#include <crux/locale/lcid.h>
#include <crux/locale/measurement.h>

#include "support/libclocales.h"
#include "support/testing.h"

#include <clocale>

namespace crux::locale {
namespace {

TEST(LocaleState, OnlyAskingForTheCurrentObjectBuildsIt)
{
    qputenv("LANG", "pt_BR.UTF-8");
    // Neither of these two queries builds anything; currentLocale() below does.
    EXPECT_EQ(getLocale(KLocaleCategory::CType), "");
    EXPECT_EQ(C(), nullptr);

    EXPECT_EQ(currentLocale(), "pt_BR");
    ASSERT_NE(C(), nullptr);
    EXPECT_EQ(C()->getLocale(KLocaleCategory::All), "C");
    EXPECT_EQ(IO(), C());
}

TEST(LocaleState, InitSetsLibcsLocaleAndTakesItsNames)
{
    test::installLibcLocales();
    qputenv("LC_NUMERIC", "de_DE.UTF-8");
    qputenv("LC_TIME", "zh_CN.UTF-8");

    EXPECT_TRUE(init());
    // The comma comes from libc itself, so init() has set its locale and not just noted the names.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(getLocale(KLocaleCategory::Numeric), "de_DE");
    EXPECT_EQ(getLocale(KLocaleCategory::Time), "zh_CN");
    EXPECT_EQ(getLocale(KLocaleCategory::Identification), "C");
    EXPECT_EQ(getLocale(KLocaleCategory::All), "C") << "libc's list of mixed locales is no name";
}

TEST(LocaleState, WhereLibcLacksTheLocaleTheCurrentObjectNamesTheCategory)
{
    // libc refuses this codeset, so Time falls back to the name of the current object, while Paper
    // has a locale that libc knows.
    qputenv("LANG", "fo_FO.NO-SUCH-CODESET");
    qputenv("LC_PAPER", "C.UTF-8");
    init();
    EXPECT_EQ(getLocale(KLocaleCategory::Time), "fo_FO");
    EXPECT_EQ(getLocale(KLocaleCategory::Paper), "C");
}

TEST(LocaleState, SetLocaleChangesOnlyTheNameAndOnlyToAValidOne)
{
    init();
    EXPECT_TRUE(setLocale(KLocaleCategory::All, "de_DE"));
    EXPECT_TRUE(setLocale(KLocaleCategory::All, "de_de"));
    EXPECT_FALSE(setLocale(KLocaleCategory::All, "xx_YY"));
    // A second init() keeps the names. "de_de" was accepted, yet the name reads "de_DE".
    init();
    EXPECT_EQ(getLocale(KLocaleCategory::All), "de_DE");
    EXPECT_EQ(getLocale(KLocaleCategory::Time), "C");
    // This name belongs to the current object, which setLocale() does not touch.
    EXPECT_EQ(currentLocale(), "C");

    // The nearest numbers outside the range on either side.
    for (const int number : {-1, kCategoryCount}) {
        EXPECT_FALSE(setLocale(static_cast<KLocaleCategory>(number), "de_DE"));
        EXPECT_EQ(getLocale(static_cast<KLocaleCategory>(number)), "");
    }
}

TEST(LocaleState, ClearDropsTheLibrarysObjectsAndKeepsTheNames)
{
    KLocaleStd own("ja_JP");
    setCurrent(&own);
    clear();
    EXPECT_EQ(current(), &own) << "nothing is cleared before init()";
    EXPECT_EQ(C(), nullptr);

    init();
    // init() puts an object of the library's in place of the caller's.
    EXPECT_NE(current(), &own);
    C()->setDecimalPoint(",");
    EXPECT_EQ(toDouble("1,5", nullptr, "C"), 1.5);
    setLocale(KLocaleCategory::Time, "de_DE");
    setCurrent(&own);

    clear();
    EXPECT_EQ(C(), nullptr);
    // The comma set on C() went with the object, so parsing stops after the 1.
    EXPECT_EQ(toDouble("1,5", nullptr, "C"), 1);
    // This must come before currentLocale(), which builds the state anew and so sets the names
    // again.
    EXPECT_EQ(getLocale(KLocaleCategory::Time), "de_DE");
    EXPECT_EQ(currentLocale(), "C");
    EXPECT_EQ(getLocale(KLocaleCategory::Time), "C");
}

TEST(LocaleState, WithoutACurrentObjectQueriesGiveTheirEmptyAnswer)
{
    qputenv("LANG", "de_DE");
    init();
    // A null set by the caller stays: the queries below do not build a new object.
    setCurrent(nullptr);
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(currentLocale(), "");
    EXPECT_EQ(currentLCID(), 0u);

    const char* text = "12";
    char* end = nullptr;
    EXPECT_EQ(toDouble(text, &end, nullptr), 0);
    // The end pointer is at the start of the text, as for a text without a number.
    EXPECT_EQ(end, text);
}

// Their races show only now and then, so many fresh processes make the first uses.
TEST(LocaleState, ConcurrentFirstUsesBuildOneState)
{
    constexpr int kThreads = 8;
    const auto firstUses = [] {
        KLocale* seen[kThreads] = {};
        test::runConcurrently(kThreads, [&](int thread) {
            // Threads 3 and 7 match no case and go straight to current(). Each thread writes only
            // its own element of `seen`, so the array needs no lock.
            switch (thread % 4) {
            case 0:
                EXPECT_EQ(currentLCID(), 0x0407u);
                break;
            case 1:
                measurementUnit();
                break;
            case 2:
                // The comma is read as the decimal point only by the German current object.
                EXPECT_EQ(toDouble("1,5", nullptr, nullptr), 1.5);
                break;
            }
            seen[thread] = current();
        });
        for (KLocale* locale : seen)
            EXPECT_EQ(locale, seen[0]);
        EXPECT_EQ(currentLocale(), "de_DE");
        EXPECT_EQ(C()->getLocale(KLocaleCategory::All), "C");
    };
    qputenv("LANG", "de_DE.UTF-8");
    for (int round = 0; round < 100; ++round)
        ASSERT_TRUE(test::runForked(firstUses)) << "round " << round;
}

// Threads that start by reading the state, while another builds it, see it as it was or built.
TEST(LocaleState, ConcurrentReadersMeetTheFirstBuild)
{
    constexpr int kThreads = 6;
    const auto firstUses = [] {
        test::runConcurrently(kThreads, [](int thread) {
            // Thread 0 is the only one that builds; the others use calls that do not, and their
            // loops end once its state appears.
            if (thread == 0) {
                current();
                return;
            }
            const KLocale* c = nullptr;
            do {
                const QString numeric = getLocale(KLocaleCategory::Numeric);
                EXPECT_TRUE(numeric.isEmpty() || numeric == "de_DE") << numeric;
                c = thread % 2 ? C() : IO();
            } while (!c);
            EXPECT_EQ(c->getLocale(KLocaleCategory::All), "C");
            // A reader that sees the object must also see the names, so they may not be published
            // after it.
            EXPECT_EQ(getLocale(KLocaleCategory::Numeric), "de_DE") << "the names come with C()";
        });
    };
    qputenv("LANG", "de_DE.UTF-8");
    for (int round = 0; round < 50; ++round)
        ASSERT_TRUE(test::runForked(firstUses)) << "round " << round;
}

} // namespace
} // namespace crux::locale
