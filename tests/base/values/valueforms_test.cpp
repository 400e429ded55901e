// The forms of single values that readBoundedVariant looks over before Qt reads them.

#include "base/values/boundedvariant.h"

#include "base/ini/iniformat.h"
#include "base/values/imagebudget.h"
#include "base/values/timezoneids.h"

#include "support/testing.h"
#include "support/valuekinds.h"

#include <QBitmap>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCursor>
#include <QDateTime>
#include <QDir>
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

// Only 4.0 comes before the null flag, which Qt writes from 4.2 on, so both layouts of a value's
// header are read.
constexpr QDataStream::Version kVersions[] = {
    QDataStream::Qt_4_0,  QDataStream::Qt_4_2,  QDataStream::Qt_4_3,  QDataStream::Qt_4_4,
    QDataStream::Qt_4_5,  QDataStream::Qt_5_0,  QDataStream::Qt_5_4,  QDataStream::Qt_5_6,
    QDataStream::Qt_5_12, QDataStream::Qt_5_13, QDataStream::Qt_5_15,
};
// Bytes built by hand have this version's form unless a test names another. A spline's points are
// not yet part of it, which the spline case needs.
constexpr auto kVersion = QDataStream::Qt_5_12;
// Says that a value is not null. Forms older than 4.2 lack this byte, so `header` fits only the
// later ones.
constexpr quint8 kNotNull = 0;

using test::streamed;
using test::streamedIn;

// A value's header, as Qt writes it before the value's own form.
QByteArray header(int type)
{
    // Five bytes, four of type and one null flag; `.mid(5)` takes the same five off a written
    // value to leave its bare form.
    return streamed(quint32(type), kNotNull);
}

QEasingCurve bezierCurve()
{
    // A spline takes its shape from these points alone, and the last of them lies at (1, 1), where
    // Qt expects a curve to end.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0.1, 0.2}, {0.3, 0.4}, {1, 1});
    return curve;
}

QByteArray written(const QVariant& value, QDataStream::Version version)
{
    // As a QVariant, the value is written with its header. Before 4.2 that header is four bytes
    // long, so cutting five off the result is right only for later versions.
    return streamedIn(version, value);
}

TEST(BoundedVariantForms, EveryKindOfValueIsReadBackInEveryVersion)
{
    // Pixmaps, icons and cursors can be made only while the application exists, so it comes first
    // and goes last.
    const QGuiApplication app(test::argc, test::argv);
    // Qt writes a host's type by name and looks the name up when it reads, so the type has to be
    // registered before the first value is read.
    test::registerHostType();
    for (const QDataStream::Version version : kVersions) {
        for (const test::ValueKind& kind : test::valueKinds(version)) {
            SCOPED_TRACE(QString("%1 in %2").arg(kind.name).arg(version));
            const QVariant value = kind.make();
            const std::optional<QVariant> read =
                readBoundedVariant(written(value, version), version);
            ASSERT_TRUE(read);
            EXPECT_TRUE(read->isValid());
            // Variants are not compared directly, since Qt cannot compare the pixmaps and icons in
            // them by their content.
            EXPECT_EQ(test::comparable(*read, version), test::comparable(value, version));
        }
    }
}

