#include <crux/locale/sortdictionary.h>

#include <crux/locale/state.h>

#include "support/libclocales.h"
#include "support/testing.h"

namespace crux::locale {
namespace {

void installDictionary(const QByteArray& content)
{
    test::writeFile(test::exePath("mui/default/resource/sortdict/sortdict.txt"), content);
}

// libc lacks it, so that every category takes the name of the system locale.
void chooseChineseSystemLocale()
{
    qputenv("LANG", "zh_TW.NO-SUCH-CODESET");
}

TEST(SortDictionary, UnitsSortByTheLastLineThatNamesThem)
{
    installDictionary("4e00\r\n4E8C first\n9FA5F\n\xff\xfe\n\n554A\n4E8C\n");
    chooseChineseSystemLocale();
    init();

    ASSERT_TRUE(loadCustomizeDictSuccess());
    const ushort order[] = {0x4e00, 0x9fa5, 0x554a, 0x4e8c, 0};
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(compareCustomizeDict(order[a], order[b]), (a > b) - (a < b)) << a << b;
    }
    EXPECT_EQ(compareCustomizeDict(0xd800, 0x4e00), 0);
    EXPECT_EQ(compareCustomizeDict(0xd800, 0x9fa5), -1);
}

TEST(SortDictionary, OnlyAChineseCollationOrOverallLocaleLoadsIt)
{
    installDictionary("");
    const auto expectLoaded = [](bool loaded, const char* collation, const auto& prepare) {
        EXPECT_TRUE(test::runForked([&] {
            prepare();
            qputenv("LC_COLLATE", collation);
            init();
            EXPECT_EQ(loadCustomizeDictSuccess(), loaded);
        }));
    };
    expectLoaded(true, "zh_CN.UTF-8", test::installLibcLocales);
    expectLoaded(false, "de_DE.UTF-8", test::installLibcLocales);
    expectLoaded(true, "C", chooseChineseSystemLocale);
}

TEST(SortDictionary, EachInitTriesAgainUntilOneIsLoaded)
{
    chooseChineseSystemLocale();
    init();
    EXPECT_FALSE(loadCustomizeDictSuccess());
    EXPECT_EQ(compareCustomizeDict(1, 2), 0);

    for (const char* content : {"0001\n0002", "0002\n0001"}) {
        installDictionary(content);
        clear();
        init();
        EXPECT_EQ(compareCustomizeDict(1, 2), -1);
    }
}

TEST(SortDictionary, AnythingButARegularFileIsNoDictionary)
{
    chooseChineseSystemLocale();
    for (const QString& kind : test::kNonRegularFiles) {
        test::putNonRegularFile(test::exePath("mui/default/resource/sortdict/sortdict.txt"), kind);
        EXPECT_TRUE(test::runForkedUnlessItHangs([] {
            init();
            EXPECT_FALSE(loadCustomizeDictSuccess());
        })) << kind;
    }
}

} // namespace
} // namespace crux::locale
