// The forms of single values that readBoundedVariant looks over before Qt reads them.

#include "base/values/boundedvariant.h"

#include "base/ini/iniformat.h"
#include "base/values/imagebudget.h"

#include "support/testing.h"

#include <QBitmap>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCursor>
#include <QDateTime>
#include <QEasingCurve>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMatrix4x4>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QPolygon>
#include <QQuaternion>
#include <QRegion>
#include <QSettings>
#include <QSizePolicy>
#include <QTextCharFormat>
#include <QTextLength>
#include <QTimeZone>
#include <QTransform>
#include <QVector3D>

#include <utility>
#include <vector>

namespace crux {
namespace {

constexpr QDataStream::Version kVersions[] = {
    QDataStream::Qt_4_0,  QDataStream::Qt_4_2,  QDataStream::Qt_4_3,  QDataStream::Qt_4_4,
    QDataStream::Qt_4_5,  QDataStream::Qt_5_0,  QDataStream::Qt_5_4,  QDataStream::Qt_5_6,
    QDataStream::Qt_5_12, QDataStream::Qt_5_13, QDataStream::Qt_5_15,
};
constexpr auto kVersion = QDataStream::Qt_5_12;
constexpr quint8 kNotNull = 0;

using test::streamed;
using test::streamedIn;

// A value's header, as Qt writes it before the value's own form.
QByteArray header(int type)
{
    return streamed(quint32(type), kNotNull);
}

QPixmap pixmapOf(int width, int height, QColor color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    QPainter(&pixmap).drawLine(0, 0, width, height);
    return pixmap;
}

QIcon iconOfManySizes()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512})
        icon.addPixmap(pixmapOf(size, size, Qt::darkCyan));
    return icon;
}

QBrush gradient(QGradient&& shape)
{
    shape.setColorAt(0, Qt::red);
    shape.setColorAt(0.5, Qt::green);
    shape.setColorAt(1, Qt::blue);
    return QBrush(shape);
}

QEasingCurve bezierCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0.1, 0.2}, {0.3, 0.4}, {1, 1});
    return curve;
}

QTextFormat textFormat()
{
    QTextCharFormat format;
    format.setFont(QFont("Serif", 13));
    format.setForeground(gradient(QLinearGradient(0, 0, 4, 4)));
    format.setAnchorNames({"a", "b"});
    return format;
}

QCborMap cborMap()
{
    QCborMap map;
    map.insert(QString("list"), QCborArray{1, 2.5, QCborMap{{3, "x"}}});
    map.insert(7, QCborValue(QDateTime(QDate(2024, 5, 6), QTime(7, 8), Qt::UTC)));
    return map;
}