TEST(BoundedVariantForms, FormsThatQtWouldTrustAreRefused)
{
    const QGuiApplication app(test::argc, test::argv);
    QEasingCurve custom;
    // The lambda captures nothing and so converts to the plain function pointer that Qt takes.
    // Which function a custom curve had cannot be told from its type, unlike that of Qt's own
    // curves, so there is nothing to put in its place when it is read.
    custom.setCustomType([](qreal progress) { return progress * progress; });
    // Twenty bytes describe an ellipse 1 << 20 = 1,048,576 units wide and high, so a check of the
    // length alone would let it through.
    const QByteArray ellipse = streamed(qint32{2}, QRect(0, 0, 1 << 20, 1 << 20));
    // Complete to the last byte: 9000 rectangles of sixteen bytes are the 144,000 that follow. It
    // is their number that has to lead to the refusal.
    const QByteArray manyRects = streamed(qint32{10}, quint32{9000}) + QByteArray(9000 * 16, 1);
    const QByteArray nullPixmap = streamed(qint32{0});
    // An entry whose pixmap is null but which has a file name; Qt would load the picture from that
    // file. The two last zeros are the icon's mode and state.
    const auto iconEntry = [&](const QString& fileName) {
        return streamed(qint32{1}) + nullPixmap + streamed(fileName, QSize(16, 16), 0u, 0u);
    };
    // The 31 zero bytes fill a font's fields up to its list of families, which ends the form in
    // 5.15 and here claims 0x10000000 names with none behind it.
    const QByteArray qt515Font = header(QMetaType::QFont) + streamed(QString("a"), QString())
                                 + QByteArray(8 + 4 + 1 + 2 + 3 + 2 + 1 + 8 + 2, 0)
                                 + streamed(quint32{0x10000000});
    // In 4.2 the number of entries comes straight after the header, without the name of an engine.
    // This form and the font's need versions of their own and so stay out of the table.
    const QByteArray qt42IconEntries = header(QMetaType::QIcon) + streamed(qint32{1 << 28});
    EXPECT_FALSE(readBoundedVariant(qt515Font, QDataStream::Qt_5_15));
    EXPECT_FALSE(readBoundedVariant(qt42IconEntries, QDataStream::Qt_4_2));

    // The table holds false counts, such as 1 << 28 dashes with none behind them, and forms that
    // are complete but would have Qt load a file, pick an engine or look up a zone by the name
    // they give. The custom curve is passed as Qt wrote it, header included; forms that come from
    // `written` behind a new header first lose their own five bytes. In the depth case one byte is
    // repeated 600 times, each a further level of nesting.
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
        {"custom curve", written(custom, kVersion)},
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
    // All cases are tried even after one has failed, and the name tells them apart.
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(readBoundedVariant(bytes, kVersion)) << name;
}

// Qt writes the address that a curve's function has in the writing process, where alone it holds.
TEST(BoundedVariantForms, ACurveOfQtsOwnTypeIsReadWithThisProcesssFunction)
{
    constexpr int kFunctionAt = 4 + 1 + 1; // after the value's type, its null flag, the curve's
    const QByteArray foreignFunction = QByteArray::fromHex("00007f0012345670");
    for (const QEasingCurve::Type type : {QEasingCurve::InOutQuad, QEasingCurve::SineCurve}) {
        QByteArray bytes = written(QEasingCurve(type), kVersion);
        // Makes sure that Qt did write an address at this offset; otherwise the replacement below
        // would change some other field and the test would show nothing.
        ASSERT_NE(bytes.mid(kFunctionAt, 8), QByteArray(8, 0)) << bytes.toHex().constData();
        // Eight bytes give way to eight, so the fields after the address stay where they were.
        bytes.replace(kFunctionAt, 8, foreignFunction);
        const std::optional<QVariant> read = readBoundedVariant(bytes, kVersion);
        ASSERT_TRUE(read) << type;
        const QEasingCurve curve = read->toEasingCurve();
        // Curves are equal only if their functions are too, so this fails if the address from the
        // bytes was kept.
        EXPECT_EQ(curve, QEasingCurve(type));
        // Calls the function that the curve holds, which shows that it can be used and not just
        // compared.
        EXPECT_EQ(curve.valueForProgress(0.25), QEasingCurve(type).valueForProgress(0.25));
    }
}

