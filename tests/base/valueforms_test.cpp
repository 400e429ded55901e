// The forms of single values that readBoundedVariant looks over before Qt reads them.

#include "base/boundedvariant.h"

#include "base/imagebudget.h"

#include "support/testing.h"

#include <QBitmap>
#include <QCursor>
#include <QDateTime>
#include <QEasingCurve>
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

// Each kind of value is tried in all of these versions. Both sides of the steps that
// valuesOfEveryKind takes are among them: 5.4 and 5.6 for the times, 5.12 and 5.13 for the spline.
constexpr QDataStream::Version kVersions[] = {
    QDataStream::Qt_4_0,  QDataStream::Qt_4_2,  QDataStream::Qt_4_3,  QDataStream::Qt_4_4,
    QDataStream::Qt_4_5,  QDataStream::Qt_5_0,  QDataStream::Qt_5_4,  QDataStream::Qt_5_6,
    QDataStream::Qt_5_12, QDataStream::Qt_5_13, QDataStream::Qt_5_15,
};
// The forms built by hand follow this version unless a test names another. The spline case depends
// on it, as 5.13 writes a spline's points and 5.12 does not.
constexpr auto kVersion = QDataStream::Qt_5_12;
// From version 4.2 on, Qt writes this byte between a variant's type and its value; zero says that
// the value is not null.
constexpr quint8 kNotNull = 0;

// Joins the pieces in the order of the arguments. The C++ type of each one sets its width:
// `qint32{0}` takes four bytes and `2.0` eight, while a QByteArray gets a length of four bytes
// ahead of its own. Bytes that must stand bare are therefore joined with `+`.
template <typename... Pieces>
QByteArray streamedIn(QDataStream::Version version, const Pieces&... pieces)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(version);
    (stream << ... << pieces);
    return bytes;
}

template <typename... Pieces>
QByteArray streamed(const Pieces&... pieces)
{
    return streamedIn(kVersion, pieces...);
}

// A value's header, as Qt writes it before the value's own form.
QByteArray header(int type)
{
    // Four bytes of type and one null flag make five, which is why the tests cut a written value
    // with `.mid(5)` before they put its form behind a header of their own.
    return streamed(quint32(type), kNotNull);
}

QPixmap pixmapOf(int width, int height, QColor color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    // The painter is a temporary, so it has let go of the pixmap before the pixmap is returned.
    QPainter(&pixmap).drawLine(0, 0, width, height);
    return pixmap;
}

QIcon iconOfManySizes()
{
    // Eight pixmaps give the versions that write an icon entry by entry more than one image to get
    // through in a single value.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512})
        icon.addPixmap(pixmapOf(size, size, Qt::darkCyan));
    return icon;
}

// Takes a temporary linear, radial or conical gradient by its base class. Nothing is sliced off,
// as QGradient itself holds the kind and the points of all three.
QBrush gradient(QGradient&& shape)
{
    shape.setColorAt(0, Qt::red);
    shape.setColorAt(0.5, Qt::green);
    shape.setColorAt(1, Qt::blue);
    return QBrush(shape);
}

QEasingCurve bezierCurve()
{
    // The one segment ends at (1, 1), where Qt expects a whole curve to end.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment({0.1, 0.2}, {0.3, 0.4}, {1, 1});
    return curve;
}

QTextFormat textFormat()
{
    // A gradient brush and a list of names are among the properties, so that values lie inside
    // this value.
    QTextCharFormat format;
    format.setFont(QFont("Serif", 13));
    format.setForeground(gradient(QLinearGradient(0, 0, 4, 4)));
    format.setAnchorNames({"a", "b"});
    return format;
}

// Every kind of value that Qt Core, Gui and Widgets write, in lists and maps too.
QVariantMap valuesOfEveryKind(QDataStream::Version version)
{
    QFont font("Sans", 11, QFont::Bold, true);
    font.setFamilies({"Sans", "Noto Sans", "DejaVu Sans"});
    // setDashPattern replaces the DashDotLine style, so the pen is written with a list of its own
    // dashes, the same list whose count is false in the pen case below.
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
    };
    // Before 5.6 Qt reads a zone of a fixed offset as another than it wrote.
    if (version >= QDataStream::Qt_5_6) {
        // The first time falls in the hour that Berlin skips when summer time begins, from 02:00
        // to 03:00 on that day, so the clock there never showed it.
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
    // Taking a QVariant makes Qt write the type and the null flag too, which a bare QImage or
    // QBrush would go without.
    return streamedIn(version, value);
}

// What Qt writes for `value`. Pixmaps and icons, which Qt cannot compare, read as they were
// written come out in the same bytes; a bitmap, which Qt packs anew, in the same pixels.
QByteArray writtenForm(const QVariant& value, QDataStream::Version version)
{
    // An RGB32 image has no colour table, so two bitmaps that show the same pixels are written
    // alike, whichever way their bits are packed.
    if (value.userType() == QMetaType::QBitmap)
        return written(value.value<QBitmap>().toImage().convertToFormat(QImage::Format_RGB32),
                       version);
    return written(value, version);
}

