#include "support/testing.h"

#include "base/files/exitsave.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace crux {
namespace {

// Says on standard error that it saved, and may destroy another one as it does.
class Noted final : public ExitSaved
{
public:
    explicit Noted(const char* name) : m_name(name) {}
    ~Noted() { forgetAtExit(); }

    void saveBeforeExit() override
    {
        std::fprintf(stderr, "saved %s\n", m_name);
        delete std::exchange(m_other, nullptr);
    }
    void change() { keepForExitSave(); }
    void destroysOnSave(Noted* other) { m_other = other; }

private:
    const char* m_name;
    Noted* m_other = nullptr;
};

// Forgets to forget itself: the base does, so nothing saves it once it is gone.
class Forgetful : public ExitSaved
{
public:
    void saveBeforeExit() override { std::fprintf(stderr, "saved a store that is gone\n"); }
    void change() { keepForExitSave(); }
};

TEST(ExitSave, AStoreThatIsGoneIsNeverSaved)
{
    EXPECT_EXIT(
        {
            Forgetful().change();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^$");
}

// A save runs under no lock that another store's destructor takes: each save here destroys the
// other store, whichever runs first. A deadlock would end in the alarm.
TEST(ExitSave, ASaveMayDestroyAnotherStore)
{
    EXPECT_EXIT(
        {
            ::alarm(10);
            auto* const first = new Noted("one");
            auto* const second = new Noted("one");
            first->destroysOnSave(second);
            second->destroysOnSave(first);
            first->change();
            second->change();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^saved one\n$");
}

// A forked child saves only what it changed itself, and its parent all of its own.
TEST(ExitSave, AChildSavesOnlyItsOwnChanges)
{
    EXPECT_EXIT(
        {
            static Noted parents("by the parent");
            static Noted childs("by the child");
            parents.change();
            std::fflush(nullptr);
            if (const pid_t child = ::fork(); child == 0) {
                childs.change();
                std::exit(0);
            } else {
                ::waitpid(child, nullptr, 0);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^saved by the child\nsaved by the parent\n$");
}

void noteApplication()
{
    std::fprintf(stderr, "saved %s\n", QCoreApplication::instance() ? "with" : "without");
}

void changeAndDestroyTheApplication()
{
    static int argc = 1;
    static char name[] = "host";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<QCoreApplication>(argc, argv);
    saveAtExit(ExitSave::UserSettings, noteApplication);
    application.reset();
    std::exit(0);
}

// The saves run as the application object is destroyed, while it stands, and only once.
TEST(ExitSave, TheSavesRunWhileTheApplicationStands)
{
    EXPECT_EXIT(changeAndDestroyTheApplication(), testing::ExitedWithCode(0), "^saved with\n$");
}

} // namespace
} // namespace crux