// `value` as Qt writes it, with a byte of its first image's pixels changed: the file still has
// all its chunks, but its pixels no longer decode.
QByteArray withDamagedPixels(const QVariant& value, QDataStream::Version version)
{
    // Works on the written bytes, so the value itself stays as it was and can be written again
    // undamaged.
    QByteArray bytes = written(value, version);
    const int pixels = bytes.indexOf("IDAT");
    // An ASSERT cannot stand here, because it returns without a value and this function has to
    // return one.
    EXPECT_GT(pixels, 0);
    // The name IDAT takes four bytes and the header of the compressed stream two, so the sixth
    // byte on from the name is the first of the compressed data. The exclusive or with a number
    // other than zero changes it for certain, and the length stays as it was.
    bytes[pixels + 6] = char(bytes[pixels + 6] ^ 0x5a);
    return bytes;
}

// Qt reads the rest of the value from wherever the decoder gave up, inside the pixels.
TEST(BoundedVariantForms, AnImageInsideAValueMustDecodeAndEndWhereItsFileEnds)
{
    // A pen of a texture in the cache's form, whose image is no pixmap, in a process without a GUI.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QPen textured(QBrush(image), 2);
    // The undamaged pen has to be read, or the refusal in the next line could have any other
    // cause.
    ASSERT_TRUE(readBoundedVariant(written(textured, kVersion), kVersion));
    EXPECT_FALSE(readBoundedVariant(withDamagedPixels(textured, kVersion), kVersion));

    // Built only now, so that the pen above is read without an application. The pixmaps below
    // could not be made earlier.
    const QGuiApplication app(test::argc, test::argv);
    // A pen of a textured brush in Qt 4.0's form, as settings files hold it; then its dashes.
    const QByteArray pen = QByteArray::fromBase64(
        "AAAATVFACAAAAAAAABgB//8AAAAAAAAAAAAAAAGJUE5HDQoaCgAAAA1JSERSAAAAKAAAAB4IAgAAANG/y4oAAAAJcEhZ"
        "cwAAD2EAAA9hAag/p2kAAAApSURBVK2J7c0xAQAACAMgtX9nreC3BwrQWxkTesVisVgsFovFYrFY/HDXRgE7ZFyVJAAA"
        "AABJRU5ErkJggkAAAAAAAAAAAAAAAA==");
    // The version has to be the one that wrote the pen: a later one would take the first byte
    // after the type for a null flag and read everything behind it one byte off.
    EXPECT_FALSE(readBoundedVariant(pen, QDataStream::Qt_4_0));
    const QBrush texture(test::pixmapOf(8, 8, Qt::red).toImage());
    QPalette palette;
    // Sets this role's brush in all of the palette's colour groups, so more brushes follow the one
    // whose image is damaged.
    palette.setBrush(QPalette::Window, texture);
    const QVariant values[] = {QPen(texture, 2), texture, palette,
                               QIcon(test::pixmapOf(16, 16, Qt::red)),
                               QCursor(test::pixmapOf(16, 16, Qt::black), 1, 1)};
    for (const QDataStream::Version version : {QDataStream::Qt_4_0, kVersion}) {
        for (const QVariant& value : values) {
            SCOPED_TRACE(QString("%1 in %2").arg(value.typeName()).arg(version));
            // Again the honest bytes come first, for all five values in both versions, so that
            // what happens to the damaged ones can be put down to the one changed byte.
            ASSERT_TRUE(readBoundedVariant(written(value, version), version));
            // Refused, or read as nothing where nothing follows the image, as in Qt 4.0's icons.
            const std::optional<QVariant> damaged =
                readBoundedVariant(withDamagedPixels(value, version), version);
            EXPECT_FALSE(damaged && damaged->isValid());
        }
    }
}

