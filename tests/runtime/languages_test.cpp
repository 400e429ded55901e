/*
 * Checks how a list of languages is put together: names come from the user's setting or the
 * environment, are limited to the installed packs, and are each extended by a chain of fall-backs.
 * The lists are kept per process. In the calls here that take a flag, true accepts the kept list,
 * and false makes the UI list be read again. Tests that need several first answers therefore fork
 * a child for each.
 */
#include <crux/runtime/i18n.h>

#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include "support/testing.h"

#include <QDir>

namespace crux::i18n {
namespace {

using test::installLanguage;

// Only the first init counts, so a second call within a test changes just the setting.
void choose(const QString& names)
{
    init("Tallowin", "Rudezo", "6.0", "writer");
    settings::setValue("languages", names, true);
}

// Empty parts are dropped, so "" stands for an empty list.
QStringList list(const QString& names)
{
    return names.split(' ', Qt::SkipEmptyParts);
}

TEST(Languages, TheSystemsComeFromTheEnvironment)
{
    // LANGUAGE goes before LANG, and its empty parts are skipped. A lone ":" names nothing but
    // still keeps LANG from being asked, so the system's locale answers, as it does when both are
    // empty. The encoding after the dot is cut off.
    const struct {
        const char *language, *lang, *expected;
    } cases[] = {
        {"fr_FR::en_GB", "de_DE.UTF-8", "fr_FR en_GB"},
        {"", "de_DE.UTF-8", "de_DE"},
        {"", "C.UTF-8", "C"},
        {":", "de_DE.UTF-8", "it_IT"},
        {"", "", "it_IT"},
    };
    qputenv("LC_ALL", "it_IT.UTF-8"); // which only the system's locale follows
    for (const auto& each : cases) {
        qputenv("LANGUAGE", each.language);
        qputenv("LANG", each.lang);
        EXPECT_TRUE(test::runForked([&] { EXPECT_EQ(systemUiLanguages(), list(each.expected)); }));
    }
}

TEST(Languages, ChainsFollowFallBackKeysAndCutNames)
{
    // The quoted value is trimmed. No pack pt_PT is installed, yet the name joins the chain.
    installLanguage("pt_BR", "FallBack=\" pt_PT \"");
    installLanguage("self_X", "FallBack=self_X");
    installLanguage("a_1", "FallBack=b_1");
    installLanguage("b_1", "FallBack=a_1");
    installLanguage(".dot_X");
    test::writeFile(installLanguage("junk_X") + "/lang.conf", "\xff\xfe[[=\x01\n@Variant(");
    // A chain follows the FallBack keys until there is none or it meets a listed name, then cuts
    // the last name at its underscores. So a_1 leads to b_1, whose way back to a_1 is dropped, and
    // b_1 is cut to b; a is not added. A name is listed once: zh stays where zh_HK put it.
    const std::pair<const char*, const char*> cases[] = {
        {"pt_BR", "pt_BR pt_PT pt"},
        {"zh_HK zh_CN", "zh_HK zh zh_CN"},
        {"sr_Latn_RS", "sr_Latn_RS sr_Latn sr"},
        {"self_X", "self_X self"},
        {"a_1", "a_1 b_1 b"},
        {"junk_X", "junk_X junk"},
    };
    for (const auto& [names, chains] : cases)
        EXPECT_EQ(getFallbackLangList(list(names)), list(chains));

    // A description that cannot be read does not hold a pack back.
    QStringList installed = installedLanguages();
    installed.sort();
    EXPECT_EQ(installed, list(".dot_X a_1 b_1 junk_X pt_BR self_X"));
}

// Writes, for each pair of arguments, a pack's description at the path that falls back to a name
// of that many underscores.
constexpr char kLongFallBackWriter[] = R"(
import sys
for path, length in zip(sys.argv[1::2], sys.argv[2::2]):
    with open(path, "w") as description:
        description.write("[Language]\nFallBack=" + "_" * int(length) + "\n")
)";

TEST(Languages, AChainStaysShortWhateverAPackSays)
{
    const QString tooLong = installLanguage("xx_YY") + "/lang.conf";
    const QString longest = installLanguage("yy_ZZ") + "/lang.conf";
    const test::ProcessResult written =
        test::run("python3", {"-c", kLongFallBackWriter, tooLong, "64000", longest, "255"});
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();
    constexpr int kLinks = 20;
    for (int link = 0; link < kLinks; ++link)
        installLanguage(QString("c%1_X").arg(link),
                        QString("FallBack=c%1_X").arg(link + 1).toUtf8());

    // The name of 64000 characters is dropped, and the chain goes on by cutting xx_YY.
    EXPECT_EQ(getFallbackLangList({"xx_YY"}), list("xx_YY xx")) << "no folder has such a name";
    EXPECT_EQ(getFallbackLangList({QString(64000, '_')}), QStringList());
    const QStringList cut = getFallbackLangList({"yy_ZZ"});
    // A name of 255 characters is still taken, but its 255 underscores must not give as many
    // further names.
    EXPECT_EQ(cut.value(1), QString(255, '_'));
    EXPECT_LT(cut.size(), 64) << "not one name for each cut";

    const QStringList linked = getFallbackLangList({"c0_X"});
    // The names c0_X to c20_X are 21, and the last one, which has no pack, is cut to c20: 22 in
    // all.
    EXPECT_EQ(linked.size(), kLinks + 2);
    EXPECT_EQ(linked.mid(kLinks - 1), list("c19_X c20_X c20"));

    // A fall-back is a folder beside the pack, never one that a path leads to.
    test::writeFile(test::exePath("outside/lang.conf"), "");
    // The folder has a description, so only the rule about paths keeps it out of the chain.
    installLanguage("up_X", "FallBack=../outside");
    installLanguage("dot_X", "FallBack=..");
    EXPECT_EQ(getFallbackLangList({"up_X"}), list("up_X up"));
    EXPECT_EQ(getFallbackLangList({"dot_X"}), list("dot_X dot"));
}

TEST(Languages, OnlyDisplayPacksAndDownloadedLinksAreInstalled)
{
    test::writeOemConfig("[Support]\nOnlineLanguagePackages=true\n");
    installLanguage("en_US");
    installLanguage("fr_FR");
    installLanguage("pt", "CanBeUsedAsDisplayLanguage=false");
    QDir().mkpath(test::exePath("mui/no_pack"));
    // There is no setup.cfg here, so the four parts of the version are empty and just their three
    // dots remain.
    const QString downloaded = test::homePath(".local/share/Tallowin/daruvi6/data/mui/.../");
    // A folder among the downloads does not count, as packs are found there through .lnk links.
    test::writeFile(downloaded + "plain_dir/lang.conf", "");
    test::writeFile(test::homePath("store/fr_FR/lang.conf"), "");
    // The pack takes its name from the folder that the link leads to, not from the link.
    QFile::link(test::homePath("store/fr_FR"), downloaded + "any.lnk");
    QFile::link(test::homePath("store/gone"), downloaded + "dangling.lnk");

    // Downloaded packs come first, and fr_FR, which is also installed, is listed once.
    EXPECT_EQ(installedLanguages(), list("fr_FR en_US"));
}

TEST(Languages, TheChoiceIsLimitedToWhatIsInstalled)
{
    qputenv("LANGUAGE", "it_IT:de_DE");
    for (const char* name : {"de_DE", "en_US", "fr_FR"})
        installLanguage(name);
    // An empty setting leaves the choice to the environment, where it_IT is not installed. A
    // setting without an installed name gives English, not the environment's de_DE. Names are
    // case-sensitive, so FR_fr does not count.
    const std::pair<const char*, const char*> cases[] = {
        {"", "de_DE de"}, {"xx;fr_FR;de_DE", "fr_FR fr de_DE de"}, {"xx;FR_fr", "en_US en"}};
    for (const auto& [setting, expected] : cases) {
        choose(setting);
        EXPECT_EQ(userSettingLanguages(), list(expected));
    }
}

TEST(Languages, WithoutEnglishAnyPackServesAndWithoutPacksNone)
{
    // The child keeps the answers for "no packs" to itself, so the pack installed below can still
    // be found.
    EXPECT_TRUE(test::runForked([] {
        EXPECT_EQ(languages(StoredNames, true), list("default"));
        EXPECT_TRUE(language(HyphenatedNames, true).isNull());
        EXPECT_TRUE(uiLanguage(true).isNull());
        EXPECT_EQ(displayLCID(true), 0U);
    }));
    installLanguage("fr_FR");
    EXPECT_EQ(userSettingLanguage(), "fr_FR");
}

TEST(Languages, DisablingJapaneseSparesTheUiList)
{
    test::writeOemConfig("[Support.writer]\nDisableJapanese=true\n");
    installLanguage("ja_JP");
    installLanguage("fr_FR");
    choose("fr_FR;ja_JP");
    // One Japanese name in the setting replaces the whole list by English, though fr_FR is
    // installed and en_US is not.
    EXPECT_EQ(userSettingLanguages(), list("en_US en"));
    EXPECT_EQ(uiLanguages(true), list("fr_FR fr ja_JP ja default"));
}

TEST(Languages, AnEarlyRequestForHyphensDoesNotSpoilLaterOnes)
{
    const QString file = test::writeFile(installLanguage("zh_CN") + "/file", "");
    // Hyphens are for the caller only. Were the kept list changed, the calls below would return
    // zh-CN, and getFilePath would look in a folder of that name.
    EXPECT_EQ(languages(HyphenatedNames, true), list("zh-CN zh"));
    EXPECT_EQ(language(HyphenatedNames, true), "zh-CN");
    EXPECT_EQ(languages(StoredNames, true), list("zh_CN zh default"));
    EXPECT_EQ(userLanguages(false), list("zh_CN zh"));
    EXPECT_EQ(language(StoredNames, false), "zh_CN");
    EXPECT_EQ(displayLCID(true), 2052U);
    EXPECT_EQ(getFilePath("file", ""), file);
}

TEST(Languages, ThePacksBuildNumberIsTheSetupsVersion)
{
    // The whole entry must be an unsigned number: 12a is not read as 12.
    const std::pair<const char*, unsigned int> cases[] = {
        {"Version=23456", 23456}, {"Version=12a", 0}, {"Version=-1", 0}, {"", 0}};
    for (const auto& [entry, expected] : cases) {
        test::writeFile(test::exePath("cfgs/setup.cfg"), QByteArray("[Version]\n") + entry);
        // A lambda in C++17 cannot capture a structured binding, hence the copy under a new name.
        EXPECT_TRUE(test::runForked([number = expected] {
            EXPECT_EQ(languagePacksBuildNumber(), number);
        })) << entry;
    }
}

TEST(Languages, ANewChoiceReachesOnlyTheUiListAndOnlyOnRequest)
{
    installLanguage("de_DE");
    installLanguage("fr_FR");
    // An oem folder beside the executable puts OEM at the head of the UI list, but uiLanguage
    // passes over it.
    QDir().mkpath(test::exePath("oem"));
    choose("de_DE");
    EXPECT_EQ(uiLanguage(true), "de_DE");
    EXPECT_EQ(userLanguages(true), list("de_DE de"));

    choose("fr_FR");
    EXPECT_EQ(uiLanguages(true), list("OEM de_DE de default"));
    // This call reads the setting again and also replaces the kept list, as the next line shows.
    // The user's list stays at de_DE even when asked with false.
    EXPECT_EQ(uiLanguage(false), "fr_FR");
    EXPECT_EQ(uiLanguages(true), list("OEM fr_FR fr default"));
    EXPECT_EQ(userLanguages(false), list("de_DE de"));
}

TEST(Languages, ConcurrentFirstCallsAgree)
{
    const QString file = test::writeFile(installLanguage("de_DE") + "/file", "");
    test::runConcurrently(8, [&](int thread) {
        // Odd threads accept a kept list while even ones have it read again, so readers and
        // writers of the list meet.
        EXPECT_EQ(uiLanguage(thread % 2), "de_DE");
        EXPECT_EQ(getFilePath("file", ""), file);
    });
}

TEST(Languages, APackWhoseDescriptionIsNoRegularFileIsNotInstalled)
{
    installLanguage("en_US");
    const QString description = installLanguage("fr_FR") + "/lang.conf";
    for (const QString& kind : test::kNonRegularFiles) {
        test::putNonRegularFile(description, kind);
        EXPECT_TRUE(test::runForkedUnlessItHangs([] {
            EXPECT_EQ(installedLanguages(), list("en_US"));
        })) << kind;
    }
}

TEST(Languages, ADescriptionLosesOnlyAValueThatCannotBeVouchedFor)
{
    installLanguage("en_US");
    // The deeply nested X is given up, but the two keys beside it still count: the false keeps
    // fr_FR from being listed as installed, and the fall-back leads its chain to en_US.
    installLanguage("fr_FR", "FallBack=en_US\nCanBeUsedAsDisplayLanguage=false\nX="
                                 + test::nestedIniValue(100'000));
    EXPECT_TRUE(test::runForked([] {
        EXPECT_EQ(installedLanguages(), list("en_US"));
        EXPECT_EQ(getFallbackLangList({"fr_FR"}), list("fr_FR en_US en"));
    }));
}

} // namespace
} // namespace crux::i18n
