#include "product/plugins/pluginenv.h"

#include "support/testing.h"

namespace crux {
namespace {

TEST(PluginEnv, HostsNameAnApplicationAndItsVersions)
{
    const KPluginEnv env{"", "1.9.0.0", "zil"};
    for (const char* hosts : {"zil", " ZIL ", "Common", ";dro;;zil:1.0-2.0", "zil:1.9",
                              "zil:1.9.0.0.7", "zil:1.9.x", "zil: 1.9.0.0 - 1.9.0.0 ", "zil:-1.10",
                              "zil:1.8-", "zil: - ", "zil:7-8-9", "zil:1.9:7", "zil:7;common:1"}) {
        EXPECT_TRUE(env.matchHost(hosts)) << hosts;
    }
    for (const char* hosts : {"", ";;", "dro", "zilla", "zil:", "zil:1.8", "zil:1.10-", "zil:-1.8",
                              "zil:2.0-1.0", "common:1.9.0.1-", "dro:1.9;zil:7"}) {
        EXPECT_FALSE(env.matchHost(hosts)) << hosts;
    }
}

TEST(PluginEnv, CommonMeansTheFourMainApplications)
{
    for (const char* application : {"zil", "dro", "UB", "pdf"})
        EXPECT_TRUE((KPluginEnv{"", "1", application}.matchHost("common"))) << application;
    EXPECT_FALSE((KPluginEnv{"", "1", "mell"}.matchHost("common")));
    EXPECT_TRUE((KPluginEnv{"", "1", "mell"}.matchHost("common;mell")));
}

TEST(PluginEnv, ExclusionWinsAndAnEmptyInclusionAdmitsAll)
{
    const struct {
        const char* number;
        const char* include;
        const char* exclude;
        bool matches;
    } cases[] = {
        {"a1", "", "", true},     {"a1", "a0;A1", "a2", true},  {"a1", "a0;a11", "", false},
        {"a1", "a1 ", "", false}, {"a1", "a1", "a0;A1", false}, {"a1", "", "a2", true},
        {"", "a1;", "", false},   {"", "", "a1;", true},
    };
    for (const auto& each : cases) {
        const KPluginEnv env{each.number, "1", "zil"};
        EXPECT_EQ(env.matchDistribNumber(each.include, each.exclude), each.matches)
            << each.number << " in " << each.include << " but not in " << each.exclude;
    }
}

} // namespace
} // namespace crux
