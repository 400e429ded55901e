// Many processes that change one settings file at once. Qt waits for its lock with pauses that
// double, so these take minutes and have a program of their own with a longer time limit.

#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include "support/testing.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace crux::settings {
namespace {

// Each process starts together with the others, and the parent waits for all.
void runProcessesAtOnce(int count, const std::function<void(int)>& body)
{
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (int index = 0; index < count; ++index) {
        const pid_t child = ::fork();
        if (child == 0) {
            body(index);
            std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = -1;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// Every save merges its own changes into what the others saved before it, whenever Qt sees that
// the file changed and whenever it misses that.
class ManyProcesses : public testing::TestWithParam<bool>
{
};

TEST_P(ManyProcesses, ChangingOneFileAtOnceLoseNoChange)
{
    constexpr int kProcesses = 32;
    constexpr int kKeys = 50;
    const bool isRegistryStyle = GetParam();
    runProcessesAtOnce(kProcesses, [&](int process) {
        const QCoreApplication application(test::argc, test::argv);
        init("Tallowin", "Rudezo", "6.0", "");
        for (int key = 0; key < kKeys; ++key) {
            const QString name = QString("p%1k%2").arg(process).arg(key);
            if (isRegistryStyle)
                setValue(QSettings::UserScope, "Many", name, key);
            else
                setValue(name, QString::number(key), true);
            QCoreApplication::processEvents();
        }
    });
    QSettings saved(isRegistryStyle ? test::homePath(".config/Tallowin/HKEY_CURRENT_USER\\Many")
                                    : test::userSettingsPath(),
                    QSettings::IniFormat);
    EXPECT_EQ(saved.allKeys().size(), kProcesses * kKeys);
    for (int process = 0; process < kProcesses; ++process) {
        for (int key = 0; key < kKeys; ++key) {
            const QString name = QString("p%1k%2").arg(process).arg(key);
            EXPECT_EQ(saved.value(name), QString::number(key)) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, ManyProcesses, testing::Bool(), [](const auto& info) {
    return info.param ? "RegistryStyle" : "ProcessWide";
});

} // namespace
} // namespace crux::settings