// Every kind of value that Qt Core, Gui and Widgets write, in lists and maps too.
QVariantMap valuesOfEveryKind(QDataStream::Version version)
{
    QFont font("Sans", 11, QFont::Bold, true);
    font.setFamilies({"Sans", "Noto Sans", "DejaVu Sans"});
    QPen pen(gradient(QRadialGradient(5, 5, 3)), 2.5, Qt::DashDotLine);
    pen.setDashPattern({1, 2, 3, 4});
    QImage texture(8, 8, QImage::Format_ARGB32);
    texture.fill(Qt::magenta);
    QVariantMap values{
        {"fonts", QVariantList{font, QFont("Mono", 9)}},
        {"keys",
         QVariantMap{{"copy", QKeySequence("Ctrl+C")}, {"chord", QKeySequence("Ctrl+K, Ctrl+D")}}},
        {"key", QKeySequence(QKeySequence::Paste)},
        {"pixmap", pixmapOf(40, 30, Qt::yellow)},
        {"bitmap", QBitmap(pixmapOf(9, 9, Qt::white))},
        {"icon", iconOfManySizes()},
        {"noIcon", QIcon()},
        {"cursor", QCursor(Qt::PointingHandCursor)},
        {"pixmapCursor", QCursor(pixmapOf(16, 16, Qt::black), 3, 4)},
        {"pen", pen},
        {"brushes",
         QVariantList{gradient(QLinearGradient(0, 0, 1, 1)), gradient(QConicalGradient(1, 1, 30)),
                      QBrush(texture), QBrush(Qt::blue, Qt::Dense3Pattern)}},
        {"palette", QPalette(Qt::darkGreen)},
        {"polygon", QPolygon(QVector<QPoint>{{1, 2}, {3, 4}, {5, 6}})},
        {"polygonF", QPolygonF(QVector<QPointF>{{1.5, 2}, {3, 4.5}})},
        {"region", QRegion(0, 0, 10, 10) + QRegion(20, 20, 5, 5, QRegion::Ellipse)},
        {"format", textFormat()},
        {"length", QTextLength(QTextLength::PercentageLength, 50)},
        {"curves",
         QVariantList{QEasingCurve(QEasingCurve::InBack), QEasingCurve(QEasingCurve::OutElastic),
                      QEasingCurve(QEasingCurve::Linear)}},
        {"geometry", QVariantList{QTransform(1, 2, 3, 4, 5, 6), QMatrix4x4(), QVector3D(1, 2, 3),
                                  QQuaternion(1, 2, 3, 4)}},
        {"policy", QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)},
        {"cbor",
         QVariantList{QVariant::fromValue(QCborValue(cborMap())), QVariant::fromValue(cborMap()),
                      QVariant::fromValue(QCborArray{1, "two", QByteArray("3")})}},
    };
    // Before 5.6 Qt reads a zone of a fixed offset as another than it wrote.
    if (version >= QDataStream::Qt_5_6) {
        values.insert(
            "times",
            QVariantList{QDateTime(QDate(2024, 3, 31), QTime(2, 30), QTimeZone("Europe/Berlin")),
                         QDateTime(QDate(2024, 1, 1), QTime(12, 0), QTimeZone(3600)),
                         QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC)});
    }
    // Before 5.13 Qt writes a spline without its points.
    if (version >= QDataStream::Qt_5_13)
        values.insert("spline", bezierCurve());
    return values;
}

QByteArray written(const QVariant& value, QDataStream::Version version)
{
    return streamedIn(version, value);
}

// What Qt writes for `value`. Pixmaps and icons, which Qt cannot compare, read as they were
// written come out in the same bytes; a bitmap, which Qt packs anew, in the same pixels.
QByteArray writtenForm(const QVariant& value, QDataStream::Version version)
{
    if (value.userType() == QMetaType::QBitmap)
        return written(value.value<QBitmap>().toImage().convertToFormat(QImage::Format_RGB32),
                       version);
    return written(value, version);
}

TEST(BoundedVariantForms, EveryKindOfValueIsReadBackInEveryVersion)
{
    const QGuiApplication app(test::argc, test::argv);
    for (const QDataStream::Version version : kVersions) {
        const QVariantMap values = valuesOfEveryKind(version);
        for (auto value = values.begin(); value != values.end(); ++value) {
            SCOPED_TRACE(QString("%1 in %2").arg(value.key()).arg(version));
            const QByteArray bytes = written(*value, version);
            const std::optional<QVariant> read = readBoundedVariant(bytes, version);
            ASSERT_TRUE(read);
            EXPECT_TRUE(read->isValid());
            EXPECT_EQ(writtenForm(*read, version), writtenForm(*value, version));
        }
    }
}

