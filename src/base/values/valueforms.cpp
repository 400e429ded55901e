#include "base/values/valueforms.h"

#include "base/values/timezoneids.h"

#include <QDate>
#include <QEasingCurve>
#include <QPointF>
#include <QTime>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <iterator>

namespace crux {
namespace {

constexpr qint64 kLengthSize = 4;
constexpr qint64 kPointFSize = 16;
// A point of a spline through given tangents: the point, then its tension, continuity and bias.
constexpr qint64 kRealSize = 8;
constexpr qint64 kSplinePointSize = kPointFSize + 3 * kRealSize;
// A Bézier curve is kept as its segments, each two control points and an end.
constexpr int kPointsPerSegment = 3;

// Read by Qt within the bytes they take: numbers and pieces of a fixed size, strings and byte
// arrays that it grows as their bytes come, and text that it parses within bounds of its own.
// clang-format off
constexpr int kBoundedTypes[] = {
    QMetaType::Bool, QMetaType::Int, QMetaType::UInt, QMetaType::LongLong, QMetaType::ULongLong,
    QMetaType::Double, QMetaType::Float, QMetaType::Long, QMetaType::ULong, QMetaType::Short,
    QMetaType::UShort, QMetaType::Char, QMetaType::SChar, QMetaType::UChar, QMetaType::QChar,
    QMetaType::QString, QMetaType::QByteArray, QMetaType::QBitArray, QMetaType::QDate,
    QMetaType::QTime, QMetaType::QUrl, QMetaType::QLocale, QMetaType::QUuid, QMetaType::QRegExp,
    QMetaType::QRegularExpression, QMetaType::QRect, QMetaType::QRectF, QMetaType::QSize,
    QMetaType::QSizeF, QMetaType::QLine, QMetaType::QLineF, QMetaType::QPoint, QMetaType::QPointF,
    QMetaType::QJsonValue, QMetaType::QJsonObject, QMetaType::QJsonArray,
    QMetaType::QJsonDocument, QMetaType::Nullptr, QMetaType::QCborSimpleType, QMetaType::QColor,
    QMetaType::QTextLength, QMetaType::QMatrix, QMetaType::QTransform, QMetaType::QMatrix4x4,
    QMetaType::QVector2D, QMetaType::QVector3D, QMetaType::QVector4D, QMetaType::QQuaternion,
    QMetaType::QKeySequence, QMetaType::QColorSpace, QMetaType::QSizePolicy,
};
// clang-format on

bool isBounded(int type)
{
    return std::find(std::begin(kBoundedTypes), std::end(kBoundedTypes), type)
           != std::end(kBoundedTypes);
}

// The address of the function that a curve of one of Qt's own types has in this process, in the
// form that Qt writes it: none for those that Qt computes from their parameters.
QByteArray ownFunctionOf(quint8 type)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QEasingCurve(QEasingCurve::Type(type));
    return bytes.mid(sizeof(type), sizeof(quint64));
}

} // namespace

bool claimFits(QDataStream& form, qint64 leastElementSize)
{
    const QByteArray count = form.device()->peek(sizeof(quint32));
    return count.size() < int(sizeof(quint32))
           || qFromBigEndian<quint32>(count.constData())
                  <= (form.device()->bytesAvailable() - qint64{sizeof(quint32)}) / leastElementSize;
}

ValueForms::ValueForms(const QByteArray& bytes, QDataStream::Version version)
    : m_bytes(bytes), m_rebuilt(bytes), m_version(version), m_images(bytes.size())
{}

void ValueForms::replace(qint64 offset, const QByteArray& piece)
{
    m_rebuilt.replace(int(offset), piece.size(), piece);
}

QIODevice& ValueForms::deviceAt(qint64 offset)
{
    if (!m_device) {
        m_device.emplace();
        m_device->setData(m_bytes);
        m_device->open(QIODevice::ReadOnly);
    }
    m_device->seek(offset);
    return *m_device;
}

bool ValueForms::allows(int type, qint64 offset)
{
    if (isBounded(type))
        return true;
    if (type >= QMetaType::User)
        return QMetaType::isRegistered(type);
    // A stream of its own, which reads the value as Qt will, from a good status.
    QDataStream form(&deviceAt(offset));
    form.setVersion(m_version);
    switch (type) {
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        return claimFits(form, kLengthSize);
    case QMetaType::QDateTime:
        return allowsTime(form);
    case QMetaType::QEasingCurve:
        return allowsCurve(form);
    case QMetaType::QCborValue:
    case QMetaType::QCborArray:
    case QMetaType::QCborMap:
        return allowsCbor(form);
    default:
        return allowsPaintForm(type, form);
    }
}

// Qt finds a time's zone by its id, which it reads as the name of a file.
bool ValueForms::allowsTime(QDataStream& form)
{
    QDate date;
    QTime time;
    qint8 timeKind = 0;
    form >> date >> time >> timeKind;
    // Qt 4 wrote kinds of its own, and Qt reads those that it does not know as local times.
    if (!since(QDataStream::Qt_5_0) || m_version == QDataStream::Qt_5_1)
        return true;
    // Qt takes the kind as it comes, and a time of a kind that it does not know breaks it. Qt 5.0
    // wrote every time in UTC with the kind to convert it into, one of the three that it had: it
    // would convert into a zone without the zone.
    const bool hasZone = since(QDataStream::Qt_5_2);
    if (timeKind != Qt::LocalTime && timeKind != Qt::UTC && timeKind != Qt::OffsetFromUTC
        && !(hasZone && timeKind == Qt::TimeZone)) {
        return false;
    }
    if (timeKind != Qt::TimeZone)
        return true;
    QString id;
    form >> id;
    // A zone of a fixed offset: Qt tries the id as a system zone before it builds one.
    if (id == QLatin1String("OffsetFromUtc"))
        form >> id;
    return isKnownTimeZone(id.toUtf8());
}

// A curve carries the address of its function, which Qt calls. That address is this process's
// own only in the process that wrote it, for Qt is loaded elsewhere in each: a curve of one of
// Qt's types is read with this process's function for its type, and a custom curve, whose
// function no other process could have, is refused. A spline needs the points it is made of.
bool ValueForms::allowsCurve(QDataStream& form)
{
    quint8 type = 0;
    quint64 function = 0;
    bool hasShape = false;
    form >> type;
    const qint64 functionAt = form.device()->pos();
    form >> function >> hasShape;
    if (function != 0) {
        if (type >= QEasingCurve::Custom)
            return false;
        replace(functionAt, ownFunctionOf(type));
    }
    const bool isSpline = type == QEasingCurve::BezierSpline || type == QEasingCurve::TCBSpline;
    if (!hasShape)
        return true;
    if (!since(QDataStream::Qt_5_13))
        return !isSpline;
    double period = 0;
    double amplitude = 0;
    double overshoot = 0;
    form >> period >> amplitude >> overshoot;
    QVector<QPointF> segments;
    if (!claimFits(form, kPointFSize))
        return false;
    form >> segments;
    const bool segmentsWhole = !segments.isEmpty() && segments.size() % kPointsPerSegment == 0;
    return (!isSpline || segmentsWhole) && claimFits(form, kSplinePointSize);
}

} // namespace crux