// Qt takes a time's kind as it comes, and breaks on one that it does not know.
TEST(BoundedVariantForms, ATimeOfAKindThatQtNeverWroteIsRefused)
{
    // Builds a time with any kind, also one that Qt would not write. The null flag is there only
    // from 4.2 on, and the date goes through `streamedIn` because its width depends on the
    // version: four bytes before 5.0, eight since.
    const auto time = [](QDataStream::Version version, qint8 kind) {
        const QByteArray header = version >= QDataStream::Qt_4_2
                                      ? streamed(quint32{QMetaType::QDateTime}, kNotNull)
                                      : streamed(quint32{QMetaType::QDateTime});
        // The offset of 3600 seconds belongs to the form only for some kinds and versions.
        // Elsewhere its four bytes are left over behind the value, which is no reason for a
        // refusal.
        return header + streamedIn(version, QDate(2024, 1, 1), QTime(12, 0), kind, qint32{3600});
    };
    // Time zones came with Qt 5.2, so a form of 5.0 cannot hold one, though the kind is a known
    // one. In the current form 4 is the first number after the last kind, Qt::TimeZone, which is
    // 3.
    const std::pair<QDataStream::Version, qint8> refused[] = {
        {QDataStream::Qt_5_0, Qt::TimeZone},
        {QDataStream::Qt_5_0, -126},
        {QDataStream::Qt_5_2, -125},
        {kVersion, 4},
        {kVersion, -125},
    };
    for (const auto& [version, kind] : refused)
        EXPECT_FALSE(readBoundedVariant(time(version, kind), version)) << version << " " << kind;
    // The counterpart of the table above: three known kinds are read in four versions, so the
    // check cannot simply refuse what is old.
    for (const qint8 kind : {Qt::LocalTime, Qt::UTC, Qt::OffsetFromUTC}) {
        for (const QDataStream::Version version :
             {QDataStream::Qt_4_0, QDataStream::Qt_5_0, QDataStream::Qt_5_1, kVersion}) {
            const std::optional<QVariant> read = readBoundedVariant(time(version, kind), version);
            ASSERT_TRUE(read) << version << " " << kind;
            // Compares the date alone and leaves the time of day unchecked.
            EXPECT_EQ(read->toDateTime().date(), QDate(2024, 1, 1));
        }
    }
}

TEST(BoundedVariantForms, WithoutAGuiApplicationPixmapsIconsAndCursorsAreRefusedAsUnreadableHere)
{
    using Outcome = VariantReading::Outcome;
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    // An image's form without its header. A pixmap has the same form, so behind a pixmap's header
    // it is a whole value that only lacks an application.
    const QByteArray form = written(image, kVersion).mid(5);
    // The opening of a list that still needs two whole values behind it; the cases add them with
    // their own headers.
    const QByteArray listOfTwo = streamed(quint32{QMetaType::QVariantList}, kNotNull, quint32{2});
    // When a value is both damaged and in need of an application, Damaged has to win. The last
    // case shows it inside a list: the image is cut after 30 bytes and a whole pixmap follows, so
    // neither the order nor the bytes that come after may hide the damage.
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
    // readBoundedVariant gives the same empty result for both reasons, and only the outcome tells
    // them apart, so each case goes through both functions.
    for (const auto& [bytes, outcome] : cases) {
        SCOPED_TRACE(bytes.toHex().constData());
        EXPECT_FALSE(readBoundedVariant(bytes, kVersion));
        const VariantReading reading = readBoundedVariantWithOutcome(bytes, kVersion);
        EXPECT_EQ(reading.outcome, outcome);
        // A reading that failed must not hand out a part of the value.
        EXPECT_FALSE(reading.value.isValid());
    }

    // The rest of Qt Gui's values need no application.
    const QVariantList others{image,
                              QFont("Sans"),
                              QPen(Qt::red),
                              QPalette(Qt::red),
                              QKeySequence("Ctrl+Q"),
                              QPolygon(QVector<QPoint>{{1, 2}})};
    // A single refusal among these would cost the whole list, so one reading is enough for all of
    // them.
    const std::optional<QVariant> read = readBoundedVariant(written(others, kVersion), kVersion);
    ASSERT_TRUE(read);
    EXPECT_EQ(written(*read, kVersion), written(others, kVersion));
}

// Written without the library: times in the named zones, in each form that names a zone.
constexpr char kTimesWriter[] = R"(
import struct, sys
def text(s):
    b = s.encode("utf-16-be", "surrogatepass")
    return struct.pack(">I", len(b)) + b
