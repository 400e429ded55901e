#include "product/plugins/pluginfiles.h"

#include "base/boundeddom.h"
#include "product/plugins/publisher.h"
#include "support/testing.h"

#include <QFile>

#include <sys/stat.h>

namespace crux {
namespace {

std::optional<QList<KPluginInfo>> parseList(const QByteArray& xml)
{
    return parsePluginList(test::enciphered(xml), {"1001", "1.5", "zil"});
}

std::optional<KPluginInfo> readAttributes(const QByteArray& content)
{
    test::writeFile("copy/__attr.plg", content);
    return readPluginAttr("copy");
}

TEST(PluginList, NoFlippedBitAndNoOtherLengthVerifies)
{
    const QByteArray body = test::enciphered("<plugins/>");
    const QByteArray list = test::withSignature(body);
    const auto verify = [](const QByteArray& content) {
        return verifySignedFile(test::writeFile("plugin.plg", content));
    };

    EXPECT_EQ(verify(list), body);
    EXPECT_FALSE(verify(list + '\n'));
    EXPECT_FALSE(verify(body + QByteArray(128, '\0')));
    for (int index = 0; index < list.size(); ++index) {
        QByteArray flipped = list;
        flipped[index] = static_cast<char>(list[index] ^ 1);
        EXPECT_FALSE(verify(flipped)) << index;
        EXPECT_FALSE(verify(list.left(index))) << index;
    }
}

TEST(PluginList, TheRootDecidesWhetherItIsAListForUs)
{
    for (const char* xml : {"<PLUGINS/>", "<plugins include_dictnum=' 1001 '/>",
                            "<plugins include_dictNum='7' exclude_dictNum='1001'/>"}) {
        EXPECT_TRUE(parseList(xml)) << xml;
    }
    for (const char* xml :
         {"", "<plugins>", "<plugin/>", "<plugins exclude_dictnum=' 1001'/>",
          "<plugins include_dictnum='7'><plugin include_dictnum=''/></plugins>"}) {
        EXPECT_FALSE(parseList(xml)) << xml;
    }
}

TEST(PluginList, EntriesAreTrimmedAndDecodedButTheRootsDefaultsAreNot)
{
    const QList<KPluginInfo> list = parseList(R"(
        <plugins type="t" diff_update="d" Desc="d" dynamic_url="no" has_dynamic_url="yes"
                 include_dictnum="1001" exclude_dictNum="7" params="YQ==" tag="root"
                 url=" $plugin_name$/$plugin_diffversion$$plugin_version$ ">
            <plugin name=" a " version="1"/>
            <!-- a comment --> text <other><plugin name="nested"/></other>
            <Plugin name="b$plugin_version$" version="2" url=" $plugin_name$ " params="w6QAYg=="
                    tag=""/>
        </plugins>)")
                                        .value();
    ASSERT_EQ(list.size(), 2);

    const KPluginInfo& first = list[0];
    EXPECT_EQ(first.type + first.diff_update + first.desc + first.include_dictnum, "");
    EXPECT_EQ((QStringList{first.dynamic_url, first.exclude_dictnum, first.params, first.tag}),
              (QStringList{"yes", "7", "YQ==", "root"}));
    EXPECT_EQ(first.url, " a/1 ");

    const KPluginInfo& second = list[1];
    EXPECT_EQ((QStringList{second.url, second.params, second.tag}), (QStringList{"b2", "ä", ""}));
}

TEST(PluginAttributes, TheFirstFiveAreAlwaysReadAndTheOthersOnlyWhenPresent)
{
    const std::optional<QDomDocument> document = parseBoundedDom("<a version=' 2 ' tag=' t '/>");
    ASSERT_TRUE(document);
    KPluginInfo record;
    record.name = record.host = record.desc = record.tag = "before";
    parsePluginAttr(document->documentElement(), record);
    EXPECT_EQ((QStringList{record.name, record.version, record.host, record.desc, record.tag}),
              (QStringList{"", "2", "", "before", "t"}));
}

TEST(PluginAttributes, FilesAreThePathsInsideContentElements)
{
    const auto record = readAttributes(test::enciphered(R"(<?xml version="1.0" encoding="latin1"?>
        <anything>
            <file path="outside"/> <Content><file path="capital"/></Content>
            <content><file path=" a "/><file/><File path="capital"/><file path=""/></content>
            <content><file path=")"
                                                        "\xE4"
                                                        R"("/></content>
        </anything>)"));
    EXPECT_EQ(record.value().files, (QStringList{" a ", "", "ä"}));
}

// Each byte of `ascii` as a UTF-16 code unit.
QByteArray wide(const QByteArray& ascii, bool bigEndian = false)
{
    QByteArray units;
    for (const char byte : ascii)
        units += bigEndian ? QByteArray(1, '\0') + byte : byte + QByteArray(1, '\0');
    return units;
}

QByteArray attributes(int count)
{
    QByteArray tag = "<a";
    for (int number = 0; number < count; ++number)
        tag += " a" + QByteArray::number(number) + "=''";
    return tag + "/>";
}

TEST(PluginAttributes, ADamagedOrForgedFileIsRefused)
{
    const QByteArray good = test::enciphered("<a/>");
    EXPECT_TRUE(readAttributes(good));

    constexpr int kDeep = 200'000;
    const QByteArray deepElements =
        QByteArray("<a>").repeated(kDeep) + QByteArray("</a>").repeated(kDeep);
    // Qt's reader also takes names that XML does not allow.
    const auto swelling = [](const QByteArray& name) {
        return "<!DOCTYPE a [<!ENTITY " + name + " '" + QByteArray(1000, 'x') + "'>]><a>"
               + ("&" + name + ";").repeated(30'000) + "</a>";
    };
    // Forty entities that each stand for the one before twice: 2^40 expansions of nothing.
    QByteArray laughs = "<!DOCTYPE a [<!ENTITY e0 ''>";
    QByteArray hiddenLaughs = laughs;
    for (int number = 1; number < 40; ++number) {
        const QByteArray before = QByteArray::number(number - 1);
        laughs +=
            "<!ENTITY e" + QByteArray::number(number) + " '&e" + before + ";&e" + before + ";'>";
        hiddenLaughs += "<!ENTITY e" + QByteArray::number(number) + " '&#38;e" + before + ";&#x26;e"
                        + before + ";'>";
    }
    // Each <a/> gains the 3,000 attributes the document type gives it by default.
    QByteArray defaults = "<!DOCTYPE r [<!ATTLIST a";
    for (int number = 0; number < 3000; ++number)
        defaults += " d" + QByteArray::number(number) + " CDATA 'v'";
    defaults += ">]><r>" + QByteArray("<a/>").repeated(100'000) + "</r>";
    const QByteArray bare = "<r>" + QByteArray("<a/>").repeated(1 << 20) + "</r>";
    // Tags of a thousand attributes, 16 MiB of them.
    const QByteArray crowded = attributes(1000);
    const QByteArray crowdedFile = "<r>" + crowded.repeated((16 << 20) / crowded.size()) + "</r>";

    for (const QByteArray& content :
         {QByteArray(), good.chopped(1), good.chopped(8), good.mid(8), QByteArray("<plain/>"),
          test::enciphered(deepElements), test::enciphered(swelling("e")),
          test::enciphered(swelling("e$")), test::enciphered(laughs + "]><a>&e39;</a>"),
          test::enciphered(laughs + "<!ATTLIST a x CDATA '&e39;'>]><a/>"),
          test::enciphered(hiddenLaughs + "]><a>&e39;</a>"), test::enciphered(defaults),
          test::enciphered(bare), test::enciphered(crowdedFile),
          test::enciphered("<a x\\y=''/>")}) {
        EXPECT_FALSE(readAttributes(content)) << content.size();
    }

    ASSERT_TRUE(QFile::resize("copy/__attr.plg", qint64{3} << 30));
    EXPECT_FALSE(readPluginAttr("copy"));
    ASSERT_TRUE(QFile::remove("copy/__attr.plg"));
    ASSERT_EQ(::mkfifo("copy/__attr.plg", 0600), 0);
    EXPECT_FALSE(readPluginAttr("copy"));
}

TEST(PluginAttributes, CrowdedButHonestFilesAreRead)
{
    const QByteArray equalSigns(2000, '=');
    const QByteArray query = "http://h/?" + QByteArray("p=1&amp;").repeated(1200);
    const QByteArray longDocumentType = "<!DOCTYPE a [<!-- " + QByteArray(5000, 'x') + " -->]>";
    constexpr int kDeep = 200'000;
    const QByteArray deepDocumentType =
        "<!DOCTYPE a [<!ELEMENT a " + QByteArray(kDeep, '(') + 'b' + QByteArray(kDeep, ')') + ">]>";
    const struct {
        QByteArray xml;
        QString desc, url;
    } files[] = {
        {"<a desc='" + equalSigns + "' url='" + query + "'/>", equalSigns,
         QString(query).replace("&amp;", "&")},
        {"<a desc='d'>" + equalSigns + "<!--" + equalSigns + "--><![CDATA[" + equalSigns + "]]><?i "
             + equalSigns + "?></a>",
         "d", ""},
        {longDocumentType + "<a desc='d'/>", "d", ""},
        {deepDocumentType + "<a desc='d'/>", "d", ""},
        {"<!DOCTYPE a [<!ENTITY e 'one &amp; two'>]><a desc='&e;'>" + QByteArray(70'000, ' ')
             + "&e;</a>",
         "one & two", ""},
        {attributes(2000).replace("/>", " desc='d'/>"), "d", ""},
    };
    for (const auto& file : files) {
        const std::optional<KPluginInfo> record = readAttributes(test::enciphered(file.xml));
        ASSERT_TRUE(record) << file.xml.left(80).constData();
        EXPECT_EQ(record->desc, file.desc);
        EXPECT_EQ(record->url, file.url);
    }
}

// Decoded once, the text is the same to the check and to the document: it cannot be plain text to
// one and 200,000 nested elements to the other.
TEST(PluginAttributes, EachEncodingIsReadOnceAndAlike)
{
    const QByteArray hidden = "<?xml-stylesheet encoding=\"UTF-7\"?><a desc='plain'>"
                              + QByteArray("+ADw-a+AD4-").repeated(200'000) + "</a>";
    const std::optional<KPluginInfo> record = readAttributes(test::enciphered(hidden));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->desc, "plain");
    QByteArray list = hidden;
    list.replace("<a desc='plain'>", "<plugins>").replace("</a>", "</plugins>");
    EXPECT_EQ(parseList(list).value().size(), 0);

    const QByteArray declaredUtf7 =
        "<?xml version='1.0' encoding='UTF-7'?>" + hidden.mid(hidden.indexOf("?>") + 2);
    for (const QByteArray& content :
         {declaredUtf7, QByteArray("<?xml version='1.0' encoding='no-such'?><a/>"),
          QByteArray("<a desc='\xE4'/>"), wide("<a/>").chopped(1)}) {
        EXPECT_FALSE(readAttributes(test::enciphered(content))) << content.left(40).constData();
    }

    const QByteArray latin1 = "<a desc='\xE4'/>";
    const QByteArray utf8 = "<a desc='\xC3\xA4'/>";
    const QByteArray little = wide("<a desc='") + QByteArray("\xE4\0", 2) + wide("'/>");
    const QByteArray big = wide("<a desc='", true) + QByteArray("\0\xE4", 2) + wide("'/>", true);
    for (const QByteArray& content : {
             utf8,
             "\xEF\xBB\xBF" + utf8,
             "<?xml version='1.0' encoding='ISO-8859-1'?>" + latin1,
             "<?xml version='1.0' encoding='UTF-8'?>" + utf8,
             little,
             "\xFF\xFE" + wide("<?xml version='1.0' encoding='UTF-16'?>") + little,
             big,
             "\xFE\xFF" + big,
         }) {
        EXPECT_EQ(readAttributes(test::enciphered(content)).value_or(KPluginInfo()).desc, "ä")
            << content.toHex().left(40).constData();
    }
}

TEST(PluginAttributes, PlaceholdersCannotMultiplyWithoutBound)
{
    const QByteArray xml = "<a url='" + QByteArray("$plugin_name$").repeated(2000) + "' name='"
                           + QByteArray("$plugin_version$").repeated(2000) + "' version='"
                           + QByteArray(2000, '1') + "'/>";
    EXPECT_LT(readAttributes(test::enciphered(xml)).value().url.size(), xml.size());
}

} // namespace
} // namespace crux
