/*
 * Exercises the sort dictionary, a text file with one hexadecimal code unit per line, and the
 * comparison based on it. A test prepares the environment and the file and calls init(), which
 * decides by the locale whether to load; then it asks loadCustomizeDictSuccess() or
 * compareCustomizeDict(). A loaded dictionary outlives clear(), so cases that need a fresh start
 * run in forked processes.
 */
#include <crux/locale/sortdictionary.h>

#include <crux/locale/state.h>

#include "support/libclocales.h"
#include "support/testing.h"

#include <QDir>
#include <QFileInfo>

#include <sys/mount.h>
#include <unistd.h>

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
    // Only the first four digits of "9FA5F" count, and the lines without digits name nothing. 4E8C
    // comes twice and takes its later place, after 554A.
    installDictionary("4e00\r\n4E8C first\n9FA5F\n\xff\xfe\n\n554A\n4E8C\n");
    chooseChineseSystemLocale();
    init();

    ASSERT_TRUE(loadCustomizeDictSuccess());
    // No line names 0, so it sorts behind the listed units.
    const ushort order[] = {0x4e00, 0x9fa5, 0x554a, 0x4e8c, 0};
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(compareCustomizeDict(order[a], order[b]), (a > b) - (a < b)) << a << b;
    }
    // A lone surrogate ranks with the first line: equal to 4e00 and before 9fa5.
    EXPECT_EQ(compareCustomizeDict(0xd800, 0x4e00), 0);
    EXPECT_EQ(compareCustomizeDict(0xd800, 0x9fa5), -1);
}

TEST(SortDictionary, OnlyAChineseCollationOrOverallLocaleLoadsIt)
{
    // An empty file still counts as loaded.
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
    // LC_COLLATE says C here, but the zh_TW of the system locale decides.
    expectLoaded(true, "C", chooseChineseSystemLocale);
}

TEST(SortDictionary, EachInitTriesAgainUntilOneIsLoaded)
{
    chooseChineseSystemLocale();
    init();
    EXPECT_FALSE(loadCustomizeDictSuccess());
    // With nothing loaded, different units compare as equal.
    EXPECT_EQ(compareCustomizeDict(1, 2), 0);

    // The second content reverses the order and would give 1 if it were read; -1 shows that the
    // first dictionary stays.
    for (const char* content : {"0001\n0002", "0002\n0001"}) {
        installDictionary(content);
        clear();
        init();
        EXPECT_EQ(compareCustomizeDict(1, 2), -1);
    }
}

// Gives this process a root of its own, which shows all that "/" shows and a file at `name` too.
void showAtTheRoot(const QString& name, const QByteArray& content)
{
    const QString root = test::scratchPath("root");
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(test::enterPrivateMounts());
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QFileInfo& entry : QDir("/").entryInfoList(all)) {
        const QString place = root + '/' + entry.fileName();
        // This has to be asked before isDir(), which follows links and would have a link to a
        // folder mounted as a folder.
        if (entry.isSymLink()) {
            ASSERT_TRUE(QFile::link(entry.symLinkTarget(), place));
        } else if (entry.isDir()) {
            ASSERT_TRUE(QDir().mkpath(place));
            ASSERT_EQ(::mount(QFile::encodeName(entry.filePath()), QFile::encodeName(place),
                              nullptr, MS_BIND | MS_REC, nullptr),
                      0)
                << entry.filePath();
        }
    }
    test::writeFile(root + '/' + name, content);
    // chroot() does not move the working directory, which would stay outside the new root, so its
    // path is taken before and entered again after.
    const QByteArray current = QFile::encodeName(QDir::currentPath());
    ASSERT_EQ(::chroot(QFile::encodeName(root)), 0);
    ASSERT_EQ(::chdir(current), 0);
}

// A path made of no resource folder would name a file of the system's, which no pack put there.
TEST(SortDictionary, WithoutAResourceFolderNothingIsLookedForAtTheRoot)
{
    if (!test::privateMountsAllowed())
        GTEST_SKIP() << "this system lets no process have a root of its own";
    chooseChineseSystemLocale();
    EXPECT_TRUE(test::runForked([] {
        ASSERT_NO_FATAL_FAILURE(showAtTheRoot("sortdict/sortdict.txt", "0002\n0001\n"));
        // Shows that the file is in reach, so that not loading it means it was not looked for.
        ASSERT_TRUE(QFile::exists("/sortdict/sortdict.txt"));
        init();
        EXPECT_FALSE(loadCustomizeDictSuccess());
    }));
}

TEST(SortDictionary, AnythingButARegularFileIsNoDictionary)
{
    chooseChineseSystemLocale();
    for (const QString& kind : test::kNonRegularFiles) {
        test::putNonRegularFile(test::exePath("mui/default/resource/sortdict/sortdict.txt"), kind);
        // Opening a FIFO, for one, can wait without end for a writer, so the child may have to be
        // given up on.
        EXPECT_TRUE(test::runForkedUnlessItHangs([] {
            init();
            EXPECT_FALSE(loadCustomizeDictSuccess());
        })) << kind;
    }
}

} // namespace
} // namespace crux::locale
