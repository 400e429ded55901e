/*
 * Checks that a setting is returned when its text is a number, and that the default, 1033, comes
 * back for other text or a missing key.
 */
#include "base/suiteregistry.h"

#include "support/testing.h"

namespace crux {
namespace {

TEST(SuiteRegistry, AnIntegerComesFromTheUsersSettingsOrIsTheDefault)
{
    test::writeUserSettings("[6.0]\noptions\\Number=1054\noptions\\Text=Thai\n");
    EXPECT_EQ(_vek_RegQueryValueExI(4, u"options", u"Number", 1033, 0), 1054);
    EXPECT_EQ(_vek_RegQueryValueExI(4, u"options", u"Text", 1033, 0), 1033);
    EXPECT_EQ(_vek_RegQueryValueExI(4, u"other", u"Number", 1033, 0), 1033);
}

} // namespace
} // namespace crux