TEST(BoundedVariantForms, FormsThatQtWouldTrustAreRefused)
{
    const QGuiApplication app(test::argc, test::argv);
    const QByteArray foreignFunction = QByteArray::fromHex("00007f0012345670");
    QByteArray curveAtAnAddress = written(QEasingCurve(QEasingCurve::InBack), kVersion);
    curveAtAnAddress.replace(6, 8, foreignFunction);
    const QByteArray ellipse = streamed(qint32{2}, QRect(0, 0, 1 << 20, 1 << 20));
    const QByteArray manyRects = streamed(qint32{10}, quint32{9000}) + QByteArray(9000 * 16, 1);
    const QByteArray nullPixmap = streamed(qint32{0});
    const auto iconEntry = [&](const QString& fileName) {
        return streamed(qint32{1}) + nullPixmap + streamed(fileName, QSize(16, 16), 0u, 0u);
    };
    const QByteArray qt515Font = header(QMetaType::QFont) + streamed(QString("a"), QString())
                                 + QByteArray(8 + 4 + 1 + 2 + 3 + 2 + 1 + 8 + 2, 0)
                                 + streamed(quint32{0x10000000});
    const QByteArray qt42IconEntries = header(QMetaType::QIcon) + streamed(qint32{1 << 28});
    EXPECT_FALSE(readBoundedVariant(qt515Font, QDataStream::Qt_5_15));
    EXPECT_FALSE(readBoundedVariant(qt42IconEntries, QDataStream::Qt_4_2));

    const std::pair<const char*, QByteArray> cases[] = {
        {"pen", header(QMetaType::QPen) + streamed(quint16{1}, false, 2.0)
                    + written(QBrush(Qt::red), kVersion).mid(5) + streamed(2.0, quint32{1 << 28})},
        {"gradient", header(QMetaType::QBrush)
                         + streamed(quint8{Qt::LinearGradientPattern}, QColor(Qt::red), qint32{0},
                                    qint32{0}, qint32{0}, qint32{0}, quint32{1 << 28})},
        {"polygon", header(QMetaType::QPolygon) + streamed(quint32{1 << 28}, QPoint())},
        {"polygonF", header(QMetaType::QPolygonF) + streamed(quint32{1 << 28}, QPointF())},
        {"ellipse", header(QMetaType::QRegion) + streamed(ellipse)},
        {"many rectangles", header(QMetaType::QRegion) + streamed(manyRects)},
        {"icon engine", header(QMetaType::QIcon) + streamed(QString("svg"), QByteArray(40, 0))},
        {"icon file", header(QMetaType::QIcon) + streamed(QString("QPixmapIconEngine"))
                          + iconEntry("/dev/ptmx")},
        {"theme icon", header(QMetaType::QIcon)
                           + streamed(QString("QIconLoaderEngine"), QString("../../../dev/ptmx"))},
        {"curve", header(QMetaType::QEasingCurve) + curveAtAnAddress.mid(5)},
        {"spline",
         header(QMetaType::QEasingCurve) + written(bezierCurve(), QDataStream::Qt_5_12).mid(5)},
        {"cbor claim",
         header(QMetaType::QCborValue) + streamed(QByteArray::fromHex("9b00000000ffffffff01"))},
        {"cbor depth", header(QMetaType::QCborArray)
                           + streamed(QByteArray(600, '\x81') + QByteArray::fromHex("01"))},
        {"cut-off image", header(QMetaType::QImage)
                              + written(QImage(4, 4, QImage::Format_RGB32), kVersion).mid(5, 30)},
        {"unknown zone", header(QMetaType::QDateTime)
                             + streamed(QDate(2020, 1, 1), QTime(1, 0), qint8{Qt::TimeZone},
                                        QString("Nowhere/Atlantis"))},
        {"unknown offset zone", header(QMetaType::QDateTime)
                                    + streamed(QDate(2020, 1, 1), QTime(1, 0), qint8{Qt::TimeZone},
                                               QString("OffsetFromUtc"), QString("../../x"), 0,
                                               QString(), QString(), 0, QString())},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(readBoundedVariant(bytes, kVersion)) << name;
}

TEST(BoundedVariantForms, WithoutAGuiApplicationPixmapsIconsAndCursorsAreRefusedAsUnreadableHere)
{
    using Outcome = VariantReading::Outcome;
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QByteArray form = written(image, kVersion).mid(5);
    const QByteArray listOfTwo = streamed(quint32{QMetaType::QVariantList}, kNotNull, quint32{2});
    const std::pair<QByteArray, Outcome> cases[] = {
        {header(QMetaType::QPixmap) + form, Outcome::NotReadableHere},
        {header(QMetaType::QBitmap) + form, Outcome::NotReadableHere},
        {header(QMetaType::QIcon) + streamed(QString()), Outcome::NotReadableHere},
        {header(QMetaType::QCursor) + streamed(qint16{0}), Outcome::NotReadableHere},
        {listOfTwo + written(7, kVersion) + header(QMetaType::QPixmap) + form,
         Outcome::NotReadableHere},
        // Damaged wherever it is read: the form is looked over before the want of a GUI.
        {header(QMetaType::QPixmap) + form.left(30), Outcome::Damaged},
        {header(QMetaType::QIcon) + streamed(QString("svg"), QByteArray(40, 0)), Outcome::Damaged},
        {listOfTwo + header(QMetaType::QImage) + form.left(30) + header(QMetaType::QPixmap) + form,
         Outcome::Damaged},
    };
    for (const auto& [bytes, outcome] : cases) {
        SCOPED_TRACE(bytes.toHex().constData());
        EXPECT_FALSE(readBoundedVariant(bytes, kVersion));
        const VariantReading reading = readBoundedVariantWithOutcome(bytes, kVersion);
        EXPECT_EQ(reading.outcome, outcome);
        EXPECT_FALSE(reading.value.isValid());
    }

    // The rest of Qt Gui's values need no application.
    const QVariantList others{image,
                              QFont("Sans"),
                              QPen(Qt::red),
                              QPalette(Qt::red),
                              QKeySequence("Ctrl+Q"),
                              QPolygon(QVector<QPoint>{{1, 2}})};
    const std::optional<QVariant> read = readBoundedVariant(written(others, kVersion), kVersion);
    ASSERT_TRUE(read);
    EXPECT_EQ(written(*read, kVersion), written(others, kVersion));
}

// Written without the library: times in the named zones, in each form that names a zone.
constexpr char kTimesWriter[] = R"(
import struct, sys
def text(s):
    b = s.encode("utf-16-be")
    return struct.pack(">I", len(b)) + b
def time(zone):
    return struct.pack(">IBqIb", 16, 0, 2460000, 3600000, 3) + text(zone)
def offset(zone):
    return (struct.pack(">IBqIb", 16, 0, 2460000, 3600000, 3) + text("OffsetFromUtc") + text(zone)
            + struct.pack(">i", 3600) + text("") + text("") + struct.pack(">i", 0) + text(""))
def listed(record):
    return struct.pack(">IBI", 9, 0, 2) + struct.pack(">IBi", 2, 0, 7) + record
for zone in sys.argv[1:]:
    print(" ".join(r.hex() for r in (time(zone), offset(zone), listed(time(zone)))))
)";

