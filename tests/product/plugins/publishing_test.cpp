#include <crux/product/configs.h>
#include <crux/product/plugins.h>

#include "base/buildkeys.h"
#include "base/rsaverify.h"

#include "product/plugins/publisher.h"
#include "support/pluginentries.h"
#include "support/testing.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>

namespace crux {
namespace {

// The page's blocks of commands, but for the one that builds the library.
QStringList documentedCommands()
{
    const QRegularExpression block("```sh\n(?!cmake)([^`]*)```");
    QStringList commands;
    for (auto matches = block.globalMatch(test::readFile(PUBLISHING_PAGE)); matches.hasNext();)
        commands << matches.next().captured(1);
    return commands;
}

void runShell(const QStringList& commands)
{
    const test::ProcessResult result =
        test::run("bash", {"-euo", "pipefail", "-c", commands.join("")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
}

// The tests' keys, in the files that the page's first block makes.
void useTheTestsKeys()
{
    test::writeFile("config.key", std::string(buildkeys::kConfigKey).c_str());
    test::writeFile("plugin.key", std::string(buildkeys::kPluginKey).c_str());
    test::writeFile("publisher.pem", test::readFile(TEST_PRIVATE_KEY));
}

TEST(Publishing, TheDocumentedKeysVerifyTheDocumentedList)
{
    runShell(documentedCommands());
    const QByteArray digest =
        QCryptographicHash::hash(test::readFile("body"), QCryptographicHash::Md5).toHex();
    EXPECT_TRUE(Vek_RSAVerifyFile(test::readFile("public.key").toStdString(), digest.toStdString(),
                                  test::readFile("signature").toStdString()));
}

TEST(Publishing, TheDocumentedFilesLoad)
{
    useTheTestsKeys();
    runShell(documentedCommands().mid(1));

    test::writeFile(test::exePath("cfgs/product.dat"), test::readFile("product.dat"));
    test::writeFile(test::exePath("cfgs/setup.cfg"),
                    "[Version]\nMajorVersion=12\nFirstVersion=1\nSecondVersion=0\nVersion=23456\n");
    QCoreApplication::setApplicationName("zil");

    constexpr auto kProductFile = KProductConfigsReader::ProductEnciphered;
    EXPECT_EQ(configs::getValue("Product/VersionName", kProductFile), "Rudezo für Schulen");
    EXPECT_EQ(configs::getValue("Product/Formats", kProductFile), QStringList({"odt", "ods"}));
    EXPECT_EQ(getPluginPath("spelling"), test::poolPath("spelling_2.0"));
}

// Publishes `entries` with the page's commands and installs the last one's copy, whose name
// this returns.
QString publishWithThePagesCommands(int entries, int extra)
{
    QByteArray list = "<plugins>\n";
    for (int number = 0; number < entries; ++number)
        list += test::entryOfEveryAttribute(number, extra);
    test::writeFile("list.xml", list + "</plugins>");
    const QString last = QString("p%1").arg(entries - 1);
    const QString copy = test::poolPath(QString("%1_2.0.%2").arg(last).arg(entries - 1));
    test::writeFile(copy + "/lib/" + last + ".so", "");
    test::writeFile("attributes.xml", test::entryOfEveryAttribute(entries - 1));

    // The page's functions, with the commands that it runs for its own list.
    const QString page = test::readFile(PUBLISHING_PAGE);
    const QRegularExpression functions(R"(key_bytes\(\) \{.*?\n|encipher\(\) \{.*?\n\}\n)",
                                       QRegularExpression::DotMatchesEverythingOption);
    QStringList commands;
    for (auto matches = functions.globalMatch(page); matches.hasNext();)
        commands << matches.next().captured();
    commands << "encipher <list.xml >body\n"
                "md5sum <body | head -c 32 | openssl dgst -sha256 -sign publisher.pem |"
                " basenc --base16 -w0 >signature\n"
             << QString("mkdir -p '%1' && cat body signature >'%2'\n")
                    .arg(QFileInfo(test::listPath()).path(), test::listPath())
             << QString("encipher <attributes.xml >'%1/__attr.plg'\n").arg(copy);
    EXPECT_EQ(commands.size(), 5);
    runShell(commands);
    return last;
}

// The largest lists that publishers make, well below the file cap of 64 MiB, load whole.
TEST(Publishing, AListOf60000EntriesOfEveryAttributeLoads)
{
    useTheTestsKeys();
    test::becomePluginHost();
    const QString last = publishWithThePagesCommands(60'000, 0);
    EXPECT_GT(QFileInfo(test::listPath()).size(), 40 << 20);
    EXPECT_EQ(getPluginPath(last), test::poolPath(last + "_2.0.59999"));
}

TEST(Publishing, AListOf5000EntriesOf132AttributesLoads)
{
    useTheTestsKeys();
    test::becomePluginHost();
    const QString last = publishWithThePagesCommands(5000, 100);
    EXPECT_EQ(getPluginPath(last), test::poolPath(last + "_2.0.4999"));
}

TEST(Publishing, TheLibraryAsItShipsDoesNotTrustTheTestsKey)
{
    test::becomePluginHost();
    const QString list = test::publishList("");
    EXPECT_EQ(test::run(test::installProgram(TRUSTING_HOST)).out, list);

    const test::ProcessResult shipped = test::run(test::installProgram(SHIPPED_HOST));
    EXPECT_EQ(shipped.exitCode, 0);
    EXPECT_EQ(shipped.out, "");
}

} // namespace
} // namespace crux
