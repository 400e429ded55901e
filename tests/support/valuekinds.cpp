/*
 * Supplies named factories for sample Qt values and turns values into bytes that a test can
 * compare. Small helpers build the samples that take several steps, and `valueKinds` wraps them in
 * callables, so listing the kinds builds no pixmap, font or cursor; that happens when `make` runs.
 * The stream version decides which time zone and spline kinds join the list. `comparable` walks
 * lists and maps recursively and streams the pieces it finds, treating bitmaps and, on request,
 * curves specially. `registerHostType` has to run before the host type's value is streamed.
 */
#include "support/valuekinds.h"

#include <QBitmap>
#include <QBrush>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCursor>
#include <QDateTime>
#include <QEasingCurve>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QMatrix4x4>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPolygon>
#include <QQuaternion>
#include <QRegion>
#include <QSizePolicy>
#include <QTextCharFormat>
#include <QTextLength>
#include <QTimeZone>
#include <QTransform>
#include <QUrl>
#include <QUuid>
#include <QVector3D>

namespace crux::test {
namespace {

// Taking an rvalue reference lets callers pass a temporary linear, radial or conical gradient and
// still have its stops set here. The brush keeps its own copy, so nothing refers to the temporary
// afterwards.
QBrush gradient(QGradient&& shape)
{
    shape.setColorAt(0, Qt::red);
    shape.setColorAt(0.5, Qt::green);
    shape.setColorAt(1, Qt::blue);
    return QBrush(shape);
}

QIcon iconOfManySizes()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(pixmapOf(size, size, Qt::darkCyan));
    return icon;
}

QPen pen()
{
    QPen pen(gradient(QRadialGradient(5, 5, 3)), 2.5, Qt::DashDotLine);
    // Setting a pattern turns the pen's style into Qt::CustomDashLine, replacing the DashDotLine
    // given above. The entries alternate dash and gap, so their count must be even: dash 1, gap 2,
    // dash 3, gap 4.
    pen.setDashPattern({1, 2, 3, 4});
    return pen;
}

QImage texture()
{
    QImage texture(8, 8, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels; without the fill, two calls could give different
    // textures.
    texture.fill(Qt::magenta);
    return texture;
}

QFont font()
{
    QFont font("Sans", 11, QFont::Bold, true);
    font.setFamilies({"Sans", "Noto Sans", "DejaVu Sans"});
    return font;
}

// Returning the base class loses nothing: QTextFormat itself holds the properties and remembers
// that this is a character format.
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
    // Text and integer keys are mixed on purpose of coverage: "list" and 7 here, and 3 in the map
    // inside the array.
    map.insert(QString("list"), QCborArray{1, 2.5, QCborMap{{3, "x"}}});
    map.insert(7, QCborValue(QDateTime(QDate(2024, 5, 6), QTime(7, 8), Qt::UTC)));
    return map;
}

QEasingCurve spline()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts implicitly at (0, 0) and has to end at (1, 1) to be a valid easing curve,
    // so the last point can't be changed freely.
    curve.addCubicBezierSegment({0.1, 0.2}, {0.3, 0.4}, {1, 1});
    return curve;
}

QEasingCurve springy()
{
    QEasingCurve curve(QEasingCurve::OutElastic);
    curve.setAmplitude(1.5);
    curve.setPeriod(0.25);
    return curve;
}

// Alternates maps and lists several levels deep, with an empty list at the bottom, to exercise the
// recursion in `comparable`. The hash has a single entry, so its unspecified iteration order can't
// make two writes differ.
QVariant nested()
{
    const QVariantMap inner{{"point", QPoint(1, 2)}, {"list", QVariantList{1, QVariantList{2, 3}}}};
    return QVariantMap{{"outer", QVariantList{inner, QVariantMap{{"empty", QVariantList()}}}},
                       {"hash", QVariantHash{{"a", QStringList{"x", "y"}}}}};
}

// Spells out the signs so that ids differing only in them stay distinct, and turns other
// punctuation into "_". With the prefix "zone_", "Etc/GMT+5" becomes "zone_Etc_GMTplus5". The
// prefix is taken unchanged, so it must already suit a kind's name.
QString kindName(const QString& prefix, const QString& id)
{
    QString name = prefix;
    for (const QChar c : id)
        name += c == '+'               ? QString("plus")
                : c == '-'             ? QString("minus")
                : c.isLetterOrNumber() ? QString(c)
                                       : QString("_");
    return name;
}

} // namespace

QDataStream& operator<<(QDataStream& stream, const HostPoint& point)
{
    // The reading operator takes the fields in this same order; change both together. Each field
    // is a qint32, so a point takes 8 bytes.
    return stream << point.x << point.y;
}