def time(zone):
    return struct.pack(">IBqIb", 16, 0, 2460000, 3600000, 3) + text(zone)
def offset(zone):
    return (struct.pack(">IBqIb", 16, 0, 2460000, 3600000, 3) + text("OffsetFromUtc") + text(zone)
            + struct.pack(">i", 3600) + text("") + text("") + struct.pack(">i", 0) + text(""))
def listed(record):
    return struct.pack(">IBI", 9, 0, 2) + struct.pack(">IBi", 2, 0, 7) + record
for zone in sys.argv[1:]:
    zone = bytes.fromhex(zone).decode()
    print(" ".join(r.hex() for r in (time(zone), offset(zone), listed(time(zone)))))
)";

// The forms of each of `zones`, as Python wrote them.
QList<QByteArrayList> timesIn(const QStringList& zones)
{
    // Zones are passed as hexadecimal text, since one of the tests has a zero character in a name
    // and an argument of a process would end there.
    QStringList arguments{"-c", kTimesWriter};
    for (const QString& zone : zones)
        arguments << zone.toUtf8().toHex();
    const test::ProcessResult written = test::run("python3", arguments);
    EXPECT_EQ(written.exitCode, 0) << written.err.constData();
    // Python prints one line for each zone with three forms on it: the time, the time with an
    // offset zone, and a list of the number 7 and the time. All are in hexadecimal, so neither a
    // space nor a line end can be part of the data.
    QList<QByteArrayList> forms;
    for (const QByteArray& line : written.out.trimmed().split('\n'))
        forms << line.split(' ');
    return forms;
}

// A zone's file is looked at, never opened: what stands there decides, wherever a link leads.
TEST(BoundedVariantForms, AZoneIsANameOfTheDatabasesFormWhoseFileIsRegular)
{
    // A small zone folder of the test's own, so that the results do not depend on what the system
    // has installed.
    const QString folder = test::scratchPath("zoneinfo");
    test::writeFile(folder + "/Area/City", "TZif");
    QDir().mkpath(folder + "/Old");
    // The target is resolved from the folder of the link, so `../Area/City` leads from `Old` back
    // to the regular file above.
    QFile::link("../Area/City", folder + "/Old/Name");
    test::putNonRegularFile(folder + "/Pipe", "fifo");
    test::putNonRegularFile(folder + "/Terminal", "device");
    test::putNonRegularFile(folder + "/Area/Folder", "folder");
    QFile::link("Pipe", folder + "/ToPipe");
    // Five bytes of `Area/` and the rest in x make exactly kMaxTimeZoneIdLength bytes, so that
    // adding one more below passes the bound.
    const QByteArray longest = QByteArray("Area/") + QByteArray(kMaxTimeZoneIdLength - 5, 'x');
    // Cut to 205 bytes, because the part after the slash has to be a file's name, and file systems
    // on Linux commonly allow 255 bytes for one.
    test::writeFile(folder + "/" + longest.left(5 + 200), "TZif");
    // Missing also stands for names that are not of the database's form, even where a file is to
    // be found: `Old/../Area/City` and the absolute path both lead to the regular file and still
    // count as missing. Other is for names of good form where something else than a file stands,
    // be it directly or at the end of a link.
    const std::pair<QByteArray, ZoneFile> cases[] = {
        {"Area/City", ZoneFile::Regular},
        {"Old/Name", ZoneFile::Regular},
        {"Pipe", ZoneFile::Other},
        {"ToPipe", ZoneFile::Other},
        {"Terminal", ZoneFile::Other},
        {"Area/Folder", ZoneFile::Other},
        {"Area", ZoneFile::Other},
        {"Area/Town", ZoneFile::Missing},
        {"Old/../Area/City", ZoneFile::Missing},
        {"./Area/City", ZoneFile::Missing},
        {"Area//City", ZoneFile::Missing},
        {"Area/City/", ZoneFile::Missing},
        {folder.toUtf8() + "/Area/City", ZoneFile::Missing},
        {QByteArray("Area/City\0x", 11), ZoneFile::Missing},
        {"Area/Cit y", ZoneFile::Missing},
        {"", ZoneFile::Missing},
        {longest.left(5 + 200), ZoneFile::Regular},
        {longest + "x", ZoneFile::Missing},
        {QByteArray(3000, 'A'), ZoneFile::Missing},
    };
    // Runs in a process of its own, since opening a pipe that nobody writes to would block and
    // hang the whole test program.
    EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
        for (const auto& [id, file] : cases)
            EXPECT_EQ(zoneFileIn(QFile::encodeName(folder), id), file) << id.constData();
    }));
}