TEST(BoundedVariantForms, EveryKindOfValueIsReadBackInEveryVersion)
{
    // Has to exist before the first pixmap, icon or cursor is made and, as the first local,
    // outlives them all.
    const QGuiApplication app(test::argc, test::argv);
    for (const QDataStream::Version version : kVersions) {
        // Made anew in each round, since the version decides whether the times and the spline take
        // part.
        const QVariantMap values = valuesOfEveryKind(version);
        for (auto value = values.begin(); value != values.end(); ++value) {
            SCOPED_TRACE(QString("%1 in %2").arg(value.key()).arg(version));
            const QByteArray bytes = written(*value, version);
            const std::optional<QVariant> read = readBoundedVariant(bytes, version);
            // Leaves the whole test at the first value refused, because the lines below look into
            // the optional.
            ASSERT_TRUE(read);
            EXPECT_TRUE(read->isValid());
            // Both sides are written once more in the same version, so what an old form leaves
            // out, such as a font's list of families, is missing from both.
            EXPECT_EQ(writtenForm(*read, version), writtenForm(*value, version));
        }
    }
}

TEST(BoundedVariantForms, FormsThatQtWouldTrustAreRefused)
{
    const QGuiApplication app(test::argc, test::argv);
    // Takes the place of the function's address in a curve's form. That begins after four bytes of
    // type, one null flag and one byte for the curve's own type: 4 + 1 + 1 = 6, the offset used
    // below.
    const QByteArray foreignFunction = QByteArray::fromHex("00007f0012345670");
    QByteArray curveAtAnAddress = written(QEasingCurve(QEasingCurve::InBack), kVersion);
    curveAtAnAddress.replace(6, 8, foreignFunction);
    // Only twenty bytes, four and a rectangle of sixteen, yet the ellipse is 1 << 20 = 1,048,576
    // units wide and high. The size of a form does not tell how much work its region makes.
    const QByteArray ellipse = streamed(qint32{2}, QRect(0, 0, 1 << 20, 1 << 20));
    // Here all the bytes claimed are present, 9000 rectangles of sixteen bytes or 144,000 in all,
    // so the refusal cannot come from a form that is too short.
    const QByteArray manyRects = streamed(qint32{10}, quint32{9000}) + QByteArray(9000 * 16, 1);
    const QByteArray nullPixmap = streamed(qint32{0});
    // One icon entry: the count, a null pixmap, a file name, a size, and zeros for mode and state.
    // With the pixmap null, Qt would turn to the file name for the picture.
    const auto iconEntry = [&](const QString& fileName) {
        return streamed(qint32{1}) + nullPixmap + streamed(fileName, QSize(16, 16), 0u, 0u);
    };
    // In 5.15 a font's form ends with its list of families. The 31 zero bytes fill the fields
    // before it, and the list then claims 0x10000000 names where the bytes stop.
    const QByteArray qt515Font = header(QMetaType::QFont) + streamed(QString("a"), QString())
                                 + QByteArray(8 + 4 + 1 + 2 + 3 + 2 + 1 + 8 + 2, 0)
                                 + streamed(quint32{0x10000000});
    // In 4.2 an icon's form starts with the number of its entries; this one claims 1 << 28 and
    // holds none. It and the font are checked apart from the table, which is read as 5.12.
    const QByteArray qt42IconEntries = header(QMetaType::QIcon) + streamed(qint32{1 << 28});
    EXPECT_FALSE(readBoundedVariant(qt515Font, QDataStream::Qt_5_15));
    EXPECT_FALSE(readBoundedVariant(qt42IconEntries, QDataStream::Qt_4_2));

    // The first four claim 1 << 28 = 268,435,456 dashes, stops or points and hold one at most; at
    // eight bytes a point, the polygon would take 2 GiB. The region forms pass through `streamed`
    // once more because a region's form starts with its length in bytes. The cut-off image keeps
    // 30 bytes: a marker of four and 26 of a PNG file, whose signature and first chunk alone take
    // 33.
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
    // A case that fails does not stop the others, and its name tells which it was.
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(readBoundedVariant(bytes, kVersion)) << name;
}

TEST(BoundedVariantForms, WithoutAGuiApplicationPixmapsIconsAndCursorsAreRefused)
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    // Qt writes a pixmap in the form of an image, so these bytes behind a pixmap's header are
    // complete, and only the lack of an application is left as a reason to refuse them.
    const QByteArray form = written(image, kVersion).mid(5);
    for (const int type : {QMetaType::QPixmap, QMetaType::QBitmap})
        EXPECT_FALSE(readBoundedVariant(header(type) + form, kVersion)) << type;
    // An empty engine name is a null icon; even this is refused, as is the cursor below, which has
    // a plain shape and no picture.
    EXPECT_FALSE(readBoundedVariant(header(QMetaType::QIcon) + streamed(QString()), kVersion));
    EXPECT_FALSE(readBoundedVariant(header(QMetaType::QCursor) + streamed(qint16{0}), kVersion));

    // The rest of Qt Gui's values need no application.
    const QVariantList others{image,
                              QFont("Sans"),
                              QPen(Qt::red),
                              QPalette(Qt::red),
                              QKeySequence("Ctrl+Q"),
                              QPolygon(QVector<QPoint>{{1, 2}})};
    // One list carries all the values, so a refusal of any of them would lose the whole of it.
    const std::optional<QVariant> read = readBoundedVariant(written(others, kVersion), kVersion);
    ASSERT_TRUE(read);
    EXPECT_EQ(written(*read, kVersion), written(others, kVersion));
}

} // namespace
} // namespace crux
