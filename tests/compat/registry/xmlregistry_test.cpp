/*
 * Pins down the XML registry format through real files: the exact bytes a save writes, what the
 * reader accepts, and when saving is refused, fails or happens unasked. Tests open registry.xml
 * through openTree, change it with setAll, then compare the result codes of Save(), the bytes on
 * disk, or the dump of a second registry opened on the same file. Releasing the last reference
 * also saves, so several tests drop the registry before they look at the file. The automatic save
 * counts changes across the whole process, so extra changes in that test shift the point at which
 * it happens.
 */
#include "compat/compatfixtures.h"

#include <QDir>

namespace crux::test {
namespace {

QString file()
{
    return homePath("registry.xml");
}

QByteArray utf16(const QString& text)
{
    // size() counts UTF-16 units, so each takes two bytes: "中😀" has three units and gives six
    // bytes after the byte order mark.
    return "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size());
}

QByteArray fileWith(const QString& elements)
{
    return utf16("<?xml version=\"1.0\" encoding=\"unicode\" standalone=\"no\" ?>\n" + elements);
}

TEST(XmlRegistry, TheFileIsWrittenByteForByte)
{
    const Registry registry = openTree(file());
    EXPECT_EQ(registry->Save(), S_FALSE);
    EXPECT_EQ(readFile(file()), "");

    // The second entry has an empty value name, written as the bare attribute "_". The underscore
    // also keeps the value "id" of B apart from the key's own id attribute. Text that already
    // looks like an entity is escaped again, so "&lt;" becomes "&amp;lt;".
    setAll(registry, {"Top=1", "A&:=<&lt;>\"'", "A&\\B:id=2"});
    // The trailing separator opens a child of C whose name is empty, and opening it is enough to
    // have it written.
    const Key trailing(registry, "C\\");
    EXPECT_EQ(registry->Save(), S_OK);
    EXPECT_EQ(readFile(file()),
              fileWith("<registry _Top=\"1\">\n"
                       "\t<key id=\"A&amp;\" _=\"&lt;&amp;lt;&gt;&quot;&apos;\">\n"
                       "\t\t<key id=\"B\" _id=\"2\" />\n"
                       "\t</key>\n"
                       "\t<key id=\"C\">\n"
                       "\t\t<key id=\"\" />\n"
                       "\t</key>\n"
                       "</registry>\n"));
    EXPECT_EQ(registry->Save(), S_FALSE);

    registry->DeleteKey(registry->GetRootKey(), u"A&");
    registry->DeleteKey(registry->GetRootKey(), u"C");
    registry->DeleteValue(registry->GetRootKey(), u"Top");
    registry->Save();
    EXPECT_EQ(readFile(file()), fileWith("<registry />\n"));
}

TEST(XmlRegistry, TheReaderTakesMoreThanTheWriterMakes)
{
    // An element that is neither registry nor key becomes a key named by its tag without the first
    // character, and attributes lose theirs too: "top" gives "op", "xa" gives "a". Duplicate
    // values both stay.
    const std::pair<QByteArray, QStringList> cases[] = {
        {"\xEF\xBB\xBF<REGISTRY _a='é'>text<key _b='&#xa;' ID='K'/></REGISTRY>", {"a=é", "K:b=\n"}},
        {"<top xa='1' _a='2'><_Sub _b='3'/></top>", {"op:a=1", "op:a=2", "op\\Sub:b=3"}},
        {utf16("<registry _a='1'/>") + QByteArray(5, 0), {"a=1"}},
        {utf16("<registry _a='1'/>") + '<', {"a=1"}},
        {"<registry _a='1'/>\ntrailing text &amp; more", {"a=1"}},
        {"<_x _a='1'/> text between <_y _b='2'/> and after", {"x:a=1", "y:b=2"}},
    };
    for (const auto& [content, values] : cases) {
        SCOPED_TRACE(content.toStdString());
        const Registry registry = openTree(writeFile(file(), content));
        EXPECT_EQ(dump(registry), values);
        // A change that saves with S_OK shows that the file was not taken for damaged.
        setAll(registry, {"new=1"});
        EXPECT_EQ(registry->Save(), S_OK);
    }
}

TEST(XmlRegistry, ADamagedFileOpensButIsNeverOverwritten)
{
    const QByteArray start = "<registry _a='1'>";
    const QByteArray cases[] = {
        start,
        start + "<key id='cut",
        start + "<!-- comment --><key id='K' _b='2'/></registry>",
        start + "</registry><key id='K' _b='2'/>",
        start + "</registry></key>",
        start + "</registry>" + '\0' + "<key/>",
        start + "<key id='\xE9'/></registry>",
        start + nestedKeys(100'000).mid(10),
        start + "</registry>text &bad; entity",
        start + "</registry>text <!-- and a comment -->",
    };
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.left(80).toStdString());
        Registry registry = openTree(writeFile(file(), content));
        EXPECT_EQ(registry->GetInt(registry->GetRootKey(), u"a", nullptr), 1);
        // Without a change there is nothing to save, so the damage shows only in the result of the
        // next save.
        EXPECT_EQ(registry->Save(), S_FALSE);
        setAll(registry, {"new=1"});
        EXPECT_EQ(registry->Save(), E_ACCESSDENIED);
        registry.reset();
        EXPECT_TRUE(readFile(file()) == content);
    }
}

TEST(XmlRegistry, AFailedSaveLeavesTheFileWholeAndCanBeRepeated)
{
    const QByteArray before = fileWith("<registry _a=\"1\" />\n");
    const Registry registry = openTree(writeFile(file(), before));
    // In UTF-16 this value alone takes 2000 bytes, twice the limit set below.
    setAll(registry, {"b=" + QString(1000, 'x')});
    limitFileSize(1000);
    EXPECT_EQ(registry->Save(), E_FAIL);
    limitFileSize(1 << 30);
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(QDir(homePath()).entryList(QDir::Files), QStringList("registry.xml"));

    // S_OK rather than S_FALSE: the failed save left the change pending.
    EXPECT_EQ(registry->Save(), S_OK);
    EXPECT_EQ(dump(openTree(file())), dump(registry));
}

TEST(XmlRegistry, EveryTenthChangeOfTheProcessAndTheLastReleaseSave)
{
    const Registry other = openTree(homePath("other.xml"));
    Registry registry = openTree(file());
    for (const QString name : {"a", "b"}) {
        const QByteArray before = readFile(file());
        // Creating seven nested keys in the other registry makes seven changes, so the two values
        // below are the eighth and ninth, and the next is the tenth. Only the registry that makes
        // the tenth change is saved, which is why other.xml stays empty.
        const Key sevenChanges(other, name + "\\2\\3\\4\\5\\6\\7");
        setAll(registry, {name + "=8", name + "=9"});
        EXPECT_EQ(readFile(file()), before);
        setAll(registry, {name + "=10"});
    }
    EXPECT_EQ(dump(openTree(file())), QStringList({"a=10", "b=10"}));
    EXPECT_EQ(readFile(homePath("other.xml")), "");

    setAll(registry, {"c=1"});
    EXPECT_EQ(registry->AddRef(), 2u);
    EXPECT_EQ(registry->Release(), 1u);
    // release() takes the pointer out of its holder, so this call drops the last reference itself
    // and saves "c=1".
    EXPECT_EQ(registry.release()->Release(), 0u);
    EXPECT_EQ(dump(openTree(file())).last(), "c=1");
}

TEST(XmlRegistry, AReadOnlyRegistryKeepsItsChangesToItself)
{
    Registry registry = openTree(writeFile(file(), "<registry/>"), 0, 1);
    setAll(registry, {"a=1"});
    EXPECT_EQ(dump(registry), QStringList("a=1"));
    EXPECT_EQ(registry->Save(), E_ACCESSDENIED);
    registry.reset();
    EXPECT_EQ(readFile(file()), "<registry/>");
}

TEST(XmlRegistry, EachXmlFormatReadsTheOthersFiles)
{
    const QStringList values = {"a=x\ny", "K:b=中😀&"};
    // The temporary registry saves as it is released at the end of this statement.
    setAll(openTree(file()), values);
    const Registry settings = openCached(file());
    EXPECT_EQ(dump(settings), values);

    // Setting an equal value still counts as a change. The save then replaces the tree's UTF-16
    // file, which starts with a byte order mark, by one that starts with "<?xml".
    setAll(settings, {"K:b=中😀&"});
    settings->Save();
    EXPECT_TRUE(readFile(file()).startsWith("<?xml"));
    EXPECT_EQ(dump(openTree(file())), values);
}

} // namespace
} // namespace crux::test
