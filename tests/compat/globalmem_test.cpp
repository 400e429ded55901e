#include <crux/compat/globalmem.h>

#include "compat/globalmem_p.h"
#include "support/testing.h"

#include <cstring>

namespace crux {
namespace {

TEST(GlobalMemory, BlocksComeInWholeKilobytesAndAtLeastDoubleWhenTheyGrow)
{
    const struct {
        int size;
        DWORD newSize;
        DWORD capacity;
    } cases[] = {
        {0, 0, 1016},      {1016, 1016, 1016}, {1017, 1017, 2040}, {100, 1016, 1016},
        {100, 2000, 2040}, {3000, 3065, 6136}, {3000, 1, 3064},
    };
    for (const auto& [size, newSize, capacity] : cases) {
        SCOPED_TRACE(testing::Message() << size << " to " << newSize);
        const HGBL block = _XGblReAllocInline(_XGblAllocInline(0, size), newSize, 0);
        EXPECT_EQ(_XGblSizeInline(block), newSize);
        EXPECT_EQ(headerOf(block)->capacity, capacity);
        EXPECT_EQ(_XGblLockInline(block), block);
        EXPECT_EQ(_XGblUnlockInline(block), 1);
        EXPECT_EQ(_XGblFlagsInline(block), 0u);
        EXPECT_EQ(_XGblFreeInline(block), nullptr);
    }
}

TEST(GlobalMemory, GrowingKeepsTheDataAndZeroesTheRestOnRequest)
{
    HGBL block = _XGblReAlloc(nullptr, 1000, GMEM_ZEROINIT);
    EXPECT_EQ(QByteArray(static_cast<char*>(block), 1016), QByteArray(1016, 0));
    std::memset(block, 'x', 1000);
    block = _XGblReAlloc(_XGblReAlloc(block, 100, 0), 2000, GMEM_ZEROINIT);
    EXPECT_EQ(QByteArray(static_cast<char*>(block), 2000),
              QByteArray(100, 'x') + QByteArray(1900, 0));
    _XGblFree(block);
}

TEST(GlobalMemory, ASizeThatWouldReachTwoGigabytesChangesNothing)
{
    const HGBL block = _XGblAlloc(0, 5);
    for (const DWORD size : {0x7FFFFBF9u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(_XGblAlloc(0, static_cast<int>(size)), nullptr) << size;
        EXPECT_EQ(_XGblReAlloc(block, size, 0), nullptr) << size;
    }
    EXPECT_EQ(_XGblSize(block), 5u);
    _XGblFree(block);
    EXPECT_EQ(_XGblFree(nullptr), nullptr);
}

} // namespace
} // namespace crux
