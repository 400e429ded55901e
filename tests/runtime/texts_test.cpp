/*
 * Builds translation files and text tables in scratch directories and checks which of them answers
 * a lookup. KAppTranslators arranges the languages in order of preference and takes add-ons after
 * them, while KTranslator loads and removes files by directory. The kCachedTr functions keep a
 * text once it has been asked for, so their answers depend on what was loaded at the first call.
 * The fixture provides the languages, the application and a log of warnings, which several tests
 * expect to stay empty.
 */
#include <crux/runtime/cachedtr.h>
#include <crux/runtime/i18n.h>
#include <crux/runtime/translators.h>

#include "support/testing.h"

#include <QCoreApplication>
#include <QThread>

namespace crux {
namespace {

QString writeQm(const QString& path, const QMap<QString, QString>& texts)
{
    return test::writeTranslations(path, "Test", texts);
}

// With no translator that knows the text, Qt returns the text itself, so an untranslated "b" reads
// as "b".
QString translated(const char* text)
{
    return QCoreApplication::translate("Test", text);
}

class FileCache : public QObject
{
    Q_OBJECT

public:
    // The method is invokable so that it can be called by name through Qt's meta-object system,
    // without this type being known. A path that is not in the map gives empty bytes.
    Q_INVOKABLE QByteArray getFileContent(const QString& path) { return files.value(path); }

    QMap<QString, QByteArray> files;
};

class Texts : public testing::Test
{
protected:
    // This body runs after the members below are made, so LANGUAGE is set when the application
    // already exists, but before the test creates its translators.
    Texts() { qputenv("LANGUAGE", "de_DE:fr_FR"); }