TEST(BoundedVariantForms, AZoneThatNamesAnythingButAZoneFileIsRefusedWithoutOpeningIt)
{
    // Eight steps up are more than enough from a folder such as /usr/share/zoneinfo, three levels
    // deep, because `..` at the root stays at the root. The absolute paths appended to it below
    // are then found from there.
    const QString up = "../../../../../../../..";
    // The name with a zero character is given its length, 13 + 1 + 2 = 16, or the string would end
    // at `Europe/Berlin`, as it would for any function that reads up to the zero.
    const QStringList hostile{up + "/dev/ptmx",
                              "../../dev/ptmx",
                              up + test::putNonRegularFile(test::homePath("zone"), "fifo"),
                              up + test::putNonRegularFile(test::homePath("terminal"), "device"),
                              "/dev/tty",
                              "/proc/self/fd/0",
                              QString::fromUtf8("Europe/Berlin\0/x", 16),
                              QString(3000, 'A'),
                              "Nowhere/Atlantis"};
    const QList<QByteArrayList> refused = timesIn(hostile);
    // One line must have come back for each name; with fewer, some names would go untested without
    // notice.
    ASSERT_EQ(refused.size(), hostile.size());
    // An attempt to open one of the pipes would hang, so the readings are done in a process that
    // can be given up.
    EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
        for (const QByteArrayList& forms : refused) {
            for (const QByteArray& form : forms)
                EXPECT_FALSE(readBoundedVariant(QByteArray::fromHex(form), kVersion))
                    << form.left(200).constData();
        }
    }));
}

// Qt opens every zone of the database, also those that it does not list as available.
TEST(BoundedVariantForms, AZoneOfEveryFormIsRead)
{
    // These names are offsets that Qt knows by itself, without a file in the zone folder.
    QStringList honest{"UTC", "UTC+05:30", "UTC-01"};
    QStringList missing;
    // Zones that this system cannot open are set aside, as their refusal would say nothing about
    // the check.
    for (const QString& zone : test::zoneIdsOfEveryForm())
        (QTimeZone(zone.toUtf8()).isValid() ? honest : missing) << zone;
    const QList<QByteArrayList> known = timesIn(honest);
    ASSERT_EQ(known.size(), honest.size());
    // The index keeps the name and its forms together, since the lines come back in the order of
    // the arguments.
    for (int zone = 0; zone < honest.size(); ++zone) {
        for (const QByteArray& form : known[zone]) {
            const std::optional<QVariant> read =
                readBoundedVariant(QByteArray::fromHex(form), kVersion);
            ASSERT_TRUE(read) << honest[zone] << ": " << form.constData();
            // In the third form the time is the second element of a list, behind the number 7.
            const QVariant time =
                read->userType() == QMetaType::QVariantList ? read->toList().value(1) : *read;
            // The form with an offset zone has to keep its name as well, and not come back as a
            // bare offset.
            EXPECT_EQ(time.toDateTime().timeZone().id(), honest[zone].toUtf8());
        }
    }
    // Comes last, so that the zones present are checked in any case; the skip then tells which
    // ones were not.
    if (!missing.isEmpty())
        GTEST_SKIP() << "the system's zone folder lacks " << missing.join(", ");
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
    // The QSettings object is a temporary and writes its file when it is destroyed, at the end of
    // this statement. The file can therefore be read in the next one.
    QSettings(path, QSettings::IniFormat).setValue("k", bytes);
    QByteArray line = test::readFile(path).split('\n').value(1);
    QFile::remove(path);
    // Only the opening is exchanged. The escaped bytes and the closing bracket are the same in
    // both notations, so the line now reads as a variant.
    return line.replace(line.indexOf("@ByteArray("), int(qstrlen("@ByteArray(")), start);
}

