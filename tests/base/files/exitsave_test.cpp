#include "support/testing.h"

#include "base/files/exitsave.h"

#include <utility>

namespace crux {
namespace {

class Forgetful : public ExitSaved
{
public:
    void saveBeforeExit() override {}
    void change() { keepForExitSave(); }
};

template <int>
void save()
{}

template <int... Numbers>
void claimSlots(std::integer_sequence<int, Numbers...>)
{
    (saveAtExit(save<Numbers>), ...);
}

// Only the library's own stores use these, and their mistakes show in a build with assertions.
TEST(ExitSave, AStoreThatStaysListedAndATableTooSmallAreCaught)
{
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of an optimised build";
#else
    EXPECT_DEATH(Forgetful().change(), "forgetAtExit");
    EXPECT_DEATH(claimSlots(std::make_integer_sequence<int, 9>()), "room for every store");
    claimSlots(std::make_integer_sequence<int, 8>());
#endif
}

} // namespace
} // namespace crux
