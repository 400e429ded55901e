#include "base/boundedvariant.h"

#include "base/boundeddom.h"

#include <QDateTime>
#include <QIODevice>
#include <QTimeZone>
#include <QtEndian>

#include <algorithm>
#include <iterator>
#include <new>
#include <vector>

namespace crux {
namespace {

// The least that one more element of a list or map takes: a value's type, its null flag from
// Qt 4.2 on, and for a map the length of its key. A string or a byte array takes at least its
// length.
constexpr qint64 kTypeSize = 4;
constexpr qint64 kLengthSize = 4;

// An image's form: a 32-bit flag that it is not null, then a PNG file.
constexpr char kNullImage[] = "\0\0\0\0";
constexpr char kPngImage[] = "\0\0\0\1\x89PNG\r\n\x1a\n";

// The types whose forms are of a fixed size, or strings and bytes that Qt reads as they come, or
// text that Qt parses within bounds of its own. Not the types of the host, nor formatted text,
// whose properties are values, nor curves and polygons, whose counts Qt trusts. An image is taken
// only in the form that Qt writes, a PNG file: otherwise Qt would guess the format from its bytes.
// clang-format off
constexpr int kFollowedTypes[] = {
    QMetaType::Bool, QMetaType::Int, QMetaType::UInt, QMetaType::LongLong, QMetaType::ULongLong,
    QMetaType::Double, QMetaType::Float, QMetaType::Long, QMetaType::ULong, QMetaType::Short,
    QMetaType::UShort, QMetaType::Char, QMetaType::SChar, QMetaType::UChar, QMetaType::QChar,
    QMetaType::QString, QMetaType::QStringList, QMetaType::QByteArray, QMetaType::QByteArrayList,
    QMetaType::QBitArray, QMetaType::QDate, QMetaType::QTime, QMetaType::QDateTime,
    QMetaType::QUrl, QMetaType::QLocale, QMetaType::QUuid, QMetaType::QRegExp,
    QMetaType::QRegularExpression, QMetaType::QRect, QMetaType::QRectF, QMetaType::QSize,
    QMetaType::QSizeF, QMetaType::QLine, QMetaType::QLineF, QMetaType::QPoint, QMetaType::QPointF,
    QMetaType::QJsonValue, QMetaType::QJsonObject, QMetaType::QJsonArray,
    QMetaType::QJsonDocument, QMetaType::Nullptr, QMetaType::QColor, QMetaType::QTextLength,
    QMetaType::QMatrix, QMetaType::QTransform, QMetaType::QMatrix4x4, QMetaType::QVector2D,
    QMetaType::QVector3D, QMetaType::QVector4D, QMetaType::QQuaternion, QMetaType::QSizePolicy,
    QMetaType::QImage,
};
// clang-format on

// A list or map that the walk has entered: how many values are still to come in it, and the
// stream's status before it, which Qt sets aside while it reads a list or map.
struct OpenLevel {
    quint32 remaining = 0;
    bool keyed = false;
    bool setsStatusAside = false;
    bool started = false;
    QDataStream::Status statusBefore = QDataStream::Ok;
};

// Reads the bytes just as Qt's reader will, with the same stream and the same calls for each
// piece, but keeps the open lists and maps in a vector of its own. Qt itself reads every value
// that holds no further values, so the walk knows where the next one begins without knowing the
// form of each type. Qt's reader goes on after a bad piece, and looks at the stream's status only
// after each element of a list or map, so the walk does too.
class VariantWalk
{
public:
    VariantWalk(const QByteArray& bytes, QDataStream::Version version)
        : m_stream(bytes), m_size(bytes.size()),
          m_valueHeaderSize(version >= QDataStream::Qt_4_2 ? kTypeSize + 1 : kTypeSize)
    {
        m_stream.setVersion(version);
    }

    bool passes()
    {
        if (!takeValue())
            return false;
        while (!m_open.empty()) {
            OpenLevel& level = m_open.back();
            if (level.remaining == 0 || (level.started && !isGood())) {
                close();
                continue;
            }
            --level.remaining;
            level.started = true;
            if (level.keyed) {
                QString key;
                m_stream >> key;
            }
            if (!takeValue())
                return false;
        }
        return true;
    }

private:
    bool isGood() const { return m_stream.status() == QDataStream::Ok; }

    qint64 bytesLeft() const { return m_size - m_stream.device()->pos(); }

    bool isQt4() const { return m_stream.version() < QDataStream::Qt_5_0; }