TEST(BoundedVariantForms, ImagesAreDecodedOnlyWithinTheirBudget)
{
    const test::ProcessResult written = test::run("python3", {"-c", kImagesWriter});
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();
    const QByteArrayList values = written.out.trimmed().split('\n');
    // The script prints five values, and the indexes below follow their order.
    ASSERT_EQ(values.size(), 5);
    const QByteArray bomb = QByteArray::fromHex(values[0]);
    EXPECT_LT(bomb.size(), 100'000) << "400 megapixels";
    // The file is small, so the refusal has to rest on the size that the image would have once
    // decoded: 20000 x 20000 pixels.
    EXPECT_FALSE(readBoundedVariant(bomb, kVersion));
    // An image of 5000 x 5000 pixels takes 100 MB at four bytes a pixel. One alone is read below,
    // while four in a list are refused, so the budget is shared by all the images of a value and
    // not granted to each.
    EXPECT_FALSE(readBoundedVariant(QByteArray::fromHex(values[1]), kVersion)) << "four of 100 MB";
    const std::optional<QVariant> one =
        readBoundedVariant(QByteArray::fromHex(values[2]), kVersion);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->value<QImage>().size(), QSize(5000, 5000));

    // The same in a settings file.
    const QByteArray line = settingsLine(QByteArray::fromHex(values[3]), "@Variant(");
    EXPECT_LT(line.size(), 200'000);
    const ini::Content refused = ini::parse("[a]\n" + line + "\n", ini::Encoding::Latin1);
    // A line whose value is refused is not lost: it is kept as it stands under its key, and the
    // key has no value to read.
    EXPECT_TRUE(refused.verbatim.contains("a/k"));
    EXPECT_FALSE(refused.values.value("a/k").isValid());
    const QByteArray honest = settingsLine(QByteArray::fromHex(values[4]), "@Variant(");
    const ini::Content read = ini::parse("[a]\n" + honest + "\n", ini::Encoding::Latin1);
    // The small image goes through the same steps, so the refusal above comes from the size and
    // not from the way the line was made.
    EXPECT_TRUE(read.verbatim.isEmpty());
    EXPECT_TRUE(read.values.value("a/k").isValid());

    // A screenshot of an 8K display, which compresses as well, and one of a busy screen.
    QImage blank(7680, 4320, QImage::Format_RGB32);
    // 7680 x 4320 pixels at four bytes each are about 133 MB, more than one of the images above,
    // and still have to fit into the budget.
    blank.fill(Qt::white);
    QImage busy(2560, 1600, QImage::Format_RGB32);
    for (int y = 0; y < busy.height(); ++y) {
        // RGB32 has one QRgb of four bytes for each pixel, so a line can be written as an array.
        // The remainders and the mask keep the colours below 256.
        auto* const line = reinterpret_cast<QRgb*>(busy.scanLine(y));
        for (int x = 0; x < busy.width(); ++x)
            line[x] = qRgb(x * y % 251, (x ^ y) & 0xff, (x + 3 * y) % 253);
    }
    // The plain screen shrinks a great deal and the busy ones far less. Three of the latter come
    // to about 49 MB decoded, so a list of images is not refused as such.
    for (const QVariant& screens : {QVariant(blank), QVariant(QVariantList{busy, busy, busy})}) {
        const std::optional<QVariant> read = readBoundedVariant(streamed(screens), kVersion);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, screens);
    }
}

} // namespace
} // namespace crux
