#include <crux/product/configs.h>

#include <crux/product/cryptconfigsreader.h>
#include <crux/product/info.h>
#include <crux/runtime/identity.h>

#include "base/buildkeys.h"
#include "support/testing.h"

#include <QRandomGenerator>

namespace crux {
namespace {

using Reader = KProductConfigsReader;

// The stored form of `plain`, made by an independent implementation.
QByteArray stored(const QByteArray& plain, bool padded = true)
{
    const QByteArray key(buildkeys::kConfigKey.data(), buildkeys::kConfigKey.size());
    QStringList arguments{"enc", "-aes-256-ecb", "-K",  key.toHex(),
                          "-a",  "-A",           "-in", test::writeFile("plain", plain)};
    if (!padded)
        arguments << "-nopad";
    QByteArray text = test::run("openssl", arguments).out.trimmed();
    EXPECT_FALSE(text.isEmpty());
    return text.replace('+', '_').replace('/', '-').replace('=', '.');
}

QByteArray entry(const QByteArray& name, const QByteArray& value)
{
    return stored(name) + '=' + stored(value) + '\n';
}

void writeProductFile(const QByteArray& content)
{
    test::writeFile(test::exePath("cfgs/product.dat"), content);
}

TEST(CryptConfigsReader, ReadsValuesListsAndArrays)
{
    const QByteArray longName(32, 'n');
    KCryptConfigsReader reader(
        test::writeFile("file", "[S]\n" + entry("Größe", "ein Wert, länger als ein Block")
                                    + entry(longName, "") + stored("List") + '=' + stored("a") + ','
                                    + stored("b") + "\nPlain=x\n" + entry("A[1]", "1")
                                    + entry("A[2]", "2") + entry("A[4]", "4")),
        "");
    EXPECT_EQ(reader.value("Größe", "S"), "ein Wert, länger als ein Block");
    EXPECT_FALSE(reader.value(longName, "S").isNull());
    EXPECT_EQ(reader.value("List", "S"), QStringList({"a", "b"}));
    EXPECT_FALSE(reader.value("Plain", "S").isValid());
    EXPECT_EQ(reader.array("A", "S"), QVariantList({"1", "2"}));
}

TEST(CryptConfigsReader, AValueThatDoesNotDecipherIsPresentButEmpty)
{
    const QByteArray good = stored("good");
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray(good).replace('_', '+').replace('-', '/').replace('.', '='), "good"},
        {stored(QByteArray("abc\0defghijklmn\0", 16), false), "abc"},
        {stored("only the last:x\2", false), "only the last:"},
        {stored(QByteArray(16, 16), false), ""},
        {stored("123456789012345\xff", false), ""},
        {good.left(5), ""},
        {good.left(21) + "...", ""},
        {"!" + good.mid(1), ""},
        {QByteArray(20, 'x').toBase64(), ""},
        {"", ""},
    };
    const QByteArray name = stored("Name");
    int number = 0;
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.constData());
        const QString file = test::writeFile(QString::number(++number), name + "=\"" + text + '"');
        const QVariant value = KCryptConfigsReader(file, "").value("Name", "");
        EXPECT_FALSE(value.isNull());
        EXPECT_EQ(value, expected);
    }
}

TEST(Configs, TheFlagsSelectFilesInTheirOrder)
{
    test::writeOemConfig("[G]\n" + entry("all", "oem") + "all=plain\na[1]=plain\n"
                         + stored("broken") + "=x\n");
    writeProductFile("[G]\n" + entry("all", "product") + entry("a[1]", "product")
                     + entry("broken", "product") + "plain=never\n");

    const std::pair<unsigned int, const char*> cases[] = {
        {7, "oem"}, {6, "plain"}, {4, "product"}, {24, ""}};
    for (const auto& [flags, expected] : cases)
        EXPECT_EQ(configs::getString("G/all", flags), expected) << flags;
    EXPECT_FALSE(configs::getValue("G/plain", 7).isValid());
    EXPECT_EQ(configs::getValue("G/broken", 7), "");
    EXPECT_EQ(configs::getArray("G/a", 7), QVariantList{"plain"});
    EXPECT_EQ(configs::getArray("G/a", 5), QVariantList{"product"});
}

TEST(Configs, AnyNameInTheOemFileBeatsTheProductFile)
{
    test::writeOemConfig("[G]\nkey=oem\n[G.ub]\nlate=found\n");
    writeProductFile("[G.ub]\n" + entry("key", "product"));
    EXPECT_FALSE(configs::getValue("G/late", 15).isValid());

    init("Tallowin", "Rudezo", "6.0", "ub");
    EXPECT_EQ(configs::getString("G/key", 15), "oem");
    EXPECT_EQ(configs::getString("G/late", 15), "found");
}

