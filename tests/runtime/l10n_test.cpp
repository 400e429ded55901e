/*
 * Writes translation tables into language packs and reads them back by key. A lookup tries the
 * application's own table first and then the common one. Tables stay in memory once read, so a
 * test that rewrites one must clear the cache or ask in a forked child.
 */
#include <crux/runtime/l10n.h>

#include <crux/runtime/identity.h>

#include "runtime/l10n_p.h"
#include "support/testing.h"

namespace crux::l10n {
namespace {

void writeTable(const QString& language, const QString& name, const QByteArray& entries)
{
    test::writeFile(test::installLanguage(language) + "/l10n/" + name + ".cfg",
                    "[L10N]\n" + entries);
}

TEST(L10n, ConcurrentReadersGetTheApplicationsValueBeforeTheCommonOne)
{
    init("Tallowin", "Rudezo", "6.0", "writer");
    writeTable("en_US", "writer", "both=1\nlist[1]=own\n");
    writeTable("en_US", "common", "both=2\nonly=3\nword=x\nlist[1]=a\nother[1]=b\n");
    writeTable("de_DE", "common", "only=4\n");

    test::runConcurrently(4, [](int) {
        EXPECT_EQ(getInt("both", ""), 1);
        EXPECT_EQ(getUInt("only", ""), 3U);
        EXPECT_EQ(getString("only", "de_DE"), "4");
        // Text that is no number reads as 0.
        EXPECT_EQ(getInt("word", ""), 0);
        EXPECT_FALSE(getValue("absent", "").isValid());
        // An array comes whole from the first table that has it; the two lists are not merged.
        EXPECT_EQ(getArray("list", ""), QVariantList{"own"});
        EXPECT_EQ(getArray("other", ""), QVariantList{"b"});
    });
}

TEST(L10n, WithoutAnApplicationNameItsTableHasNoName)
{
    writeTable("en_US", "", "key=nameless\n");
    writeTable("en_US", "common", "key=common\nother=common\n");
    EXPECT_EQ(getString("key", ""), "nameless");
    EXPECT_EQ(getString("other", ""), "common");
}

TEST(L10n, ABooleanIsTrueWhenAnyOfItsWordsIs)
{
    // Words are split at "|", trimmed and compared without regard to case. A 1 is not such a word.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"off | On |", true}, {"FALSE|off", false}, {"1", false}, {"", false}};
    for (const auto& [text, expected] : cases) {
        writeTable("en_US", "common", QByteArray("flag=") + text);
        clearCache();
        EXPECT_EQ(getBool("flag", ""), expected) << text;
    }
}

TEST(L10n, HotKeysAreMappedLetterByLetter)
{
    // Without a map letters stay as they are. The child asks, so that this process first looks
    // once the map exists.
    EXPECT_TRUE(test::runForked([] { EXPECT_EQ(translateHotKey("B"), "B"); }));

    test::writeFile(test::installLanguage("ru_RU") + "/config/hotkeylettermap.cfg",
                    "[HotKeyLetterMap]\nB=И\nC=Ц\n");
    const test::WarningLog log;
    // The small b finds the entry for B and comes out as a capital too; characters without an
    // entry stay.
    EXPECT_EQ(translateHotKey("&Bb/\\ C"), "&Иb/\\ Ц");
    EXPECT_EQ(translateShortcut("Ctrl+B"), "Ctrl+И");
    // The second plus is the key itself, not a separator.
    EXPECT_EQ(translateShortcut("Ctrl++"), "Ctrl++");
    EXPECT_EQ(log.messages(), QStringList());
}

} // namespace
} // namespace crux::l10n
