#include <crux/locale/lcid.h>

#include <crux/locale/state.h>

#include "support/testing.h"

namespace crux::locale {
namespace {

TEST(LCID, NamesKeepTheirUnderscoresAndDefaultsStayAsGiven)
{
    EXPECT_EQ(toLCID("EN_us", 7), 1033u);
    EXPECT_EQ(toLCID("en-US", 7), 7u);
    EXPECT_EQ(toLocaleName(2052, "def"), "zh_CN");
    EXPECT_EQ(toLocaleName(0xffff, "a_b-c"), "a_b-c");
}

TEST(LCID, NativeNamesKeepTheirInvisibleCharacters)
{
    EXPECT_EQ(toNativeName(0x002c, "def"), "Azərbaycan\u00ADılı");
    EXPECT_EQ(toNativeName(0x0405, "def"), "čeština (Česká\u00A0republika)");
    EXPECT_EQ(toNativeName(0x045b, "def").count(QChar(0x200d)), 1);
    EXPECT_TRUE(toNativeName(0, "def").isNull());
    EXPECT_EQ(toNativeName(0xffff, "def"), "def");
}

TEST(LCID, TheSystemsLCIDIsThatOfItsName)
{
    qputenv("LANG", "de_AT.UTF-8");
    for (const auto query :
         {systemLCID, systemDefaultLCID, userDefaultLCID, keyboardLCID, currentLCID}) {
        EXPECT_EQ(query(), 0x0c07u);
    }
    EXPECT_EQ(defaultLCID(), 1033u);
}

TEST(LCID, ACategoryCanBeNamedByAKnownLCID)
{
    EXPECT_TRUE(setLocale(KLocaleCategory::Numeric, 1033));
    EXPECT_FALSE(setLocale(KLocaleCategory::Numeric, 0xffff));
    EXPECT_EQ(getLocale(KLocaleCategory::Numeric), "en_US");
    EXPECT_TRUE(setLocale(KLocaleCategory::Numeric, 0));
    EXPECT_EQ(getLocale(KLocaleCategory::Numeric), "C");
}

} // namespace
} // namespace crux::locale
