/*
 * Follows what clear() does to cached strings, queued values and locale state, before init() and
 * after it. The config file is rewritten between two reads, so the string that comes back tells
 * whether the cache was dropped.
 */
#include "fixture.h"

#include <crux/locale/state.h>
#include <crux/runtime/identity.h>
#include <crux/runtime/l10n.h>

namespace crux::cache {
namespace {

using Shutdown = CacheTest;

void writePaper(const QByteArray& paper)
{
    test::writeFile(test::exePath("mui/default/l10n/common.cfg"), "[L10N]\nPAPER=" + paper + '\n');
}

TEST_F(Shutdown, ClearingDoesNothingBeforeInit)
{
    writePaper("A4");
    EXPECT_EQ(l10n::getString("PAPER", ""), "A4");
    set("key", 1);
    locale::init();

    writePaper("Letter");
    clear();
    EXPECT_EQ(l10n::getString("PAPER", ""), "A4");
    // The value is still queued: clearing without init() saves nothing.
    EXPECT_EQ(stored(), QVariantMap());
    EXPECT_NE(locale::C(), nullptr);
}

TEST_F(Shutdown, ClearingDropsTheCachesAndKeepsTheRest)
{
    writePaper("A4");
    init("Tallowin", "Rudezo", "6.0", "writer");
    setIsVantaMode(true);
    QVariant shared = "shared";
    setAppEnv("key", shared);
    EXPECT_EQ(l10n::getString("PAPER", ""), "A4");
    set("ours", 1);
    locale::init();

    writePaper("Letter");
    clear();
    EXPECT_FALSE(isInited());
    EXPECT_EQ(locale::C(), nullptr);
    EXPECT_EQ(appName(), "writer");
    EXPECT_TRUE(getIsVantaMode());
    EXPECT_EQ(getAppEnv("key"), "shared");
    // Clearing saved the queue before it dropped the engine.
    EXPECT_EQ(stored(), QVariantMap({{"ours", 1}}));

    // Stored after the clearing, this value can be found only by an engine that reads the files
    // anew.
    setInAnotherProcess({{"theirs", 2}});
    init("Tallowin", "Rudezo", "6.0", "sheet");
    EXPECT_EQ(appName(), "sheet");
    EXPECT_EQ(l10n::getString("PAPER", ""), "Letter");
    EXPECT_EQ(get("theirs"), 2);
}

} // namespace
} // namespace crux::cache