TEST(Configs, FallbackKeysGoFromTheMostSpecificToThePlainest)
{
    test::installLanguage("zh_CN");
    init("Tallowin", "Rudezo", "6.0", "ub");
    const std::tuple<const char*, unsigned int, const char*> cases[] = {
        {"G/a/b", 7, "G:a/b"},
        {"Whole", 7, "Whole:Whole"},
        {"G/N", 8, "G.ub:N G:N"},
        {"G.other/N", 8, "G.other:N G:N"},
        {".G/N", 8, ".G.ub:N .G:N"},
        {"G/N", 24, "G.ub:N[zh_CN] G.ub:N[zh] G.ub:N G:N[zh_CN] G:N[zh] G:N"},
        {"G/N[en_US]", 16, "G:N[en_US] G:N"},
    };
    Reader reader("product", "oem");
    for (const auto& [key, flags, expected] : cases) {
        QStringList names;
        for (const auto& [group, name] : reader.fallbackKeys(key, flags))
            names << group + ':' + name;
        EXPECT_EQ(names.join(' '), expected);
    }
}

TEST(Configs, ConcurrentRequestsKeepKeyAndFlagsApart)
{
    test::writeOemConfig("[Product]\n" + entry("Slot1", "one") + entry("Slot", "none"));
    test::runConcurrently(4, [](int) {
        EXPECT_EQ(configs::getString("Product/Slot1", 5), "one");
        EXPECT_EQ(configs::getString("Product/Slot", 15), "none");
    });
}

TEST(Configs, DocumentPermissionsNeedChineseAndItsTimeZone)
{
    test::writeOemConfig("[Support]\nDocPermission=true\n[support]\nDocPermission=true\n"
                         "[SUPPORT]\nDocPermission=true\n");
    test::installLanguage("zh_CN");
    test::installLanguage("en_US");
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"zh_CN", "XXX-8", true},  {"zh_CN", "XXX-8:45", true},
        {"zh_CN", "XXX-9", false}, {"zh_CN", "XXX-7YYY,0,J365/25", false},
        {"en_US", "XXX-8", false},
    };
    for (const auto& [language, zone, offered] : cases) {
        qputenv("LANGUAGE", language);
        qputenv("TZ", zone);
        EXPECT_TRUE(test::runForked([expected = offered] {
            EXPECT_EQ(configs::getBool("Support/DocPermission", 7), expected);
            EXPECT_EQ(configs::getBool("support/DocPermission", 7), expected);
            EXPECT_TRUE(configs::getBool("SUPPORT/DocPermission", 7));
        })) << language
            << ' ' << zone;
    }
}

TEST(Configs, DamagedFilesGiveDefaultsAndStayUntouched)
{
    QByteArray garbage(4096, 0);
    QRandomGenerator random(1);
    for (char& byte : garbage)
        byte = static_cast<char>(random.generate());
    // Each file, as it is when cut short in its first entry.
    const std::pair<QString, QByteArray> files[] = {
        {configs::oemConfigFilePath(), "[Product]\n" + entry("VersionID", "6").left(30)},
        {configs::productConfigFilePath(), "[Product]\n" + entry("VersionID", "6").left(30)},
        {test::exePath("cfgs/setup.cfg"), "[Version]\nMajorVer"},
        {test::scratchPath("installation/utility/install.ini"), "[update]\nlowerver"},
    };
    for (const int damage : {0, 1, 2, 3}) {
        SCOPED_TRACE(damage);
        QByteArrayList written;
        for (const auto& [path, cutShort] : files) {
            const QByteArray damaged[] = {"", QByteArray(64, '\0'), cutShort, garbage};
            written << damaged[damage];
            test::writeFile(path, written.last());
        }
        EXPECT_TRUE(test::runForked([] {
            EXPECT_EQ(configs::getInt("Product/VersionID", 31), 0);
            EXPECT_EQ(configs::getArray("Product/List", 31), QVariantList());
            EXPECT_EQ(info::version(), "...");
            EXPECT_FALSE(info::setupConfig("Version/MajorVersion").isValid());
            EXPECT_EQ(info::lowerVersion(), "0.0.0.0");
            EXPECT_FALSE(info::isInstallPerUser());
        }));
        for (int file = 0; file < 4; ++file)
            EXPECT_EQ(test::readFile(files[file].first), written[file]) << files[file].first;
    }
}

} // namespace
} // namespace crux