// The forms of `zone`, as Python wrote them.
QList<QByteArrayList> timesIn(const QStringList& zones)
{
    const test::ProcessResult written =
        test::run("python3", QStringList{"-c", kTimesWriter} + zones);
    EXPECT_EQ(written.exitCode, 0) << written.err.constData();
    QList<QByteArrayList> forms;
    for (const QByteArray& line : written.out.trimmed().split('\n'))
        forms << line.split(' ');
    return forms;
}

TEST(BoundedVariantForms, AZoneThatNamesAFileIsRefusedWithoutOpeningIt)
{
    const QString up = "../../../../../../../..";
    const QStringList files{up + "/dev/ptmx",
                            up + test::putNonRegularFile(test::homePath("zone"), "fifo"),
                            up + test::putNonRegularFile(test::homePath("terminal"), "device")};
    const QList<QByteArrayList> hostile = timesIn(files);
    const QStringList honest{"Europe/Berlin", "UTC", "America/Argentina/Buenos_Aires", "UTC+05:30"};
    const QList<QByteArrayList> known = timesIn(honest);
    EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
        for (const QByteArrayList& forms : hostile) {
            for (const QByteArray& form : forms)
                EXPECT_FALSE(readBoundedVariant(QByteArray::fromHex(form), kVersion))
                    << form.constData();
        }
    }));
    for (int zone = 0; zone < honest.size(); ++zone) {
        for (const QByteArray& form : known.value(zone)) {
            const std::optional<QVariant> read =
                readBoundedVariant(QByteArray::fromHex(form), kVersion);
            ASSERT_TRUE(read) << form.constData();
            const QVariant time =
                read->userType() == QMetaType::QVariantList ? read->toList().value(1) : *read;
            EXPECT_EQ(time.toDateTime().timeZone().id(), honest[zone].toUtf8());
        }
    }
}