QDataStream& operator>>(QDataStream& stream, HostPoint& point)
{
    return stream >> point.x >> point.y;
}

void registerHostType()
{
    qRegisterMetaTypeStreamOperators<HostPoint>("HostPoint");
}

QPixmap pixmapOf(int width, int height, QColor color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    // The painter is a temporary that is destroyed at the end of this statement, so painting has
    // ended before the pixmap is returned. Its default pen is black, so the line doesn't show on a
    // black fill.
    QPainter(&pixmap).drawLine(0, 0, width, height);
    return pixmap;
}

const QStringList& zoneIdsOfEveryForm()
{
    static const QStringList ids{
        "Etc/UTC",
        "GMT",
        "US/Eastern",
        "CET",
        "EST5EDT",
        "Etc/GMT+5",
        "Asia/Calcutta",
        "Europe/Kiev",
        "America/Buenos_Aires",
        "Europe/Berlin",
        "America/Argentina/Buenos_Aires",
    };
    return ids;
}

std::vector<ValueKind> valueKinds(QDataStream::Version version)
{
    std::vector<ValueKind> kinds{
        {"text", [] { return QVariant(QString::fromUtf8("\xc3\xa9 \"x\" ;1")); }},
        {"number", [] { return QVariant(-42); }},
        {"fraction", [] { return QVariant(2.5); }},
        {"bytes",
         [] {
             // The explicit length keeps the leading zero byte, at which the array would otherwise
             // end. The literal is split because "a" is a hex digit and would be read as part of
             // the escape. The result is the bytes 00, ff and 61.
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
        {"nested", nested},
        {"rect", [] { return QVariant(QRect(1, 2, 3, 4)); }},
        {"pointF", [] { return QVariant(QPointF(0.5, -1)); }},
        {"url", [] { return QVariant(QUrl("https://example.invalid/a")); }},
        {"uuid", [] { return QVariant(QUuid(0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)); }},
        {"utcTime", [] { return QVariant(QDateTime(QDate(2026, 12, 29), QTime(20, 0), Qt::UTC)); }},
        {"curve", [] { return QVariant(QEasingCurve(QEasingCurve::InOutQuad)); }},
        {"curves",
         [] {
             return QVariant(QVariantList{QEasingCurve(QEasingCurve::InBack), springy(),
                                          QEasingCurve(QEasingCurve::Linear)});
         }},
        {"cbor",
         [] {
             // The same map goes in twice, once wrapped in a QCborValue and once as a QCborMap,
             // since these are different types to QVariant.
             return QVariant(QVariantList{
                 QVariant::fromValue(QCborValue(cborMap())), QVariant::fromValue(cborMap()),
                 QVariant::fromValue(QCborArray{1, "two", QByteArray("3")})});
         }},
        {"fonts",
         [] {
             return QVariant(QVariantList{font(), QFont("Mono", 9)});
         }},
        {"key", [] { return QVariant(QKeySequence(QKeySequence::Paste)); }},
        {"keys",
         [] {
             // The chord is one key sequence of two successive key presses, not two sequences.
             return QVariant(QVariantMap{{"copy", QKeySequence("Ctrl+C")},
                                         {"chord", QKeySequence("Ctrl+K, Ctrl+D")}});
         }},
        {"color", [] { return QVariant(QColor(1, 2, 3)); }},
        {"image", [] { return QVariant(pixmapOf(300, 200, Qt::yellow).toImage()); }},
        {"pixmap", [] { return QVariant(pixmapOf(40, 30, Qt::yellow)); }},
        {"bitmap", [] { return QVariant(QBitmap(pixmapOf(9, 9, Qt::white))); }},
        {"icon", [] { return QVariant(iconOfManySizes()); }},
        {"noIcon", [] { return QVariant(QIcon()); }},
        {"cursor", [] { return QVariant(QCursor(Qt::PointingHandCursor)); }},
        {"pixmapCursor", [] { return QVariant(QCursor(pixmapOf(16, 16, Qt::black), 3, 4)); }},
        {"pen", [] { return QVariant(pen()); }},
        {"brush", [] { return QVariant(QBrush(Qt::green)); }},
        {"brushes",
         [] {
             return QVariant(QVariantList{gradient(QLinearGradient(0, 0, 1, 1)),
                                          gradient(QConicalGradient(1, 1, 30)), QBrush(texture()),
                                          QBrush(Qt::blue, Qt::Dense3Pattern)});
         }},
        {"palette", [] { return QVariant(QPalette(Qt::darkGreen)); }},
        {"polygon",
         [] {
             return QVariant(QPolygon(QVector<QPoint>{{1, 2}, {3, 4}, {5, 6}}));
         }},
        {"polygonF",
         [] {
             return QVariant(QPolygonF(QVector<QPointF>{{1.5, 2}, {3, 4.5}}));
         }},
        {"region",
         [] { return QVariant(QRegion(0, 0, 10, 10) + QRegion(20, 20, 5, 5, QRegion::Ellipse)); }},
        {"format", [] { return QVariant(textFormat()); }},
        {"length", [] { return QVariant(QTextLength(QTextLength::PercentageLength, 50)); }},
        {"geometry",
         [] {
             return QVariant(QVariantList{QTransform(1, 2, 3, 4, 5, 6), QMatrix4x4(),
                                          QVector3D(1, 2, 3), QQuaternion(1, 2, 3, 4)});
         }},
        {"policy",
         [] { return QVariant(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)); }},
        {"hostType",
         [] {
             return QVariant::fromValue(HostPoint{3, 4});
         }},
    };
    // Before 5.6 Qt reads a zone of a fixed offset as another than it wrote, and before 5.2 it
    // wrote no zone at all.
    if (version >= QDataStream::Qt_5_6) {
        // The offset is in seconds: 12:00 at 3600 is 11:00 UTC.
        kinds.push_back(
            {"offsetTime",
             [] { return QVariant(QDateTime(QDate(2024, 1, 1), QTime(12, 0), QTimeZone(3600))); }});
        for (const QString& id : zoneIdsOfEveryForm()) {
            if (!QTimeZone(id.toUtf8()).isValid())
                continue;
            // The callable holds its own copy of the id and builds the zone anew on each call.
            kinds.push_back({kindName("zone_", id), [id] {
                                 return QVariant(QDateTime(QDate(2026, 7, 1), QTime(9, 30),
                                                           QTimeZone(id.toUtf8())));
                             }});
        }
    }
    // Before 5.13 Qt writes a spline without its points.
    if (version >= QDataStream::Qt_5_13)
        kinds.push_back({"spline", [] { return QVariant(spline()); }});
    return kinds;
}

QByteArray comparable(const QVariant& value, QDataStream::Version version, CurveFunctions functions)
{
    // Streams the whole QVariant, so its type precedes its data and equal data of different types
    // still differs. The version must be set before writing, as it governs the layout.
    const auto written = [version](const QVariant& piece) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(version);
        stream << piece;
        return bytes;
    };
    switch (value.userType()) {
    case QMetaType::QBitmap:
        // Converting to one 32-bit format leaves only pixel colours to compare, whichever way the
        // bits were packed.
        return written(value.value<QBitmap>().toImage().convertToFormat(QImage::Format_RGB32));
    case QMetaType::QEasingCurve:
        if (functions == CurveFunctions::Ignored) {
            // After the value's type, its null flag from 4.2 on, and the curve's type.
            const int functionAt = version >= QDataStream::Qt_4_2 ? 4 + 1 + 1 : 4 + 1;
            // From 4.2 on, the type fills bytes 0 to 3, the null flag byte 4 and the curve's type
            // byte 5, so bytes 6 to 13 are zeroed. Eight bytes replace eight, which leaves the
            // curve's remaining data in place and still compared.
            return written(value).replace(functionAt, sizeof(quint64), QByteArray(8, 0));
        }
        break;
    case QMetaType::QVariantList: {
        // Elements are handled one by one because a bitmap or curve inside a list needs its own
        // treatment, which streaming the list whole would bypass. The prefix tells an empty list
        // from an empty map. In the 5.12 form an int takes 4 + 1 + 4 bytes, so a list of two ints
        // gives 4 + 18 = 22.
        QByteArray pieces = "list";
        for (const QVariant& element : value.toList())
            pieces += comparable(element, version, functions);
        return pieces;
    }
    case QMetaType::QVariantMap: {
        // One named copy supplies both `begin` and `end`; two calls of `toMap` could give
        // iterators of different maps. QMap iterates in key order, so the order of insertion
        // doesn't affect the result.
        const QVariantMap map = value.toMap();
        QByteArray pieces = "map";
        for (auto element = map.begin(); element != map.end(); ++element)
            pieces += element.key().toUtf8() + '=' + comparable(*element, version, functions);
        return pieces;
    }
    default:
        break;
    }
    // Reached by types without a case of their own, among them QVariantHash and QStringList, which
    // are streamed whole, and by curves whose function address is to be compared.
    return written(value);
}

} // namespace crux::test
