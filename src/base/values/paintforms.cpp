// The forms of Qt Gui's values, for ValueForms.

#include "base/values/valueforms.h"

#include <QBrush>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QThread>
#include <QTransform>

namespace crux {
namespace {

constexpr qint64 kPointSize = 8;
constexpr qint64 kPointFSize = 16;
constexpr qint64 kRealSize = 8;
constexpr qint64 kLengthSize = 4;
// A colour's model (RGB, HSV and so on), then its alpha, three components and padding.
constexpr qint64 kColorSize = 1 + qint64{5} * 2;
constexpr qint64 kStopSize = kRealSize + kColorSize;
constexpr qint64 kNumberSize = 4;
// An icon's entry: a null image's flag, a file's name, a size, a mode and a state.
constexpr qint64 kLeastIconEntrySize = kNumberSize + kLengthSize + 4 * kNumberSize;
constexpr int kColorGroups = 3;
// A region is a list of rectangles, which Qt unites one by one, each time copying what it has:
// the work grows with the square of their number. A window's shape or a mask has far fewer.
constexpr quint32 kMaxRegionRects = 8192;
constexpr qint32 kRegionOfRects = 10;
constexpr qint64 kRegionRectSize = 16;
constexpr qint64 kRegionHeaderSize = 8;

bool isGradient(quint8 style)
{
    return style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern
           || style == Qt::ConicalGradientPattern;
}

} // namespace

// Qt makes pixmaps, icons and cursors only in the thread of a QGuiApplication; without one it
// ends the process. Their values are then refused, and the host keeps running. Each form is
// looked over first, so that a refusal here says the value is whole, only unreadable here.
bool ValueForms::mayMakePixmaps()
{
    const auto* const app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    m_wantedAGui = !app || QThread::currentThread() != app->thread();
    return !m_wantedAGui;
}

bool ValueForms::allowsPaintForm(int type, QDataStream& form)
{
    switch (type) {
    case QMetaType::QFont:
        return takeFont(form);
    case QMetaType::QPen:
        return takePen(form);
    case QMetaType::QBrush:
        return takeBrush(form);
    case QMetaType::QPalette:
        return takePalette(form);
    case QMetaType::QPolygon:
        return claimFits(form, kPointSize);
    case QMetaType::QPolygonF:
        return claimFits(form, kPointFSize);
    case QMetaType::QRegion:
        return takeRegion(form);
    case QMetaType::QTextFormat: // whose properties are values: the walk enters them
        return false;
    case QMetaType::QImage:
        return takeImage(form);
    case QMetaType::QPixmap:
    case QMetaType::QBitmap:
        return takeImage(form) && mayMakePixmaps();
    case QMetaType::QIcon:
        return takeIcon(form) && mayMakePixmaps();
    case QMetaType::QCursor:
        return takeCursor(form) && mayMakePixmaps();
    default:
        return false;
    }
}

// A flag that it is not null, then a PNG file, whatever the image's own format.
bool ValueForms::takeImage(QDataStream& form, bool* isNull)
{
    qint32 notNull = 0;
    form >> notNull;
    if (isNull)
        *isNull = notNull == 0;
    return notNull == 0 || m_images.takePng(form);
}

// Qt reads the rest of a pen, brush, icon or cursor from wherever its decoder left the stream,
// even when it failed inside the image: the fields after it would come from the pixels. So an
// image inside another value is decoded here once, and must end where its file does.
bool ValueForms::takeInnerImage(QDataStream& form, bool* isNull)
{
    QIODevice& device = *form.device();
    const qint64 start = device.pos();
    bool none = false;
    if (!takeImage(form, &none))
        return false;
    if (isNull)
        *isNull = none;
    if (none)
        return true;
    const qint64 end = device.pos();
    device.seek(start);
    QImage image;
    form >> image;
    return form.status() == QDataStream::Ok && device.pos() == end;
}

bool ValueForms::takeBrush(QDataStream& form)
{
    quint8 style = 0;
    form >> style;
    // Its colour, whose model Qt takes as the bytes give it: no such colour is copied here.
    form.skipRawData(kColorSize);
    if (style == Qt::TexturePattern) {
        // Before Qt 5.5 the texture is a pixmap.
        if (!takeInnerImage(form) || !(since(QDataStream::Qt_5_5) || mayMakePixmaps()))
            return false;
    } else if (isGradient(style) && !takeGradient(form)) {
        return false;
    }
    if (since(QDataStream::Qt_4_3)) {
        QTransform transform;
        form >> transform;
    }
    return true;
}

bool ValueForms::takeGradient(QDataStream& form)
{
    qint32 type = 0;
    form >> type;
    // The spread and the coordinate mode, then the interpolation mode.
    const int modes = since(QDataStream::Qt_4_5) ? 3 : since(QDataStream::Qt_4_3) ? 2 : 0;
    form.skipRawData(modes * 4);
    if (!claimFits(form, kStopSize))
        return false;
    quint32 stops = 0;
    form >> stops;
    form.skipRawData(int(stops * kStopSize));
    QPointF first;
    QPointF second;
    double radius = 0;
    if (type == QGradient::LinearGradient)
        form >> first >> second;
    else if (type == QGradient::RadialGradient)
        form >> first >> second >> radius;
    else
        form >> first >> radius;
    return true;
}

// Its dashes come last, after its brush and numbers of a fixed size.
bool ValueForms::takePen(QDataStream& form)
{
    form.skipRawData(since(QDataStream::Qt_4_3) ? 2 + 1 : 1); // its style, and whether cosmetic
    double width = 0;
    form >> width;
    if (!takeBrush(form))
        return false;
    double miterLimit = 0;
    form >> miterLimit;
    return claimFits(form, kRealSize);
}

// A brush for each role of each group. Qt added roles in 4.4 and 5.0, and a placeholder in 5.12.
bool ValueForms::takePalette(QDataStream& form)
{
    const int roles = since(QDataStream::Qt_5_12) ? 21 : since(QDataStream::Qt_4_4) ? 20 : 17;
    for (int brush = 0; brush < kColorGroups * roles; ++brush) {
        if (!takeBrush(form))
            return false;
    }
    return true;
}

// Its families come last, after numbers of a fixed size.
bool ValueForms::takeFont(QDataStream& form)
{
    QString family;
    QString styleName;
    form >> family;
    if (since(QDataStream::Qt_5_4))
        form >> styleName;
    // Sizes, style hint, strategy, character set, weight, flags, stretch, more flags, spacings,
    // hinting and capitals, each field from the version that added it.
    int fixed = 8 + 4 + 1 + (since(QDataStream::Qt_5_4) ? 2 : 1) + 3;
    fixed += since(QDataStream::Qt_4_3) ? 2 : 0;
    fixed += since(QDataStream::Qt_4_4) ? 1 : 0;
    fixed += since(QDataStream::Qt_4_5) ? 8 : 0;
    fixed += since(QDataStream::Qt_5_4) ? 1 : 0;
    fixed += since(QDataStream::Qt_5_6) ? 1 : 0;
    form.skipRawData(fixed);
    return !since(QDataStream::Qt_5_13) || claimFits(form, kLengthSize);
}

// An icon names the engine that reads the rest. Only Qt Gui's own two are taken: another would
// be a plug-in loaded for the occasion.
bool ValueForms::takeIcon(QDataStream& form)
{
    if (!since(QDataStream::Qt_4_2))
        return takeImage(form);
    if (!since(QDataStream::Qt_4_3))
        return takeIconEntries(form);
    QString engine;
    form >> engine;
    if (engine.isEmpty())
        return true;
    if (engine == QLatin1String("QIconLoaderEngine")) {
        // A name in the icon theme, which must not reach outside the theme's folders.
        QString name;
        form >> name;
        return !name.contains(QLatin1Char('/'));
    }
    return engine == QLatin1String("QPixmapIconEngine") && takeIconEntries(form);
}

// Pixmaps, each with the name of the file it came from. Qt loads that file when the pixmap is
// null: only a resource of the process may be named then.
bool ValueForms::takeIconEntries(QDataStream& form)
{
    if (!claimFits(form, kLeastIconEntrySize))
        return false;
    qint32 count = 0;
    form >> count;
    for (qint32 entry = 0; entry < count && !form.atEnd(); ++entry) {
        bool isNull = false;
        QString fileName;
        QSize size;
        quint32 mode = 0;
        quint32 state = 0;
        if (!takeInnerImage(form, &isNull))
            return false;
        form >> fileName >> size >> mode >> state;
        if (isNull && !fileName.isEmpty() && !fileName.startsWith(QLatin1Char(':')))
            return false;
    }
    return true;
}

bool ValueForms::takeCursor(QDataStream& form)
{
    qint16 shape = 0;
    form >> shape;
    if (shape != Qt::BitmapCursor)
        return true;
    bool isPixmap = false;
    form >> isPixmap;
    return isPixmap ? takeInnerImage(form) : takeInnerImage(form) && takeInnerImage(form);
}

// Qt writes a region as its rectangles, and would also read it as ellipses, polygons and their
// unions, intersections and differences, nested as deep as the bytes go.
bool ValueForms::takeRegion(QDataStream& form)
{
    QByteArray region;
    form >> region;
    if (region.isEmpty())
        return true;
    QDataStream rects(region);
    rects.setVersion(m_version);
    qint32 kind = 0;
    quint32 count = 0;
    rects >> kind >> count;
    return kind == kRegionOfRects && count <= kMaxRegionRects
           && region.size() == kRegionHeaderSize + kRegionRectSize * count;
}

} // namespace crux
