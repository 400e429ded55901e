#include "product/plugins/pluginfiles.h"

#include "product/plugins/publisher.h"
#include "support/testing.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>
#include <time.h>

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
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("version"), QStringLiteral(" 2 "));
    attributes.append(QStringLiteral("tag"), QStringLiteral(" t "));
    KPluginInfo record;
    record.name = record.host = record.desc = record.tag = "before";
    parsePluginAttr(attributes, record);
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

TEST(PluginAttributes, ADamagedOrForgedFileIsRefused)
{
    const QByteArray good = test::enciphered("<a/>");
    EXPECT_TRUE(readAttributes(good));

    constexpr int kDeep = 200'000;
    const struct {
        const char* name;
        QByteArray content;
    } files[] = {
        {"empty", QByteArray()},
        {"a byte short", good.chopped(1)},
        {"a block short", good.chopped(8)},
        {"without its first block", good.mid(8)},
        {"not enciphered", "<plain/>"},
        {"too deep for the document",
         test::enciphered(QByteArray("<a>").repeated(kDeep) + QByteArray("</a>").repeated(kDeep))},
    };
    for (const auto& file : files)
        EXPECT_FALSE(readAttributes(file.content)) << file.name;

    ASSERT_TRUE(QFile::resize("copy/__attr.plg", qint64{3} << 30));
    EXPECT_FALSE(readPluginAttr("copy"));
    ASSERT_TRUE(QFile::remove("copy/__attr.plg"));
    ASSERT_EQ(::mkfifo("copy/__attr.plg", 0600), 0);
    EXPECT_FALSE(readPluginAttr("copy"));
}

// Entries are read one after another from the same stream of tokens, so none may keep another's.
TEST(PluginList, EachEntryHasTheFilesOfItsOwnContentAlone)
{
    const QList<KPluginInfo> list = parseList(R"(<plugins>
            <plugin name="a" type="t"><content><file path="a1"/><file path="a2"/></content>
                <other><file path="no"/><content><file path="no"/></content></other></plugin>
            <other><content><file path="no"/></content></other>
            <plugin name="b" type="t"/>
            <plugin name="c" type="u"><content><content><file path="no"/></content></content>
                <content><file path="c1"/></content></plugin>
        </plugins>)")
                                        .value();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].files, (QStringList{"a1", "a2"}));
    EXPECT_EQ(list[1].files, QStringList());
    EXPECT_EQ(list[2].files, QStringList{"c1"});
    EXPECT_EQ((QStringList{list[0].type, list[1].type, list[2].type}),
              (QStringList{"t", "t", "u"}));
}

// A record holds what its element says, and never what a document type declares for it.
TEST(PluginAttributes, DefaultsOfTheDocumentTypeAreNotTaken)
{
    const QList<KPluginInfo> list = parseList(R"(<!DOCTYPE plugins [
            <!ATTLIST plugins url CDATA "root">
            <!ATTLIST plugin type CDATA "dll" host CDATA "ub">]>
        <plugins><plugin name="chart" version="1.0"/></plugins>)")
                                        .value();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].name, "chart");
    EXPECT_EQ(list[0].type + list[0].host + list[0].url, "");

    const KPluginInfo record = readAttributes(test::enciphered(R"(<!DOCTYPE a [
            <!ATTLIST a abandon CDATA "yes" mode CDATA #FIXED "fixed">]>
        <a name="chart"/>)"))
                                   .value();
    EXPECT_EQ(record.name, "chart");
    EXPECT_EQ(record.abandon + record.mode, "");
}

TEST(PluginList, AUtf16ListWithAStrayLastByteIsRead)
{
    QByteArray xml = "\xFF\xFE";
    for (const char byte : QByteArray("<plugins><plugin name='p'/></plugins>"))
        xml += byte + QByteArray(1, '\0');
    EXPECT_EQ(parseList(xml + 'x').value().value(0).name, "p");
}

TEST(PluginAttributes, PlaceholdersCannotMultiplyWithoutBound)
{
    const QByteArray xml = "<a url='" + QByteArray("$plugin_name$").repeated(2000) + "' name='"
                           + QByteArray("$plugin_version$").repeated(2000) + "' version='"
                           + QByteArray(2000, '1') + "'/>";
    EXPECT_LT(readAttributes(test::enciphered(xml)).value().url.size(), xml.size());
}

// Qt's reading of the format is the oracle, in a zone whose clocks skip an hour and repeat one.
TEST(PluginTimes, AreReadAsQtReadsTheirFormat)
{
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    ::tzset();
    QStringList texts{"",
                      "+021-01-01 00:00:00",
                      "2021-1-01 00:00:00",
                      " 2021-01-01 00:00:00",
                      "2021-01-01 00:00:00 ",
                      "2021-01-01T00:00:00",
                      "2021-01-01 00:00",
                      QString::fromUtf8("\uFF12021-01-01 00:00:00")};
    for (const char* year : {"0000", "0001", "1970", "2021", "9999"}) {
        for (int month = 0; month <= 13; ++month) {
            for (const char* day : {"00", "01", "28", "29", "30", "31", "32"}) {
                for (const char* time :
                     {"00:00:00", "02:30:00", "23:59:59", "24:00:00", "12:60:00", "12:00:60"}) {
                    texts << QString("%1-%2-%3 %4")
                                 .arg(year)
                                 .arg(month, 2, 10, QChar(u'0'))
                                 .arg(day, time);
                }
            }
        }
    }
    for (const QString& text : texts) {
        const QDateTime ours = parsePluginTime(text);
        const QDateTime qts = QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss");
        ASSERT_EQ(ours.isValid(), qts.isValid()) << qPrintable(text);
        if (qts.isValid()) {
            EXPECT_EQ(ours.toMSecsSinceEpoch(), qts.toMSecsSinceEpoch()) << qPrintable(text);
            EXPECT_EQ(ours.timeSpec(), qts.timeSpec()) << qPrintable(text);
        }
    }
}

} // namespace
} // namespace crux
