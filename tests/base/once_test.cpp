/*
 * Calls get() from several threads at once, with atomics outside them counting how often a factory
 * ran and how many callers received a value.
 */
#include "base/once.h"

#include "support/testing.h"

#include <stdexcept>

namespace crux {
namespace {

TEST(Once, ConcurrentCallersShareOneComputation)
{
    static Once<QString> kept;
    std::atomic<int> computations{0};
    test::runConcurrently(8, [&](int) {
        const QString& value = kept.get([&] {
            // The sleep of 20 ms after this keeps the first computation running while the other
            // threads arrive.
            ++computations;
            ::usleep(20'000);
            return QString("built");
        });
        EXPECT_EQ(value, "built");
    });
    EXPECT_EQ(computations, 1);
}

TEST(Once, ConcurrentWaitersTakeOverFromAFactoryThatThrows)
{
    static Once<int> kept;
    std::atomic<int> attempts{0};
    std::atomic<int> served{0};
    test::runConcurrently(4, [&](int) {
        try {
            // The factory returns 1, so the sum counts the callers that got a value; one that sees
            // the exception adds nothing.
            served += kept.get([&] {
                ::usleep(20'000);
                if (++attempts == 1)
                    throw std::runtime_error("the first attempt fails");
                return 1;
            });
        } catch (const std::runtime_error&) {
        }
    });
    // Of four callers the first to compute throws, the second computes, and three are served, the
    // second among them.
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(served, 3);
}

TEST(OnceNonEmpty, KeepsTheFirstValueThatIsNotEmpty)
{
    static OnceNonEmpty<QString> kept;
    // An empty result is handed back but not kept, so the next factory runs; the third does not.
    EXPECT_EQ(kept.get([] { return QString(); }), "");
    EXPECT_EQ(kept.get([] { return QString("first"); }), "first");
    EXPECT_EQ(kept.get([] { return QString("second"); }), "first");
}

} // namespace
} // namespace crux