// Written without the library: images of two-bit pixels, all black, in PNG files that deflate
// shrinks a thousandfold.
constexpr char kImagesWriter[] = R"(
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
def png(width, height):
    row, packer = bytes(1 + (2 * width + 7) // 8), zlib.compressobj(9)
    pixels = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    header = struct.pack(">IIBBBBB", width, height, 2, 0, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")
def image(width, height):
    return struct.pack(">IBi", 70, 0, 1) + png(width, height)
large = image(5000, 5000)
print(image(20000, 20000).hex())
print((struct.pack(">IBI", 9, 0, 4) + large * 4).hex())
print(large.hex())
# Qt 4's form, which settings files hold: no null flags.
print((struct.pack(">Ii", 70, 1) + png(20000, 20000)).hex())
print((struct.pack(">Ii", 70, 1) + png(64, 64)).hex())
)";

// A line of a settings file that holds `bytes` as Qt escapes them, after `start`.
QByteArray settingsLine(const QByteArray& bytes, const QByteArray& start)
{
    const QString path = test::scratchPath("escaped.ini");
    QSettings(path, QSettings::IniFormat).setValue("k", bytes);
    QByteArray line = test::readFile(path).split('\n').value(1);
    QFile::remove(path);
    return line.replace(line.indexOf("@ByteArray("), int(qstrlen("@ByteArray(")), start);
}

TEST(BoundedVariantForms, ImagesAreDecodedOnlyWithinTheirBudget)
{
    const test::ProcessResult written = test::run("python3", {"-c", kImagesWriter});
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();
    const QByteArrayList values = written.out.trimmed().split('\n');
    ASSERT_EQ(values.size(), 5);
    const QByteArray bomb = QByteArray::fromHex(values[0]);
    EXPECT_LT(bomb.size(), 100'000) << "400 megapixels";
    EXPECT_FALSE(readBoundedVariant(bomb, kVersion));
    EXPECT_FALSE(readBoundedVariant(QByteArray::fromHex(values[1]), kVersion)) << "four of 100 MB";
    const std::optional<QVariant> one =
        readBoundedVariant(QByteArray::fromHex(values[2]), kVersion);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->value<QImage>().size(), QSize(5000, 5000));

    // The same in a settings file.
    const QByteArray line = settingsLine(QByteArray::fromHex(values[3]), "@Variant(");
    EXPECT_LT(line.size(), 200'000);
    const ini::Content refused = ini::parse("[a]\n" + line + "\n", ini::Encoding::Latin1);
    EXPECT_EQ(refused.refusedLines, 1);
    EXPECT_FALSE(refused.values.value("a/k").isValid());
    const QByteArray honest = settingsLine(QByteArray::fromHex(values[4]), "@Variant(");
    const ini::Content read = ini::parse("[a]\n" + honest + "\n", ini::Encoding::Latin1);
    EXPECT_EQ(read.refusedLines, 0);
    EXPECT_TRUE(read.values.value("a/k").isValid());

    // A screenshot of an 8K display, which compresses as well, and one of a busy screen.
    QImage blank(7680, 4320, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage busy(2560, 1600, QImage::Format_RGB32);
    for (int y = 0; y < busy.height(); ++y) {
        auto* const line = reinterpret_cast<QRgb*>(busy.scanLine(y));
        for (int x = 0; x < busy.width(); ++x)
            line[x] = qRgb(x * y % 251, (x ^ y) & 0xff, (x + 3 * y) % 253);
    }
    for (const QVariant& screens : {QVariant(blank), QVariant(QVariantList{busy, busy, busy})}) {
        const std::optional<QVariant> read = readBoundedVariant(streamed(screens), kVersion);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, screens);
    }
}

} // namespace
} // namespace crux
