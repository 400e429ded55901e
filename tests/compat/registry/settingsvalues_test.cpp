// Every kind of value that a peer stores with plain QSettings, or the library stores, reads back
// in the next process through each way in which the library reads settings, as plain QSettings
// reads it; so does a host's plain QSettings in the process where the library has read the file;
// and a change through each way leaves it as it was for the peer.

#include "compat/compatfixtures.h"

#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include "runtime/settings_p.h"
#include "support/valuekinds.h"

#include <QEasingCurve>
#include <QFile>
#include <QGuiApplication>

#include <functional>
#include <utility>
#include <vector>

namespace crux::test {
namespace {

// The value as plain QSettings reads it back from a file: numbers as texts, for instance. The
// copy is a file that Qt has not seen, so Qt parses it.
QVariant asPeerReadsIt(const QVariant& value)
{
    static int count = 0;
    const QString written = scratchPath(QString("peer%1.ini").arg(++count));
    QSettings(written, QSettings::IniFormat).setValue("v", value);
    const QString copy = writeFile(written + ".copy", readFile(written));
    return QSettings(copy, QSettings::IniFormat).value("v");
}

void expectSame(const QVariant& read, const QVariant& written, const char* how,
                CurveFunctions functions = CurveFunctions::Compared)
{
    EXPECT_EQ(read.userType(), written.userType()) << how;
    EXPECT_EQ(comparable(read, QDataStream::Qt_DefaultCompiledVersion, functions),
              comparable(written, QDataStream::Qt_DefaultCompiledVersion, functions))
        << how;
}

// The files of each way in besides the suite's user settings: a registry-style path, an INI file
// and a system registry's file.
QString registryStyleFile()
{
    return homePath(".config/Tallowin/HKEY_CURRENT_USER\\Kinds");
}

QString iniFile()
{
    return homePath("kinds.ini");
}

QString systemFile()
{
    return homePath(".config/Maker/App.conf");
}

const QStringList kKeysOfUserFile = {"writer/v", "6.0/common/v", "v"};

class SettingsValues : public testing::TestWithParam<ValueKind>
{
};

// The library writes under "lib" what the peer writes under "v".
void writeByLibrary(const QVariant& value)
{
    init("Tallowin", "Rudezo", "6.0", "writer");
    settings::setSettingValue("lib", value, false);
    settings::setValue(QSettings::UserScope, "Kinds", "lib", value);
}

void writeByPeer(const QVariant& value)
{
    QSettings user(userSettingsPath(), QSettings::NativeFormat);
    for (const QString& key : kKeysOfUserFile)
        user.setValue(key, value);
    QSettings registryStyle(registryStyleFile(), QSettings::NativeFormat);
    registryStyle.setValue("v", value);
    QSettings ini(iniFile(), QSettings::IniFormat);
    ini.setValue("G/v", value);
    QSettings system(systemFile(), QSettings::NativeFormat);
    system.setValue("G/v", value);
    for (QSettings* settings : {&user, &registryStyle, &ini, &system})
        settings->setValue("keep", 1);
}

// What the registry-style and common lookups give: the value, unless its text is empty.
QVariant unlessEmpty(const QVariant& value)
{
    return value.toString().isEmpty() ? QVariant("def") : value;
}

// What the cached and fresh lookups give: the value, unless Qt takes it for null, as a null icon.
QVariant unlessNull(const QVariant& value)
{
    return value.isNull() ? QVariant("def") : value;
}

void readAndChangeThroughEachWay(const QVariant& value)
{
    init("Tallowin", "Rudezo", "6.0", "writer");
    expectSame(settings::queryCachedValue("v", "def"), unlessNull(value), "cached");
    EXPECT_EQ(settings::queryString("v", "def", true), unlessNull(value).toString()) << "fresh";
    expectSame(settings::queryCommonRegValue(QSettings::UserScope, "v", "def"), unlessEmpty(value),
               "common");
    expectSame(settings::queryValue(QSettings::UserScope, "Kinds", "v", "def"), unlessEmpty(value),
               "registry-style");
    expectSame(settings::queryCachedValue("lib", "def"), unlessNull(value),
               "cached, as the library wrote it");
    expectSame(settings::queryValue(QSettings::UserScope, "Kinds", "lib", "def"),
               unlessEmpty(value), "registry-style, as the library wrote it");
    EXPECT_EQ(settings::queryString("keep", "def", false), "1");
    EXPECT_EQ(settings::queryString(QSettings::UserScope, "Kinds", "keep", "def"), "1");
    settings::setValue("other", QString("x"), false);
    settings::setValue(QSettings::UserScope, "Kinds", "other", "x");

    for (const Registry& registry :
         {openIni(iniFile()), openSystem(HKEY_CURRENT_USER, u"Maker/App")}) {
        const Key group(registry, "G");
        HRESULT status = E_FAIL;
        const QString text = QString::fromUtf16(registry->GetString(group, u"v", &status));
        EXPECT_EQ(text, value.toString());
        EXPECT_EQ(status, S_OK);
        EXPECT_EQ(registry->GetInt(registry->GetRootKey(), u"keep", nullptr), 1);
        EXPECT_EQ(registry->SetString(group, u"other", u"x"), S_OK);
        EXPECT_EQ(registry->Save(), S_OK);
    }
}

// Each file of a way in, and the keys in it that hold the value.
std::vector<std::pair<QString, QStringList>> filesAndTheirKeys()
{
    return {{userSettingsPath(), kKeysOfUserFile + QStringList{"writer/lib"}},
            {registryStyleFile(), {"v", "lib"}},
            {iniFile(), {"G/v"}},
            {systemFile(), {"G/v"}}};
}

// A host's own QSettings on a file shares the parse of the library, which has read it: it reads
// every value as the library does, and its save, by Qt's own writer, keeps them for the peer.
void readAndChangeAsHost(const QVariant& value)
{
    for (const auto& [file, keys] : filesAndTheirKeys()) {
        SCOPED_TRACE(file);
        QSettings host(file, QSettings::NativeFormat);
        for (const QString& key : keys)
            expectSame(host.value(key), value, qPrintable(key));
        host.setValue("host", 2);
    }
}

void expectIntactForPeer(const QVariant& value)
{
    for (const auto& [file, keys] : filesAndTheirKeys()) {
        SCOPED_TRACE(file);
        QSettings peer(file, QSettings::IniFormat);
        for (const QString& key : keys)
            expectSame(peer.value(key), value, qPrintable(key), CurveFunctions::Ignored);
        EXPECT_EQ(peer.value("keep"), 1);
        EXPECT_EQ(peer.value("host"), 2);
    }
    EXPECT_EQ(QSettings(userSettingsPath(), QSettings::IniFormat).value("writer/other"), "x");
    EXPECT_EQ(QSettings(registryStyleFile(), QSettings::IniFormat).value("other"), "x");
    EXPECT_EQ(QSettings(iniFile(), QSettings::IniFormat).value("G/other"), "x");
    EXPECT_EQ(QSettings(systemFile(), QSettings::IniFormat).value("G/other"), "x");
}

// Each step is a process of its own, with the application that Gui's values need, and with Qt
// and the library loaded elsewhere than in the others. The application is never destroyed: Qt's
// offscreen platform leaks its screens when it goes.
TEST_P(SettingsValues, ComeBackThroughEveryWayAndStayIntactForPlainQSettings)
{
    const QString step = currentStep();
    if (step.isEmpty()) {
        for (const char* each : {"peer writes", "library writes", "library reads", "peer reads"})
            ASSERT_TRUE(runStep(each)) << each;
        return;
    }
    qputenv("FONTCONFIG_FILE", FONT_CONFIGURATION);
    [[maybe_unused]] static const auto* application = new QGuiApplication(argc, argv);
    registerHostType();
    const QVariant value = GetParam().make();
    if (step == "peer writes") {
        writeByPeer(value);
    } else if (step == "library writes") {
        writeByLibrary(value);
    } else if (step == "library reads") {
        readAndChangeThroughEachWay(asPeerReadsIt(value));
        readAndChangeAsHost(asPeerReadsIt(value));
    } else {
        expectIntactForPeer(asPeerReadsIt(value));
    }
}

// A custom curve carries the address of a function that no other process has: the library refuses
// it, and plain QSettings reads it.
QByteArray iniLineOfACustomCurve()
{
    QEasingCurve custom;
    custom.setCustomType([](qreal progress) { return progress; });
    const QString path = scratchPath("escaped.ini");
    QSettings(path, QSettings::IniFormat)
        .setValue("curve", streamedIn(QDataStream::Qt_4_0, QVariant(custom)));
    QByteArray line = readFile(path).split('\n').value(1);
    QFile::remove(path);
    return line.replace("@ByteArray(", "@Variant(");
}

// Qt keeps one parsed copy of a file for every QSettings on its path in a process, whatever their
// format: once the library has read a file, a host's plain QSettings gets the library's reading.
TEST(HostSettings, AHostsPlainSettingsShareTheLibrarysReadingAndWriteARefusedValueAsInvalid)
{
    const QByteArray curve = iniLineOfACustomCurve();
    const QString file = writeFile(iniFile(), "[G]\n" + curve + "\nkeep=1\n");
    ASSERT_TRUE(QSettings(writeFile(iniFile() + ".copy", readFile(file)), QSettings::IniFormat)
                    .value("G/curve")
                    .isValid())
        << "plain Qt reads it";
    {
        const Registry registry = openIni(file);
        const Key group(registry, "G");
        HRESULT status = S_OK;
        registry->GetString(group, u"curve", &status);
        EXPECT_EQ(status, E_INVALIDARG) << "refused: absent for the library";
        EXPECT_EQ(registry->SetString(group, u"other", u"x"), S_OK);
        EXPECT_EQ(registry->Save(), S_OK);
    }
    EXPECT_TRUE(readFile(file).contains(curve)) << "the library's save keeps its bytes";

    QSettings host(file, QSettings::IniFormat);
    EXPECT_TRUE(host.contains("G/curve"));
    EXPECT_FALSE(host.value("G/curve").isValid());
    EXPECT_EQ(host.value("G/keep"), 1);
    host.setValue("G/host", 2);
    host.sync();
    EXPECT_EQ(host.status(), QSettings::NoError);
    EXPECT_EQ(readFile(file), "[G]\ncurve=@Invalid()\nhost=2\nkeep=1\nother=x\n");
}

// Values that Qt itself reads as absent: a peer's own registered type, and a point cut short.
constexpr const char* kAbsentForQt[] = {
    R"(mine=@Variant(\0\0\0\x7f\0\0\0\x5Mine\0\0\0\x1\0\0\0\x2))",
    R"(cut=@Variant(\0\0\0\x2\0\0))",
};

// They read as absent through every way, and every save, the library's own too, keeps their bytes.
TEST(HostSettings, ValuesThatQtReadsAsAbsentKeepTheirBytes)
{
    QByteArray lines;
    for (const char* line : kAbsentForQt)
        lines += QByteArray(line) + '\n';
    const QString files[] = {writeFile(iniFile(), "[G]\n" + lines),
                             writeFile(registryStyleFile(), "[General]\n" + lines)};
    init("Tallowin", "Rudezo", "6.0", "writer");
    for (const char* key : {"mine", "cut"}) {
        EXPECT_EQ(settings::queryValue(QSettings::UserScope, "Kinds", key, "def"), "def") << key;
    }
    settings::setValue(QSettings::UserScope, "Kinds", "other", "x");
    {
        const Registry registry = openIni(files[0]);
        const Key group(registry, "G");
        HRESULT status = S_OK;
        registry->GetString(group, u"mine", &status);
        EXPECT_EQ(status, E_INVALIDARG);
        EXPECT_EQ(registry->SetString(group, u"other", u"x"), S_OK);
        EXPECT_EQ(registry->Save(), S_OK);
    }
    for (const QString& file : files) {
        const QByteArray saved = readFile(file);
        EXPECT_TRUE(saved.contains("other=x")) << file;
        for (const char* line : kAbsentForQt)
            EXPECT_TRUE(saved.contains(line)) << file << ": " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Each, SettingsValues, testing::ValuesIn(valueKinds()),
                         [](const auto& info) { return info.param.name.toStdString(); });

} // namespace
} // namespace crux::test
