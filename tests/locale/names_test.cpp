/*
 * Checks the names taken from the environment, where the codeset is cut off, and which names count
 * as valid.
 */
#include <crux/locale/names.h>

#include "support/testing.h"

namespace crux::locale {
namespace {

TEST(LocaleNames, TheSystemLocaleComesFromTheEnvironment)
{
    qputenv("LC_ALL", "de_AT.UTF-8");
    EXPECT_EQ(system(), "de_AT");
    EXPECT_EQ(systemDefault(), "de_AT");
    EXPECT_EQ(userDefault(), "de_AT");
    EXPECT_EQ(defaultLocale(), "en_US");
}

TEST(LocaleNames, ValidNamesAreCAndThoseThatQtResolves)
{
    // A hyphen passes as a separator, but "C" must be a capital.
    for (const char* name : {"C", "zh", "de_BE", "en-US"})
        EXPECT_TRUE(isValidLocale(name)) << name;
    for (const char* name : {"", "c", "POSIX", "xx_YY"})
        EXPECT_FALSE(isValidLocale(name)) << name;
}

} // namespace
} // namespace crux::locale
