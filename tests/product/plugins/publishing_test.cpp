#include <crux/product/configs.h>
#include <crux/product/plugins.h>

#include "base/buildkeys.h"
#include "base/rsaverify.h"

#include "product/plugins/publisher.h"
#include "support/testing.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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
    // The tests' keys take the place of those that the first block makes.
    test::writeFile("config.key", std::string(buildkeys::kConfigKey).c_str());
    test::writeFile("plugin.key", std::string(buildkeys::kPluginKey).c_str());
    test::writeFile("publisher.pem", test::readFile(TEST_PRIVATE_KEY));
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
