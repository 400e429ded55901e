/*
 * Checks the two kinds of state that a process shares between its modules: an identity that is set
 * once, and an environment of named values that threads may change at the same time.
 */
#include <crux/runtime/identity.h>

#include "support/testing.h"

namespace crux {
namespace {

TEST(Identity, OnlyTheFirstInitCounts)
{
    EXPECT_FALSE(isInited());
    EXPECT_EQ(appName(), "");
    EXPECT_TRUE(init("org", "product", "1.0", "app"));
    // A later call reports success too, but changes nothing.
    EXPECT_TRUE(init("other", "other", "other", "other"));
    EXPECT_TRUE(isInited());
    EXPECT_EQ(QStringList({organization(), productName(), productVersion(), appName()}),
              QStringList({"org", "product", "1.0", "app"}));
}

TEST(Environment, ConcurrentModulesKeepTheirLatestValues)
{
    test::runConcurrently(4, [](int thread) {
        for (int round = 0; round < 200; ++round) {
            QVariant value = round;
            EXPECT_TRUE(setAppEnv(QString("Key%1").arg(thread), value));
            EXPECT_EQ(getAppEnv(QString("Key%1").arg(thread)), round);
        }
    });
    // Names are case-sensitive: the threads wrote Key0, not key0.
    EXPECT_FALSE(getAppEnv("key0").isValid());
}

} // namespace
} // namespace crux
