#include <crux/product/product.h>

#include <crux/export.h>
#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include "support/testing.h"

namespace {

struct SixFunctions {
    virtual void first() {}
    virtual void second() {}
    virtual void third() {}
    virtual void fourth() {}
    virtual void fifth() {}
    virtual void sixth() {}
};

struct Services : SixFunctions {
    virtual void* seventh() { return state; }

    char state[145] = {};
};

struct Host : SixFunctions {
    virtual void seventh() {}
    virtual void* eighth() { return services; }

    Services* services = nullptr;
};

Host* s_host = nullptr;

} // namespace

extern "C" CRUX_EXPORT int GetHostInterface(void** host)
{
    *host = s_host;
    return 0;
}

namespace crux::product {
namespace {

void turnShieldOn()
{
    static Services services;
    static Host host;
    services.state[144] = 2;
    host.services = &services;
    s_host = &host;
}

void chooseMode(const QString& mode)
{
    init("Tallowin", "Rudezo", "6.0", "ub");
    settings::setValue("6.0/zilrudezo/Application Settings/AppComponentMode", mode, true);
}

QString answers()
{
    return QString(isIndependentMode(false) ? "independent" : "together")
           + (isClassicUI(false) ? " classic" : "")
           + (isVantaShelllessMode(false) ? " shell-less" : "");
}

TEST(WindowMode, FollowsTheChoiceTheInstallationAndTheHost)
{
    const QByteArray vanta = "[Support]\nVantarel=true\n";
    const QByteArray classics = vanta + "[setup]\nThemeUiFile=classics\n";
    const struct {
        const char* mode;
        QByteArray oem;
        const char* expected;
        const char* layout = "";
        bool shield = false;
    } cases[] = {
        {"vanta_independ", classics, "independent shell-less"},
        {"classical", vanta, "independent classic"},
        {"vanta_fushion", "", "together"},
        {"", vanta, "together"},
        {"", "", "independent shell-less"},
        {"", classics, "independent classic"},
        {"", classics, "independent classic", "res/ubclassics.nui"},
        {"", classics, "together", "res/other.nui"},
        {"Classical", classics, "together"},
        {"vanta_fushion", vanta, "independent classic", "", true},
        {"vanta_fushion", vanta + "developuseribbon=true", "independent", "", true},
    };
    for (const auto& each : cases) {
        test::writeOemConfig(each.oem);
        EXPECT_TRUE(test::runForked([&] {
            chooseMode(each.mode);
            settings::setValue("6.0/ub/uifile", QString(each.layout), true);
            if (each.shield)
                turnShieldOn();
            EXPECT_EQ(answers(), each.expected);
        })) << "case "
            << &each - cases;
    }
}

TEST(WindowMode, ALaterSwitchReachesEachAnswerByItsOwnRule)
{
    chooseMode("classical");
    EXPECT_EQ(answers(), "independent classic");

    chooseMode("vanta_fushion");
    EXPECT_FALSE(isIndependentMode(true) || isIndependentModeEx());
    chooseMode("vanta_independ");
    EXPECT_EQ(answers(), "independent classic");
    EXPECT_TRUE(isVantaShelllessMode(true));
    EXPECT_FALSE(isClassicUI(true));
    EXPECT_EQ(answers(), "independent shell-less");
}

TEST(ShieldMode, IsTheHostsFlagWhenItHasOne)
{
    static Services services;
    static Host host;
    const struct {
        Host* host;
        Services* services;
        char flag;
        bool expected;
    } cases[] = {
        {nullptr, nullptr, 0, false}, {&host, nullptr, 0, false},   {&host, &services, 0, false},
        {&host, &services, 1, true},  {&host, &services, -1, true},
    };
    for (const auto& each : cases) {
        EXPECT_TRUE(test::runForked([&] {
            s_host = each.host;
            host.services = each.services;
            services.state[144] = each.flag;
            EXPECT_EQ(isShieldMode(false), each.expected);
        })) << "case "
            << &each - cases;
    }
}

TEST(ShieldMode, IsAskedOnceAndCanBeForced)
{
    Host withoutServices;
    s_host = &withoutServices;
    EXPECT_FALSE(isShieldMode(false));
    turnShieldOn();
    EXPECT_FALSE(isShieldMode(false));
    EXPECT_TRUE(isShieldMode(true));
    EXPECT_TRUE(isShieldMode(false));
}

} // namespace
} // namespace crux::product
