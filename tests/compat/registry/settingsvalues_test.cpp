// Every kind of value that a peer stores with plain QSettings reads back, through each way in
// which the library reads settings, as plain QSettings reads it; and a change through each way
// leaves it as it was for that peer.

#include "compat/compatfixtures.h"

#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include "runtime/settings_p.h"

#include <QBrush>
#include <QCborValue>
#include <QCursor>
#include <QDataStream>
#include <QDateTime>
#include <QEasingCurve>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QPolygon>
#include <QUrl>
#include <QUuid>

#include <functional>

namespace {

// A host's own type, which Qt streams through the operators that the host registers.
struct HostPoint {
    qint32 x = 0;
    qint32 y = 0;
};

QDataStream& operator<<(QDataStream& stream, const HostPoint& point)
{
    return stream << point.x << point.y;
}

QDataStream& operator>>(QDataStream& stream, HostPoint& point)
{
    return stream >> point.x >> point.y;
}

} // namespace

Q_DECLARE_METATYPE(HostPoint)

namespace crux::test {
namespace {

struct Kind {
    const char* name;
    std::function<QVariant()> make;
};

QPixmap pixmap()
{
    QPixmap image(4, 3);
    image.fill(Qt::red);
    return image;
}

const Kind kKinds[] = {
    {"text", [] { return QVariant(QString::fromUtf8("\xc3\xa9 \"x\" ;1")); }},
    {"number", [] { return QVariant(-42); }},
    {"fraction", [] { return QVariant(2.5); }},
    {"bytes",
     [] {
         return QVariant(QByteArray("\0\xff"
                                    "a",
                                    3));
     }},
    {"texts",
     [] {
         return QVariant(QStringList{"a", "b, c"});
     }},
    {"values",
     [] {
         return QVariant(QVariantList{1, "x", QRect(1, 2, 3, 4)});
     }},
    {"map",
     [] {
         return QVariant(QVariantMap{{"k", QDate(2026, 1, 2)}});
     }},
    {"time", [] { return QVariant(QDateTime(QDate(2026, 12, 29), QTime(20, 0), Qt::UTC)); }},
    {"rect", [] { return QVariant(QRect(1, 2, 3, 4)); }},
    {"pointF", [] { return QVariant(QPointF(0.5, -1)); }},
    {"url", [] { return QVariant(QUrl("https://example.invalid/a")); }},
    {"uuid", [] { return QVariant(QUuid(0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)); }},
    {"easingCurve", [] { return QVariant(QEasingCurve(QEasingCurve::InOutQuad)); }},
    {"cborValue", [] { return QVariant::fromValue(QCborValue(QStringLiteral("c"))); }},
    {"font", [] { return QVariant(QFont("Sans", 11)); }},
    {"keysInList",
     [] {
         return QVariant(QVariantList{QKeySequence("Ctrl+S"), 1});
     }},
    {"keysInMap",
     [] {
         return QVariant(QVariantMap{{"k", QKeySequence("Ctrl+O")}});
     }},
    {"color", [] { return QVariant(QColor(1, 2, 3)); }},
    {"pixmap", [] { return QVariant(pixmap()); }},
    {"icon", [] { return QVariant(QIcon(pixmap())); }},
    {"pen", [] { return QVariant(QPen(Qt::blue, 2)); }},
    {"brush", [] { return QVariant(QBrush(Qt::green)); }},
    {"palette", [] { return QVariant(QPalette(Qt::yellow)); }},
    {"polygon",
     [] {
         return QVariant(QPolygon(QVector<QPoint>{QPoint(1, 2), QPoint(3, 4)}));
     }},
    {"polygonF", [] { return QVariant(QPolygonF(QVector<QPointF>{QPointF(1, 2)})); }},
    {"cursor", [] { return QVariant(QCursor(Qt::CrossCursor)); }},
    {"hostType",
     [] {
         return QVariant::fromValue(HostPoint{3, 4});
     }},
};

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

void expectSame(const QVariant& read, const QVariant& written, const char* how)
{
    EXPECT_EQ(read.userType(), written.userType()) << how;
    EXPECT_EQ(streamedIn(QDataStream::Qt_DefaultCompiledVersion, read),
              streamedIn(QDataStream::Qt_DefaultCompiledVersion, written))
        << how;
}

// The files of each way in: the suite's user settings, a registry-style path, an INI file and a
// system registry's file.
QString userFile()
{
    return homePath(".config/Tallowin/Rudezo.conf");
}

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

class SettingsValues : public testing::TestWithParam<Kind>
{
protected:
    void SetUp() override { qRegisterMetaTypeStreamOperators<HostPoint>("HostPoint"); }
};

void writeByPeer(const QVariant& value)
{
    QSettings user(userFile(), QSettings::NativeFormat);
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

void readAndChangeThroughEachWay(const QVariant& value)
{
    init("Tallowin", "Rudezo", "6.0", "writer");
    expectSame(settings::queryCachedValue("v", "def"), value, "cached");
    EXPECT_EQ(settings::queryString("v", "def", true), value.toString()) << "fresh";
    expectSame(settings::queryCommonRegValue(QSettings::UserScope, "v", "def"), unlessEmpty(value),
               "common");
    expectSame(settings::queryValue(QSettings::UserScope, "Kinds", "v", "def"), unlessEmpty(value),
               "registry-style");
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

void expectIntactForPeer(const QVariant& value)
{
    const std::pair<QString, QStringList> files[] = {{userFile(), kKeysOfUserFile},
                                                     {registryStyleFile(), {"v"}},
                                                     {iniFile(), {"G/v"}},
                                                     {systemFile(), {"G/v"}}};
    for (const auto& [file, keys] : files) {
        SCOPED_TRACE(file);
        QSettings peer(file, QSettings::IniFormat);
        for (const QString& key : keys)
            expectSame(peer.value(key), value, qPrintable(key));
        EXPECT_EQ(peer.value("keep"), 1);
    }
    EXPECT_EQ(QSettings(userFile(), QSettings::IniFormat).value("writer/other"), "x");
    EXPECT_EQ(QSettings(registryStyleFile(), QSettings::IniFormat).value("other"), "x");
    EXPECT_EQ(QSettings(iniFile(), QSettings::IniFormat).value("G/other"), "x");
    EXPECT_EQ(QSettings(systemFile(), QSettings::IniFormat).value("G/other"), "x");
}

// Each step is a process of its own, with the application that Gui's values need. It is never
// destroyed: Qt's offscreen platform leaks its screens when the application goes.
bool inProcess(const std::function<void()>& body)
{
    return runForked([&] {
        qputenv("FONTCONFIG_FILE", FONT_CONFIGURATION);
        [[maybe_unused]] static const auto* application = new QGuiApplication(argc, argv);
        body();
    });
}

TEST_P(SettingsValues, ReadAsPlainQSettingsReadsThemAndStayIntactForIt)
{
    const Kind& kind = GetParam();
    EXPECT_TRUE(inProcess([&] { writeByPeer(kind.make()); }));
    EXPECT_TRUE(inProcess([&] { readAndChangeThroughEachWay(asPeerReadsIt(kind.make())); }));
    EXPECT_TRUE(inProcess([&] { expectIntactForPeer(asPeerReadsIt(kind.make())); }));
}

INSTANTIATE_TEST_SUITE_P(Each, SettingsValues, testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace crux::test