    const QString german = test::installLanguage("de_DE");
    const QString french = test::installLanguage("fr_FR");
    const QString fallback = test::exePath("mui/default");
    QCoreApplication application{test::argc, test::argv};
    test::WarningLog log;
};

TEST_F(Texts, ThePreferredLanguageAnswersFirst)
{
    writeQm(german + "/app.qm", {{"a", "de"}});
    writeQm(french + "/app.qm", {{"a", "fr"}, {"b", "fr"}});
    writeQm(fallback + "/app.qm", {{"b", "default"}, {"c", "default"}});
    KAppTranslators translators;

    // The name works with and without its suffix, and the second round also shows that setup works
    // again after a reset.
    for (const char* name : {"app", "app.qm"}) {
        EXPECT_TRUE(translators.setup({name}));
        // A second setup succeeds but changes nothing: the texts below still come from "app".
        EXPECT_TRUE(translators.setup({"ignored"}));
        EXPECT_TRUE(translators.isInstalled());
        // "a" is found in German, "b" first in French and "c" only in the default pack, which
        // gives "de", "fr" and "default".
        EXPECT_EQ(translated("a") + translated("b") + translated("c"), "defrdefault");
        EXPECT_EQ(translators.tranlator("de"), nullptr);

        translators.reset();
        EXPECT_FALSE(translators.isInstalled());
        EXPECT_EQ(translated("c"), "c");
    }
    EXPECT_EQ(log.messages(), QStringList());
}

TEST_F(Texts, AnAddOnsTranslationsComeLastAndCanBeRemoved)
{
    writeQm(german + "/app.qm", {{"a", "app"}});
    writeQm("addon/de_DE/extra.qm", {{"a", "addon"}, {"b", "addon"}});
    KAppTranslators translators;
    translators.setup({"app"});

    translators.installTranslation("addon/", {"extra"});
    // Removing a directory that was never installed leaves the add-on in place.
    translators.uninstallTranslation("other/");
    // Both files have "a" and the application's own wins, while "b" is known to the add-on alone.
    EXPECT_EQ(translated("a") + translated("b"), "appaddon");
    translators.uninstallTranslation("addon/");
    EXPECT_EQ(translated("a") + translated("b"), "appb");

    // Neither an empty directory nor a lone separator stands for one below the working directory.
    writeQm("de_DE/extra.qm", {{"b", "here"}});
    // This file's name begins with a backslash, which is where a plain joining of the separator
    // and the language would lead.
    writeQm("\\de_DE/extra.qm", {{"b", "here"}});
    translators.installTranslation("", {"extra"});
    translators.installTranslation("\\", {"extra"});
    EXPECT_EQ(translated("b"), "b");
    translators.installTranslation("./", {"extra"});
    EXPECT_EQ(translated("b"), "here");
}

TEST_F(Texts, ALanguageThatTheListNamesTwiceHasOneTranslator)
{
    // de_DE, default, fr_FR, fr and the default pack again.
    test::installLanguage("de_DE", "FallBack=default");
    writeQm(fallback + "/app.qm", {{"a", "app"}});
    writeQm("addon/default/extra.qm", {{"b", "addon"}});
    KAppTranslators translators;
    translators.setup({"app"});

    translators.installTranslation("addon/", {"extra"});
    EXPECT_EQ(translated("a") + translated("b"), "appaddon");
    // One removal has to be enough. Had the default pack received a second translator, "b" would
    // still be answered with "addon".
    translators.uninstallTranslation("addon/");
    EXPECT_EQ(translated("a") + translated("b"), "appb");
    translators.reset();
    EXPECT_EQ(translated("a"), "a");
}

TEST_F(Texts, FilesThatDoNotLoadAreSkipped)
{
    const QByteArray good = test::readFile(writeQm("dir/good.qm", {{"a", "good"}}));
    test::writeFile("dir/empty.qm", "");
    test::writeFile("dir/garbage.qm", QByteArray(100, 'x'));
    // Without its last 12 bytes the file still begins like a real one, so its beginning alone must
    // not decide.
    test::writeFile("dir/cut.qm", good.chopped(12));
    KTranslator translator;

    translator.appendTrans("dir", {"empty", "garbage", "cut"});
    EXPECT_TRUE(translator.isEmpty());
    // A file that is missing does not keep the next one in the list from loading.
    translator.appendTrans("dir", {"missing", "good"});
    EXPECT_EQ(translator.translate("Test", "a"), "good");
    // Only the missing file is reported; the three that exist but do not load are passed over in
    // silence.
    EXPECT_EQ(log.messages(),
              QStringList{"KTranslator: Can not load qm file! path: dir/missing.qm"});

    // A call that loads nothing does not make the translator forget the earlier one.
    translator.appendTrans("dir", {"empty"});
    // This still takes out "good", although the latest call for the directory loaded nothing.
    translator.removeTrans("dir");
    EXPECT_TRUE(translator.translate("Test", "a").isNull());
}

TEST_F(Texts, ADirectoryForgetsAllButItsLastLoad)
{
    writeQm("dir/first.qm", {{"a", "first"}});
    writeQm("dir/second.qm", {{"b", "second"}});
    KTranslator translator;
    translator.appendTrans("dir", {"first"});
    translator.appendTrans("dir", {"second"});
    EXPECT_EQ(translator.translate("Test", "a") + translator.translate("Test", "b"), "firstsecond");

    // The second load replaced the first in the record of the directory, so only "second" is
    // removed and the texts of "first" stay.
    translator.removeTrans("dir");
    EXPECT_EQ(translator.translate("Test", "a"), "first");
    EXPECT_TRUE(translator.translate("Test", "b").isNull());
    EXPECT_FALSE(translator.isEmpty());
}

TEST_F(Texts, TheHostsFileCacheReplacesTheDiskWhileItLives)
{
    writeQm("dir/app.qm", {{"a", "disk"}});
    auto cache = std::make_unique<FileCache>();
    // The cache holds other content under the very path of the file on disk, so the answer tells
    // which of the two was read.
    cache->files["dir/app.qm"] = test::readFile(writeQm("cached/app.qm", {{"a", "cache"}}));
    application.setProperty("__KCacheFileManager__", QVariant::fromValue<QObject*>(cache.get()));

    KTranslator translator;
    translator.appendTrans("dir", {"app", "unknown"});
    // Texts that were loaded must survive the end of the cache, and loads after it go to the disk
    // again.
    cache.reset();
    auto* later = new KTranslator;
    later->appendTrans("dir", {"app"});

    EXPECT_EQ(translator.translate("Test", "a"), "cache");
    // The translator put in front is asked before the files loaded here, so the answer changes
    // from "cache" to "disk".
    translator.prependSubTrans(later);
    EXPECT_EQ(translator.translate("Test", "a"), "disk");
    EXPECT_EQ(log.messages(), QStringList());
}

TEST_F(Texts, AFileCacheOnAnotherThreadCannotAnswer)
{
    writeQm("dir/app.qm", {{"a", "disk"}});
    // The cache belongs to this thread after the move, and an object should not be called directly
    // from a thread other than its own.
    QThread thread; // which need not even run
    FileCache cache;
    cache.files["dir/app.qm"] = test::readFile("dir/app.qm");
    cache.moveToThread(&thread);
    // Held as its own type, which Qt knows to be a QObject.
    application.setProperty("__KCacheFileManager__", QVariant::fromValue(&cache));

    KTranslator translator;
    translator.appendTrans("dir", {"app"});
    // Nothing is loaded, even though the same file lies on the disk: a cache that exists but
    // cannot answer does not lead back to the disk.
    EXPECT_TRUE(translator.isEmpty());
    EXPECT_TRUE(translator.translate("Test", "a").isNull());
}

TEST_F(Texts, ConcurrentCallersShareACachedTextThatOutlivesItsTranslator)
{
    // The arrays are static because cached texts are found by address, which therefore has to stay
    // valid and belong to one text.
    static const char context[] = "Test", early[] = "early", text[] = "text";
    // This call comes before any translation is loaded and fixes the answer: "early" stays
    // untranslated below, although the German file has a text for it.
    EXPECT_EQ(QString::fromUtf16(kCachedTr(context, early, nullptr, -1)), "early");
    // The character 0x9c separates a long from a shorter variant of one translation, of which the
    // cached text keeps the first.
    writeQm(german + "/app.qm", {{"early", "früh"}, {"text", "long&#x9c;short"}});
    KAppTranslators translators;
    translators.setup({"app"});

    const char16_t* answers[4] = {};
    // Each thread writes to its own slot, so the array needs no lock.
    test::runConcurrently(4, [&](int i) { answers[i] = kCachedTr(context, text, nullptr, -1); });
    EXPECT_EQ(QString::fromUtf16(kCachedTr(context, early, nullptr, -1)), "early");
    translators.reset();
    // The pointers themselves are compared: the four threads got one shared text, which is still
    // there after the reset, and kCachedTrUtf8 finds the same entry.
    for (const char16_t* answer : answers)
        EXPECT_EQ(answer, kCachedTrUtf8(context, text, nullptr, -1));
    EXPECT_EQ(QString::fromUtf16(answers[0]), "long");
}

TEST_F(Texts, CachedTextsAreToldApartByAddressAndNotByCount)
{
    static const char context[] = "Test", twin[] = "a";
    static char text[] = "a";
    writeQm(german + "/app.qm", {{"a", "eins"}, {"b", "zwei"}});
    KAppTranslators translators;
    translators.setup({"app"});

    const char16_t* first = kCachedTr(context, text, nullptr, 1);
    // The content changes while the address stays, so the next call returns the text kept for "a",
    // and its different count makes no difference either.
    text[0] = 'b';
    EXPECT_EQ(kCachedTr(context, text, nullptr, 2), first);
    EXPECT_EQ(QString::fromUtf16(first), "eins");
    // The twin has the same content at another address, so it gets an entry of its own with an
    // equal text.
    EXPECT_NE(kCachedTr(context, twin, nullptr, 1), first);
    EXPECT_EQ(QString::fromUtf16(kCachedTr(context, twin, nullptr, 1)), "eins");
}

TEST_F(Texts, AnIdStringComesFromTheFirstFileThatHasIt)
{
    // The German file has "blank" with an empty value, which counts as found, so the "x" of the
    // default pack is not reached.
    test::writeFile(german + "/config/idstr.cfg", "blank=\n[menu]\nopen=Öffnen\n");
    test::writeFile(fallback + "/config/idstr.cfg", "blank=x\nlast=Last\n[menu]\nopen=Open\n");

    EXPECT_EQ(i18n::trId("menu/open"), "Öffnen");
    EXPECT_EQ(i18n::trId("blank"), "");
    // An unknown id gives a null string, which a caller can tell from a text that is present but
    // empty.
    EXPECT_TRUE(i18n::trId("absent").isNull());
    EXPECT_TRUE(i18n::trId(nullptr).isNull());
    static const char last[] = "last";
    EXPECT_EQ(QString::fromUtf16(kCachedTrId(last)), "Last");
    // Without a context the text is taken as an id, and both ways lead to the same kept text.
    EXPECT_EQ(kCachedTr(nullptr, last, nullptr, -1), kCachedTrId(last));
    // The cached form returns a pointer to an empty text for an unknown id, not a null pointer.
    EXPECT_EQ(*kCachedTrId("absent"), u'\0');
    EXPECT_EQ(log.messages(), QStringList());
}

TEST(DateTimeText, FollowsTheSelectedPattern)
{
    // The position in the list is the number of the format. The texts show the second 1615151130
    // in UTC, and format 6 gives an empty text, as -1 does below.
    const QStringList expected{"3/7/2021 21:05",
                               "Sunday, March 7, 2021",
                               "3/7/2021",
                               "21:05",
                               "21:05:30",
                               "March 2021",
                               ""};
    for (int format = 0; format < expected.size(); ++format)
        EXPECT_EQ(i18n::getDateTimeString(1615151130U, i18n::DateTimeFormat(format)),
                  expected[format]);
    EXPECT_EQ(i18n::getDateTimeString(0U, i18n::DateTimeFormat(-1)), "");
}

TEST_F(Texts, AnythingButARegularFileIsSkippedLikeAMissingOne)
{
    writeQm("dir/good.qm", {{"a", "good"}});
    for (const QString& kind : test::kNonRegularFiles) {
        test::putNonRegularFile("dir/odd.qm", kind);
        // An attempt to open such a thing may never return, so the load runs in a child with
        // bounded time, and the good file after it must still be loaded.
        EXPECT_TRUE(test::runForkedUnlessItHangs([] {
            KTranslator translator;
            translator.appendTrans("dir", {"odd", "good"});
            EXPECT_EQ(translator.translate("Test", "a"), "good");
        })) << kind;
    }
}

} // namespace
} // namespace crux

#include "texts_test.moc"