    // One value: its type, then what that type holds. False when the check refuses it.
    bool takeValue()
    {
        quint32 type = 0;
        m_stream >> type;
        if (isQt4())
            type = typeSinceQt5(type);
        if (m_stream.version() >= QDataStream::Qt_4_2) {
            qint8 isNull = 0;
            m_stream >> isNull;
        }
        if (type == QMetaType::User) {
            QByteArray name;
            m_stream >> name;
            type = QMetaType::type(name.constData());
            if (type == QMetaType::UnknownType) { // Qt refuses the name, and reads no further.
                m_stream.setStatus(QDataStream::ReadCorruptData);
                return true;
            }
        }
        switch (type) {
        case QMetaType::UnknownType:
            // Qt 4 wrote an empty text for no value, and Qt reads it.
            if (isQt4()) {
                QString text;
                m_stream >> text;
            }
            return true;
        case QMetaType::QVariantList:
            return enter(false);
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            return enter(true);
        case QMetaType::QVariant:
            return open({1, false, false, false, m_stream.status()});
        default:
            return takeLeaf(static_cast<int>(type));
        }
    }

    bool enter(bool keyed)
    {
        const QDataStream::Status before = m_stream.status();
        m_stream.resetStatus();
        quint32 count = 0;
        m_stream >> count;
        const qint64 least = m_valueHeaderSize + (keyed ? kLengthSize : 0);
        // Qt would reserve room for the whole claim before it reads a single element.
        return count <= bytesLeft() / least && open({count, keyed, true, false, before});
    }

    void close()
    {
        const OpenLevel level = m_open.back();
        m_open.pop_back();
        if (level.setsStatusAside && level.statusBefore != QDataStream::Ok) {
            m_stream.resetStatus();
            m_stream.setStatus(level.statusBefore);
        }
    }

    bool open(OpenLevel level)
    {
        if (m_open.size() >= static_cast<std::size_t>(kMaxNestingDepth))
            return false;
        m_open.push_back(level);
        return true;
    }

    // A value of a type that holds no values, which Qt reads as it will later.
    bool takeLeaf(int type)
    {
        if (!isFollowed(type))
            return false;
        // Qt reserves room for as many elements as a list of these claims, before it reads one.
        if (type == QMetaType::QStringList || type == QMetaType::QByteArrayList) {
            const QByteArray count = m_stream.device()->peek(sizeof(quint32));
            if (count.size() == sizeof(quint32)
                && qFromBigEndian<quint32>(count.constData()) > bytesLeft() / kLengthSize) {
                return false;
            }
        }
        if (type == QMetaType::QImage) {
            const QByteArray start = m_stream.device()->peek(sizeof(kPngImage) - 1);
            if (!start.startsWith(QByteArray(kNullImage, sizeof(kNullImage) - 1))
                && start != QByteArray(kPngImage, sizeof(kPngImage) - 1)) {
                return false;
            }
        }
        try {
            QVariant value(type, nullptr);
            if (!QMetaType::load(m_stream, type, value.data()))
                m_stream.setStatus(QDataStream::ReadCorruptData);
            return canBeWrittenAgain(value);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    // Of a time in a zone that it does not know, Qt reads a null zone, on which it then fails
    // when it writes the time again.
    static bool canBeWrittenAgain(const QVariant& value)
    {
        if (value.userType() != QMetaType::QDateTime)
            return true;
        const QDateTime time = value.toDateTime();
        return time.timeSpec() != Qt::TimeZone || time.timeZone().isValid();
    }

    // The numbers of Qt 4's types moved in Qt 5; Qt reads the old ones as these.
    static quint32 typeSinceQt5(quint32 type)
    {
        constexpr quint32 kQt4User = 127;
        constexpr quint32 kQt4FirstMovedDown = 128;
        constexpr quint32 kQt4MovedDownBy = 97;
        constexpr quint32 kQt4SizePolicy = 75;
        constexpr quint32 kQt4LastAfterSizePolicy = 86;
        if (type == kQt4User)
            return QMetaType::User;
        if (type >= kQt4FirstMovedDown && type != QMetaType::User)
            return type - kQt4MovedDownBy;
        if (type == kQt4SizePolicy)
            return QMetaType::QSizePolicy;
        if (type > kQt4SizePolicy && type <= kQt4LastAfterSizePolicy)
            return type - 1;
        return type;
    }

    static bool isFollowed(int type)
    {
        return std::find(std::begin(kFollowedTypes), std::end(kFollowedTypes), type)
                   != std::end(kFollowedTypes)
               && QMetaType::isRegistered(type);
    }

    QDataStream m_stream;
    const qint64 m_size;
    const qint64 m_valueHeaderSize;
    std::vector<OpenLevel> m_open;
};

} // namespace

std::optional<QVariant> readBoundedVariant(const QByteArray& bytes, QDataStream::Version version)
{
    if (!VariantWalk(bytes, version).passes())
        return std::nullopt;
    try {
        QDataStream stream(bytes);
        stream.setVersion(version);
        const QVariant value(stream);
        return stream.status() == QDataStream::Ok ? value : QVariant();
    } catch (const std::bad_alloc&) {
        return QVariant();
    }
}

} // namespace crux
