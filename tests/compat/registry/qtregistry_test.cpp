/*
 * Checks the settings-backed registry through its calls and through the exact bytes that it leaves
 * in XML streams, XML files, INI files and system settings. A typical test writes a starting file,
 * opens a registry on it, changes values, saves, and compares a dump or the raw file with what is
 * expected. Since a cached file has one registry in a process, tests that need a fresh read fork a
 * child, copy the file or read its bytes through a stream. Some children also keep a lowered file
 * size limit out of the test process.
 */
#include "compat/compatfixtures.h"

#include "base/comobject.h"
#include "compat/registry/qtregistry.h"
#include "compat/registry/registrybase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <optional>
#include <random>

namespace crux::test {
namespace {

// The single quotes and the missing XML declaration differ from what a save writes, so a needless
// rewrite shows in a comparison of bytes even if the values stay the same.
const QByteArray kOneValue = "<registry _a='1'/>\n";

TEST(SettingsRegistry, TheXmlFileHasOneElementForEachKey)
{
    // The padding makes the old content longer than the new, so the exact comparison fails if the
    // stream is not shortened after writing. No Save is called here: the tree has to be in the
    // stream once the temporary registry is gone. Keys come out in the order of their whole paths,
    // which puts a-b before a, because '-' sorts before '/'.
    const ComPtr<IStream> stream = streamOf("<registry/>" + QByteArray(1000, ' '));
    setAll(openStream(stream.get()),
           {"Top=1", "a:=2", "a\\b:x_y=3", "a-b:z=4", "a-b:y=6", "a-b:Z=7", "b\\c:z=5"});
    // The same tree gives the same bytes in every process: the id first, then the values by name.
    EXPECT_EQ(QString(contentOf(*stream)), R"(<?xml version="1.0" encoding="UTF-8"?>
<registry _Top="1">
    <key id="a-b" _Z="7" _y="6" _z="4"/>
    <key id="a" _="2">
        <key id="b" x_y="3"/>
    </key>
    <key id="b">
        <key id="c" _z="5"/>
    </key>
</registry>
)");
    // The temporary file used for a stream must not outlive its registry.
    EXPECT_TRUE(QDir(scratchPath("tmp")).isEmpty());
}

TEST(SettingsRegistry, TheXmlReaderMergesKeysAndIgnoresWhatItDoesNotKnow)
{
    // Element names are case-sensitive, so Key and all below it is skipped, and the id of the root
    // means nothing. The two K elements become one key, in which the later _e="6" replaces the 5.
    FaultyStream stream(R"(<registry id="no" _a="1"><!-- c -->text<key _b="2"/>
        <Key id="No" _c="3"><key id="No" _c="3"/></Key>
        <key id="K" _d="4" _e="5"/><key id="K" _e="6" e="7" f="8"/></registry>)");
    const Registry registry = openStream(&stream);
    EXPECT_EQ(dump(registry), QStringList({"a=1", "b=2", "K:d=4", "K:e=6", "K:e=7", "K:f=8"}));
    // The attribute f has no leading underscore: a listing shows it, but a lookup by name wants _f
    // and finds nothing.
    EXPECT_EQ(registry->GetInt(Key(registry, "K"), u"f", nullptr), 0);

    // Renaming writes the values again with the underscore where that name is free. So f becomes
    // _f and can be looked up, while e="7" keeps its spelling because _e already holds 6. It now
    // comes last, as '_' sorts before the small letters.
    EXPECT_EQ(registry->RenameKey(Key(registry, "K"), u"L"), S_OK);
    EXPECT_EQ(dump(registry).mid(2), QStringList({"L:d=4", "L:e=6", "L:f=8", "L:e=7"}));
    EXPECT_EQ(registry->GetInt(Key(registry, "L"), u"f", nullptr), 8);

    // The '_' of a name with a slash goes to its first part, and enumeration still finds the text.
    setAll(registry, {"M:s/v=9"});
    EXPECT_EQ(dump(registry).mid(6), QStringList("M\\_s:v=9"));
    registry->Save();
    EXPECT_TRUE(stream.content.contains(" e=\"7\""));
}

// A value is an attribute written in the file, never a default that its document type declares.
TEST(SettingsRegistry, DefaultsOfTheDocumentTypeAreNotValues)
{
    // An XML parser that reads this internal subset reports _def, _fixed and _top as attributes
    // although no element has them, so the reader must tell declared attributes from written ones.
    FaultyStream stream(R"(<!DOCTYPE registry [
        <!ATTLIST key _def CDATA "dflt" _fixed CDATA #FIXED "fixed">
        <!ATTLIST registry _top CDATA "top">]>
        <registry><key id="k" _v="1"/></registry>)");
    const Registry registry = openStream(&stream);
    EXPECT_EQ(dump(registry), QStringList("k:v=1"));
    setAll(registry, {"k:w=2"});
    EXPECT_EQ(registry->Save(), S_OK);
    EXPECT_EQ(dump(openStream(&stream)), QStringList({"k:v=1", "k:w=2"}));
}

// The text that is checked is the text that is read: hidden nesting stays text, and a file in
// UTF-16 reads as it says.
TEST(SettingsRegistry, EachEncodingIsReadOnceAndAlike)
{
    const QCoreApplication application(argc, argv);
    // FF FE is the byte order mark of little-endian UTF-16. Each Latin-1 byte followed by a zero
    // byte is then one character, so '<' becomes 3C 00 and E4 becomes the ä expected below.
    QByteArray wide = "\xFF\xFE";
    for (const char byte : QByteArray("<registry _b='\xE4'/>"))
        wide += QByteArray(1, byte) + '\0';
    // Taken as UTF-7, +ADw- and +AD4- would be angle brackets and open 200,000 nested keys. The
    // encoding named in a stylesheet instruction is not that of the document, so they must stay
    // plain text and leave only a=1.
    const struct {
        QByteArray content;
        QStringList values;
    } files[] = {
        {"<?xml-stylesheet encoding=\"UTF-7\"?><registry _a='1'>"
             + QByteArray("+ADw-key id='k'+AD4-").repeated(200'000) + "</registry>",
         {"a=1"}},
        {wide, {"b=ä"}},
    };
    int number = 0;
    for (const auto& file : files) {
        FaultyStream stream(file.content);
        EXPECT_EQ(dump(openStream(&stream)), file.values);
        // A file's registry is opened once in a process.
        const QString path = homePath(QString::number(++number));
        EXPECT_EQ(dump(openCached(writeFile(path, file.content))), file.values);
    }
}

// The text of value `value` of key `key`, about twenty characters.
QString textOf(int key, int value)
{
    return QString("text %1.%2").arg(key).arg(value);
}

QString keyName(int key)
{
    return QString("k%1").arg(key);
}

QString valueName(int value)
{
    return QString("v%1").arg(value);
}

// However large the file that a process saves, the next one reads it back whole.
TEST(SettingsRegistry, TheNextProcessReadsBackEveryFileOfAnySize)
{
    // The byte counts are lower bounds that show the file really grew: 100,000 values in 2,000,000
    // bytes are 20 bytes for each.
    const struct {
        const char* name;
        int keys, values;
        qint64 bytes;
    } files[] = {
        {"4,200 values in one key", 1, 4200, 80'000},
        {"100,000 values in one key", 1, 100'000, 2'000'000},
        {"10 keys of 10,000 values", 10, 10'000, 2'000'000},
        {"100 keys of 3,000 values", 100, 3000, 6'000'000},
        {"300,000 keys", 300'000, 1, 12'000'000},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = writeFile(homePath(file.name), "<registry/>");
        // The registry that writes lives and dies in the child. The parent has not opened this
        // path before, so its own cached registry has to take every value from the file.
        ASSERT_TRUE(runForked([&] {
            const Registry registry = openCached(path);
            for (int key = 0; key < file.keys; ++key) {
                const Key handle(registry, keyName(key));
                for (int value = 0; value < file.values; ++value) {
                    ASSERT_EQ(registry->SetString(handle, units(valueName(value)),
                                                  units(textOf(key, value))),
                              S_OK);
                }
            }
            EXPECT_EQ(registry->Save(), S_OK);
        }));
        EXPECT_GT(QFileInfo(path).size(), file.bytes);

        const Registry registry = openCached(path);
        int wrong = 0;
        for (int key = 0; key < file.keys; ++key) {
            const Key handle(registry, keyName(key));
            for (int value = 0; value < file.values; ++value) {
                // Starting from a failure makes a call that leaves the status untouched count as
                // wrong. Mismatches are added up, so a broken file gives one failed check instead
                // of as many as 300,000.
                HRESULT status = E_FAIL;
                const WCHAR* const text =
                    registry->GetString(handle, units(valueName(value)), &status);
                wrong += status != S_OK || QString::fromUtf16(text) != textOf(key, value);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SettingsRegistry, TextsAreCutToTheOneBufferThatTheyShare)
{
    const Registry registry = openStream(nullptr);
    const QString longText(2000, 'x');
    setAll(registry, {"a=" + longText, "b=short", longText + ":v=1"});
    const HKEY root = registry->GetRootKey();
    // The pointer is kept on purpose. The next GetString writes to the same buffer, so `text` then
    // reads "short" without being assigned again; a caller must copy a text before asking for
    // another. The limit is 1023 characters besides the terminating null, for key names too.
    const WCHAR* const text = registry->GetString(root, u"a", nullptr);
    EXPECT_EQ(QStringView(text).toString(), longText.left(1023));
    registry->GetString(root, u"b", nullptr);
    EXPECT_EQ(QStringView(text).toString(), "short");
    EXPECT_EQ(QStringView(registry->EnumKey(root, 0, nullptr)).size(), 1023);
    EXPECT_EQ(registry->Save(), S_OK);
}

TEST(SettingsRegistry, RenamingCarriesListsAndMakesAnEmptyKeyExist)
{
    // An unquoted comma makes Qt read a list. A rename that went through plain text would lose the
    // items or write them back quoted, so the value has to be carried as it was read.
    const QString path = writeFile(homePath("r.ini"), "[A]\nlist=a, b\nold=c, d\n");
    const Registry registry = openIni(path);
    EXPECT_EQ(registry->RenameValue(Key(registry, "A"), u"old", u"new"), S_OK);
    // A leading backslash names the same key as the bare name does.
    EXPECT_EQ(registry->RenameKey(Key(registry, "\\A"), u"B"), S_OK);
    // An INI file holds only settings, so a key without values has no place in it. The renamed key
    // gets an empty default value, which becomes the [C] section below.
    EXPECT_EQ(registry->RenameKey(Key(registry, "Empty"), u"C"), S_OK);
    EXPECT_EQ(registry->Save(), S_OK);
    EXPECT_EQ(readFile(path), "[B]\nlist=a, b\nnew=c, d\n\n[C]\ndefault=\n");

    // DeleteKey takes a value's name as well as a subkey's, and an empty name deletes the key
    // itself together with its default value. The remaining list dumps as empty text, since a list
    // of two items has no single string form.
    EXPECT_EQ(registry->DeleteKey(Key(registry, "B"), u"list"), S_OK);
    EXPECT_EQ(registry->DeleteKey(Key(registry, "C"), u""), S_OK);
    EXPECT_EQ(dump(registry), QStringList("B:new="));
}

// A walk by index lists once, yet sees every change made on the way, by this registry or, from
// its start, by another on the same file.
TEST(SettingsRegistry, AWalkByIndexSeesTheChangesMadeOnTheWay)
{
    const QString path = writeFile(homePath("r.ini"), "[a]\nx=1\n\n[c]\nx=1\n");
    const Registry registry = openIni(path);
    const Registry other = openIni(path);
    const HKEY root = registry->GetRootKey();
    EXPECT_EQ(QStringView(registry->EnumKey(root, 0, nullptr)), u"a");
    // The new key sorts between a and c, so the walk must notice it in the middle: index 1 is now
    // b, and c has moved on to 2.
    setAll(registry, {"b:x=1"});
    EXPECT_EQ(QStringView(registry->EnumKey(root, 1, nullptr)), u"b");
    EXPECT_EQ(QStringView(registry->EnumKey(root, 2, nullptr)), u"c");
    HRESULT status = S_OK;
    registry->EnumKey(root, 3, &status);
    EXPECT_EQ(status, E_INVALIDARG);

    // The other registry has not saved. Its change is visible because Qt lets settings objects on
    // one file share their data within a process. Asking for index 0 starts a new walk, which
    // picks it up.
    setAll(other, {"0:x=1", "v=1"});
    EXPECT_EQ(QStringView(registry->EnumKey(root, 0, nullptr)), u"0");
    const Key a(registry, "a");
    const WCHAR* name = nullptr;
    registry->EnumValue(a, 0, &name, nullptr);
    EXPECT_EQ(QStringView(name), u"x");
    // Index 0 gave x before this line and gives w after it, as the new value sorts first.
    // EnumValue returns the text and hands the name back through the pointer.
    EXPECT_EQ(registry->SetString(a, u"w", u"2"), S_OK);
    EXPECT_EQ(QStringView(registry->EnumValue(a, 0, &name, nullptr)), u"2");
    EXPECT_EQ(QStringView(name), u"w");
}

TEST(SettingsRegistry, AKeyThatAnIniFileWouldRespellIsRefused)
{
    const Registry registry = openIni(homePath("r.ini"));
    // Qt keeps the [General] section for settings without a group and writes a top-level group of
    // that name, in any case, as [%General]. A key "general" would therefore come back as
    // "General". A value at the root or a deeper key has no such clash, because only the first
    // component becomes a section.
    setAll(registry, {"general=1", "General:v=2", "A\\general:v=3"});
    HKEY key = nullptr;
    EXPECT_EQ(registry->CreateKey(registry->GetRootKey(), u"general", &key), E_INVALIDARG);
    EXPECT_EQ(registry->RenameKey(Key(registry, "A"), u"GENERAL"), E_INVALIDARG);
    registry->Save();
    // The copy has a path that no settings object knows, so its values come from parsing the bytes
    // and not from data still shared in memory.
    EXPECT_EQ(dump(openIni(writeFile(homePath("copy"), readFile(homePath("r.ini"))))),
              QStringList({"general=1", "A\\general:v=3", "General:v=2"}));
}

TEST(SettingsRegistry, TheMachinesValuesShowThroughButAreNeverCopiedToTheUser)
{
    // Qt falls back to this system-wide file for what the user's file lacks. The value lies below
    // K\a, so deleting the user's value a of K must leave the key a in place.
    writeFile(scratchPath("xdg/Maker/App.conf"), "[G]\nK\\a\\v=machine\n");
    const Registry registry = openSystem(HKEY_CURRENT_USER, u"Maker/App/G");
    setAll(registry, {"K:a=1", "K:b=2"});
    registry->DeleteValue(Key(registry, "K"), u"a");
    EXPECT_EQ(registry->RenameKey(Key(registry, "/"), u"Other"), E_INVALIDARG);
    // What lives on in the machine's file was not deleted.
    EXPECT_EQ(registry->DeleteKey(Key(registry, "K"), u"a"), E_FAIL);
    EXPECT_EQ(registry->DeleteValue(Key(registry, "K\\a"), u"v"), E_FAIL);
    registry->Save();
    EXPECT_EQ(dump(registry), QStringList({"K:b=2", "K\\a:v=machine"}));
    // The dump shows both files merged; the user's own file must hold nothing but the value set
    // and kept here.
    EXPECT_EQ(readFile(homePath(".config/Maker/App.conf")), "[G]\nK\\b=2\n");
}

TEST(SettingsRegistry, ADamagedFileOrStreamOpensEmptyButIsNeverOverwritten)
{
    const QCoreApplication application(argc, argv);
    // In order: a root that is never closed, a root in the wrong case, one id of 100,000
    // components, nesting one level past the limit, and nesting deep enough to exhaust the stack
    // of a reader that recurses without a bound.
    const QByteArray cases[] = {
        "<registry _a='1'>",
        "<Registry _a='1'/>",
        "<registry><key id='" + QByteArray("k/").repeated(100'000) + "' _a='1'/></registry>",
        nestedKeys(kMaxKeyDepth + 1),
        nestedKeys(100'000),
    };
    int number = 0;
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(++number);
        const QString path = writeFile(homePath(QString::number(number)), content);
        FaultyStream stream(content);
        // Qt tells only the first settings object on a file that it could not be read.
        for (const Registry& registry :
             {openStream(&stream), openCached(path), openCached(path, 1)}) {
            setAll(registry, {"new=1"});
            EXPECT_EQ(dump(registry), QStringList("new=1"));
            // Qt posts an event after a change that makes the settings sync by themselves. It runs
            // here so that this path, too, is held back from overwriting the damaged content.
            QCoreApplication::processEvents();
            EXPECT_EQ(registry->Save(), E_ACCESSDENIED);
        }
        // With nothing changed there is nothing to write, so saving succeeds even on damaged
        // content.
        EXPECT_EQ(openStream(&stream)->Save(), S_OK);
        EXPECT_TRUE(readFile(path) == content);
        EXPECT_TRUE(stream.content == content);
    }
}

// A registry replaces only the bytes that it read or wrote itself: another program's file is read
// again and kept, and a damaged one is left as it is.
TEST(SettingsRegistry, AFileChangedByAnotherProgramIsReadAgainBeforeItIsReplaced)
{
    const QString path = writeFile(homePath("r.cfg"), kOneValue);
    const Registry registry = openCached(path);
    setAll(registry, {"b=2"});
    EXPECT_EQ(registry->Save(), S_OK);

    // This stands for another program. It drops b, which the registry has already saved and so no
    // longer holds as a change of its own; b therefore stays away, while c is taken over and the
    // new d is added.
    writeFile(path, "<registry _a='1' _c='3'/>");
    setAll(registry, {"d=4"});
    EXPECT_EQ(registry->Save(), S_OK);
    // openCached would return the registry that is already open, so the bytes are read through a
    // stream instead.
    EXPECT_EQ(dump(openStream(streamOf(readFile(path)).get())), QStringList({"a=1", "c=3", "d=4"}));

    // The root element is not closed, so the content cannot be merged with, and saving f would
    // destroy it.
    const QByteArray damaged = "<registry _a='1' _c='3' _e='5'>";
    writeFile(path, damaged);
    setAll(registry, {"f=6"});
    EXPECT_EQ(registry->Save(), E_ACCESSDENIED);
    EXPECT_EQ(readFile(path), damaged);
}

TEST(SettingsRegistry, AReadOnlyRegistryKeepsItsChangesToItself)
{
    const QCoreApplication application(argc, argv);
    const QString path = writeFile(homePath("r.cfg"), kOneValue);
    FaultyStream stream(kOneValue);
    // The last argument makes each of them read-only. Save then reports success without writing,
    // and the changes can still be read from the same registry.
    for (const Registry& registry : {openStream(&stream, 1), openCached(path, 0, 1)}) {
        setAll(registry, {"b=2", "c=3"});
        QCoreApplication::processEvents();
        EXPECT_EQ(registry->Save(), S_OK);
        EXPECT_EQ(dump(registry), QStringList({"a=1", "b=2", "c=3"}));
    }
    // The writable registry of the same file is a separate one and must not see b or c.
    EXPECT_EQ(dump(openCached(path)), QStringList("a=1"));
    EXPECT_EQ(readFile(path), kOneValue);
    EXPECT_EQ(stream.content, kOneValue);
}

// Read once without waiting into a private copy: a FIFO put at the file after a look holds no
// reader up.
TEST(SettingsRegistry, AFifoSwappedInAtAReadOnlyFileKeepsNoReaderWaiting)
{
    const QString path = homePath("swapped.cfg");
    // Creating the object directly goes round the cache, so each call opens the file anew. The
    // GetString covers a read that happens only after the opening.
    const auto read = [&] {
        const ComPtr<KQtRegistry> registry(new mbx::KCountObject<KQtRegistry>);
        if (registry->OpenFile(units(path), true) == S_OK)
            registry->GetString(registry->GetRootKey(), u"a", nullptr);
    };
    EXPECT_EQ(readersKeptWaitingBySwappedFifo(path, kOneValue, read), 0);
    const Registry registry = openCached(path, 0, 1);
    EXPECT_EQ(QString::fromUtf16(registry->GetString(registry->GetRootKey(), u"a", nullptr)), "1");
}

TEST(SettingsRegistry, AStreamThatCannotBeReadIsNotTakenForAnEmptyOne)
{
    for (const auto fault :
         {FaultyStream::Seeking, FaultyStream::Statting, FaultyStream::Reading}) {
        FaultyStream stream(kOneValue, fault);
        EXPECT_FALSE(openStream(&stream)) << fault;
    }
    // What a short read delivers is still a whole element here, as a=1 shows, so the registry
    // opens and can be used. Saving is refused because it would replace content that did not
    // arrive in full.
    FaultyStream stream(kOneValue, FaultyStream::ShortRead);
    const Registry registry = openStream(&stream);
    setAll(registry, {"b=2"});
    EXPECT_EQ(dump(registry), QStringList({"a=1", "b=2"}));
    EXPECT_EQ(registry->Save(), E_ACCESSDENIED);
    EXPECT_EQ(stream.content, kOneValue);
}

TEST(SettingsRegistry, AFailingStreamFailsTheSaveAndIsNotEmptiedFirst)
{
    FaultyStream stream(kOneValue);
    const Registry registry = openStream(&stream);
    setAll(registry, {"b=2"});
    // These two faults strike before anything is changed, so the stream's own error comes back and
    // the old content is intact. With the two faults of the next loop the content may already be
    // touched, so only the failure is checked.
    for (const auto fault : {FaultyStream::Seeking, FaultyStream::Writing}) {
        stream.fault = fault;
        EXPECT_EQ(registry->Save(), FaultyStream::kFailure);
        EXPECT_EQ(stream.content, kOneValue);
    }
    for (const auto fault : {FaultyStream::ShortWrite, FaultyStream::Resizing}) {
        stream.fault = fault;
        EXPECT_TRUE(FAILED(registry->Save())) << fault;
    }
    stream.fault = FaultyStream::None;
    // The failed attempts must not count b as saved, or this call would have nothing to write.
    EXPECT_EQ(registry->Save(), S_OK);
    EXPECT_EQ(dump(openStream(&stream)), QStringList({"a=1", "b=2"}));
}

TEST(SettingsRegistry, AFailedSyncLeavesTheFileWholeAndCanBeRepeated)
{
    const QString path = writeFile(homePath("r.cfg"), kOneValue);
    FaultyStream stream(kOneValue);
    for (const Registry& registry : {openStream(&stream), openCached(path)}) {
        // Each pass changes only one of the two stores, so joining them lets the same checks serve
        // both.
        const auto saved = [&] { return stream.content + readFile(path); };
        const QByteArray before = saved();
        setAll(registry, {"b=" + QString(1000, 'x')});
        // The value alone is 1000 characters, so 500 bytes cannot hold the result. This reaches
        // the stream as well, since its registry works through a temporary file. The limit is
        // raised again before the checks, and the second Save shows that the change was kept.
        limitFileSize(500);
        const HRESULT status = registry->Save();
        limitFileSize(1 << 30);
        EXPECT_EQ(status, E_ACCESSDENIED);
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(registry->Save(), S_OK);
        EXPECT_GT(saved().size(), before.size() + 1000);
    }

    // The parent of this path is a regular file, so the INI file cannot be created.
    const Registry belowAFile = openIni(path + "/r.ini");
    setAll(belowAFile, {"a=1"});
    EXPECT_EQ(belowAFile->Save(), E_ACCESSDENIED);

    // Qt would put a file in the place of whatever is there.
    QDir().mkpath(homePath("folder.ini"));
    const Registry onAFolder = openIni(homePath("folder.ini"));
    EXPECT_EQ(onAFolder->SetString(onAFolder->GetRootKey(), u"a", u"1"), E_FAIL);
    EXPECT_EQ(onAFolder->Save(), E_ACCESSDENIED);
    EXPECT_TRUE(QFileInfo(homePath("folder.ini")).isDir());
}

TEST(SettingsRegistry, AnIniFileThatCouldNotBeSavedWholeIsNotChanged)
{
    const QByteArray before = "[General]\nold=" + QByteArray(2000, 'x') + '\n';
    const QString path = writeFile(homePath("r.ini"), before);
    EXPECT_TRUE(runForked([&] {
        const Registry registry = openIni(path);
        // The file already has more than 2000 bytes, so no rewrite fits into 1000. The change is
        // refused when it is set, before a save could cut the file short, and the limit ends with
        // the child.
        limitFileSize(1000);
        EXPECT_EQ(registry->SetString(registry->GetRootKey(), u"new", u"1"), E_FAIL);
    }));
    EXPECT_EQ(readFile(path), before);
}

// Qt reads nothing of a missing file: every value set since it went is saved, the same as before
// among them.
TEST(SettingsRegistry, AnIniFileDeletedUnderTheRegistryGetsEveryValueSetSince)
{
    const QString path = homePath("deleted.ini");
    const Registry registry = openIni(path);
    setAll(registry, {"a=1", "b=2"});
    ASSERT_EQ(registry->Save(), S_OK);
    ASSERT_TRUE(QFile::remove(path));
    // b was saved before the file went and is not set again, so it is gone with the file. a gets
    // the value it already had, and skipping it as unchanged would lose it.
    setAll(registry, {"a=1", "c=3"});
    ASSERT_EQ(registry->Save(), S_OK);
    EXPECT_EQ(readFile(path), "[General]\na=1\nc=3\n");
}

// Any sequence of changes and saves, through an INI registry and a host's plain settings on the
// same file, gives the file that two plain settings give for the same sequence, whether the file
// is there at first or not, and whichever opened it first.
TEST(SettingsRegistry, AnIniRegistryAndAHostsSettingsWriteWhatTwoPlainSettingsWrite)
{
    const QByteArray start = "[S]\na=1\n\n[T]\na=2\n";
    const char* const keys[] = {"a", "S/a", "S/b", "T/a"};
    for (unsigned seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const QString ours = homePath(QString("ours%1.ini").arg(seed));
        const QString peer = homePath(QString("peer%1.ini").arg(seed));
        // Four seeds in a row cover every start: 0 has a file and the registry first, 1 a file and
        // the host first, 2 and 3 the same two orders without a file.
        if (seed % 4 < 2) {
            writeFile(ours, start);
            writeFile(peer, start);
        }
        std::optional<QSettings> host;
        if (seed % 2)
            host.emplace(ours, QSettings::IniFormat);
        const Registry registry = openIni(ours);
        if (!host)
            host.emplace(ours, QSettings::IniFormat);
        // `first` mirrors the registry and `second` the host, so each step is made once on either
        // file by the matching partner.
        QSettings first(peer, QSettings::IniFormat);
        QSettings second(peer, QSettings::IniFormat);
        std::mt19937 random(seed);
        for (int step = 0; step < 30; ++step) {
            const bool isHosts = random() % 2;
            const int kind = random() % 3; // set, remove, save
            const QString key = keys[random() % std::size(keys)];
            const QString value = QString::number(random() % 5);
            // "S/a" splits into group S and name a; a plain "a" leaves the group empty and belongs
            // to the root.
            const QString group = key.section('/', 0, -2);
            const QString name = key.section('/', -1);
            // The step is dropped before either side applies it, and after all its random numbers
            // are drawn, so both files still see the same sequence.
            if (!isHosts && kind == 1 && group.isEmpty())
                continue; // the registry deletes no value at its root
            const auto apply = [&](QSettings& settings) {
                if (kind == 0)
                    settings.setValue(key, value);
                else if (kind == 1)
                    settings.remove(key);
                else
                    settings.sync();
            };
            apply(isHosts ? second : first);
            if (isHosts) {
                apply(*host);
            } else if (kind == 2) {
                ASSERT_EQ(registry->Save(), S_OK);
            } else if (kind == 1) {
                registry->DeleteValue(Key(registry, group), units(name));
            } else {
                const HRESULT set =
                    group.isEmpty()
                        ? registry->SetString(registry->GetRootKey(), units(name), units(value))
                        : registry->SetString(Key(registry, group), units(name), units(value));
                ASSERT_EQ(set, S_OK);
            }
        }
        // The last saves run in the same order on both files, the registry with `first` before the
        // host with `second`, because the order of writing can affect the result.
        ASSERT_EQ(registry->Save(), S_OK);
        host->sync();
        first.sync();
        second.sync();
        EXPECT_EQ(readFile(ours), readFile(peer));
    }
}

// A renamed key or value is in the file once, so the file is measured without the old one.
TEST(SettingsRegistry, ARenameThatFitsIsMade)
{
    QByteArray file = "[A]\n";
    for (int value = 0; value < 20; ++value)
        file += "v" + QByteArray::number(value) + "=" + QByteArray(1000, 'a') + "\n";
    file += "w=" + QByteArray(20'000, 'w') + "\n";
    const QString path = writeFile(homePath("renamed.ini"), file);
    EXPECT_TRUE(runForked([&] {
        // The file has about 40,100 bytes. Counting old and new together would give about 80,000
        // for the key and 60,000 for w, so both renames fit under the limit only if the old one is
        // left out. The new names are as long as the old, hence the equal size at the end.
        limitFileSize(45'000);
        const Registry registry = openIni(path);
        EXPECT_EQ(registry->RenameKey(Key(registry, "A"), u"B"), S_OK);
        EXPECT_EQ(registry->RenameValue(Key(registry, "B"), u"w", u"x"), S_OK);
        EXPECT_EQ(registry->Save(), S_OK);
    }));
    const QByteArray renamed = readFile(path);
    EXPECT_TRUE(renamed.startsWith("[B]\nv0=" + QByteArray(1000, 'a')));
    EXPECT_TRUE(renamed.endsWith("\nx=" + QByteArray(20'000, 'w') + "\n"));
    EXPECT_EQ(renamed.size(), file.size());
}

TEST(SettingsRegistry, AnythingButARegularFileOpensAsMissingAndIsLeftAlone)
{
    for (const QString& kind : kNonRegularFiles) {
        const QString path = putNonRegularFile(homePath("r"), kind);
        // Opening a FIFO can block for good, so this runs in a child that can be given up on.
        EXPECT_TRUE(runForkedUnlessItHangs([&] {
            EXPECT_FALSE(openCached(path, 1));
            EXPECT_FALSE(openTree(path));
            // Unlike the other two ways of opening, an INI registry does open here, but empty, and
            // it refuses the first change instead of waiting for the save.
            const Registry ini = openIni(path);
            EXPECT_EQ(dump(ini), QStringList());
            EXPECT_EQ(ini->SetString(ini->GetRootKey(), u"a", u"1"), E_FAIL);
            EXPECT_EQ(ini->Save(), E_ACCESSDENIED);
        })) << kind;
        EXPECT_FALSE(QFileInfo(path).isFile()) << kind;
    }
}

// At the root a name is the whole setting: one with an empty component, or none, names no setting
// that Qt would keep, and is refused; the others are saved under the name as given.
TEST(SettingsRegistry, AtTheRootOfAnIniFileANameWithAnEmptyComponentIsRefused)
{
    const QString path = homePath("root.ini");
    {
        const Registry ini = openIni(path);
        const HKEY root = ini->GetRootKey();
        // Qt drops surplus slashes from a key, so "a//b" would be stored as a/b, a different name
        // from the one the caller gave.
        for (const WCHAR* name :
             {u"", u"/", u"/a", u"a/", u"a//b", u"a/b/", u"abcdefgh/", u"abcdefghij//k"})
            EXPECT_EQ(ini->SetString(root, name, u"x"), E_INVALIDARG)
                << QStringView(name).toString();
        for (const WCHAR* name : {u"a", u"s/b", u"abcdefghij/klmnopqrs/t"})
            EXPECT_EQ(ini->SetString(root, name, u"1"), S_OK) << QStringView(name).toString();
        EXPECT_EQ(ini->Save(), S_OK);
    }
    // Plain settings read the file as another Qt program would: s/b comes from key b in section s.
    QSettings peer(path, QSettings::IniFormat);
    EXPECT_EQ(peer.allKeys(), QStringList({"a", "abcdefghij/klmnopqrs/t", "s/b"}));
}

// Such a value reads as absent, and goes back to the file as it was; the rest reads and changes.
TEST(SettingsRegistry, AValueThatCannotBeVouchedForCostsThatValueAlone)
{
    const QByteArray deep = "b=" + nestedIniValue(100'000) + "\n";
    const QString ini = writeFile(homePath("r.ini"), "[G]\na=1\n" + deep);
    const QString user = writeFile(homePath(".config/Maker/App.conf"), "[G]\na=1\n" + deep);
    // A recursive parser could run out of stack on 100,000 levels, and in a child that would fail
    // this check without ending the test run.
    EXPECT_TRUE(runForked([&] {
        for (const Registry& registry :
             {openIni(ini), openSystem(HKEY_CURRENT_USER, u"Maker/App")}) {
            const Key group(registry, "G");
            EXPECT_EQ(registry->GetInt(group, u"a", nullptr), 1);
            HRESULT status = S_OK;
            registry->GetString(group, u"b", &status);
            EXPECT_EQ(status, E_INVALIDARG);
            EXPECT_EQ(registry->SetString(group, u"a", u"2"), S_OK);
            EXPECT_EQ(registry->Save(), S_OK);
        }
    }));
    EXPECT_EQ(readFile(ini), "[G]\na=2\n" + deep);
    EXPECT_EQ(readFile(user), "[G]\na=2\n" + deep);
}

// Another program may give a subkey a section of its own, before or after its parent's.
TEST(SettingsRegistry, EveryValueOfAForeignFileIsFoundWhateverTheOrderOfItsSections)
{
    // All three spell the same tree. A section [K\sub] with x and a section [K] with sub\x both
    // mean the setting K/sub/x.
    const QByteArray layouts[] = {
        "[K]\na=1\n[K\\sub]\nx=3\n[K\\sub\\deep]\ny=4\n",
        "[K\\sub\\deep]\ny=4\n[K\\sub]\nx=3\n[K]\na=1\n",
        "[K\\sub]\nx=3\n[K]\na=1\n[K\\sub\\deep]\ny=4\n",
    };
    for (const QByteArray& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        const QString path = writeFile(homePath("foreign.ini"), layout);
        const Registry registry = openIni(path);
        HRESULT status = E_FAIL;
        EXPECT_EQ(QString::fromUtf16(registry->GetString(Key(registry, "K\\sub"), u"x", &status)),
                  "3");
        EXPECT_EQ(status, S_OK);
        EXPECT_EQ(registry->RenameValue(Key(registry, "K\\sub"), u"x", u"z"), S_OK);
        EXPECT_EQ(registry->DeleteValue(Key(registry, "K\\sub\\deep"), u"y"), S_OK);
        EXPECT_EQ(registry->Save(), S_OK);
        // Once saved, the sections are joined into one under the first component, so each layout
        // ends in the same bytes. The key deep disappears with its only value.
        EXPECT_EQ(readFile(path), "[K]\na=1\nsub\\z=3\n");
    }
}

// Renaming a key copies all its values or none: here the longer name takes the file past its limit.
TEST(SettingsRegistry, ARenameThatDoesNotFitChangesNothing)
{
    const QByteArray before =
        "[A]\nfirst=" + QByteArray(5000, 'f') + "\nsecond=" + QByteArray(5000, 's') + "\n";
    const QString path = writeFile(homePath("r.ini"), before);
    EXPECT_TRUE(runForked([&] {
        // "Longer" has five characters more than "A" and the limit leaves room for three, so the
        // renamed file would be two bytes too long.
        limitFileSize(before.size() + 3);
        const Registry registry = openIni(path);
        EXPECT_EQ(registry->RenameKey(Key(registry, "A"), u"Longer"), E_FAIL);
        HKEY key = nullptr;
        // No part of the new key may remain, not even the first value, which was copied or
        // measured before the second.
        EXPECT_EQ(registry->OpenKey(registry->GetRootKey(), u"Longer", &key), E_FAIL);
        EXPECT_EQ(registry->Save(), S_OK);
    }));
    EXPECT_EQ(readFile(path), before);
}

} // namespace
} // namespace crux::test
