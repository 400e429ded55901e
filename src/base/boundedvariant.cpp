#include "base/boundedvariant.h"

#include "base/boundeddom.h"

#include <QIODevice>

#include <new>
#include <vector>

namespace crux {
namespace {

// The least that one more element of a list or map takes: a value's type and null flag, and for
// a map the length of its key.
constexpr qint64 kValueHeaderSize = 5;
constexpr qint64 kKeyLengthSize = 4;

// A list or map that the walk has entered: how many values are still to come in it.
struct OpenLevel {
    quint32 remaining;
    bool keyed;
};

// Reads the bytes just as Qt's reader will, with the same stream and the same calls for each
// piece, but keeps the open lists and maps in a vector of its own. Qt itself reads every value
// that holds no further values, so the walk knows where the next one begins without knowing the
// form of each type. Where Qt's reader would stop at bad bytes, so does the walk, and passes.
class VariantWalk
{
public:
    VariantWalk(const QByteArray& bytes, QDataStream::Version version)
        : m_stream(bytes), m_size(bytes.size())
    {
        m_stream.setVersion(version);
    }

    bool passes()
    {
        if (!takeValue())
            return false;
        while (!m_open.empty() && isGood()) {
            OpenLevel& level = m_open.back();
            if (level.remaining == 0) {
                m_open.pop_back();
                continue;
            }
            --level.remaining;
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

    // One value: its type, then what that type holds. False when the check refuses it.
    bool takeValue()
    {
        quint32 type = 0;
        qint8 isNull = 0;
        m_stream >> type >> isNull;
        if (type == QMetaType::User) {
            QByteArray name;
            m_stream >> name;
            type = QMetaType::type(name.constData());
            if (type == QMetaType::UnknownType) // Qt refuses the name, and reads no further.
                m_stream.setStatus(QDataStream::ReadCorruptData);
        }
        if (!isGood() || type == QMetaType::UnknownType)
            return true;

        switch (type) {
        case QMetaType::QVariantList:
            return enter(false);
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            return enter(true);
        case QMetaType::QVariant:
            return open({1, false});
        default:
            return takeLeaf(static_cast<int>(type));
        }
    }

    bool enter(bool keyed)
    {
        quint32 count = 0;
        m_stream >> count;
        if (!isGood())
            return true;
        const qint64 least = kValueHeaderSize + (keyed ? kKeyLengthSize : 0);
        // Qt would reserve room for the whole claim before it reads a single element.
        return count <= bytesLeft() / least && open({count, keyed});
    }

    bool open(OpenLevel level)
    {
        if (m_open.size() >= static_cast<std::size_t>(kMaxNestingDepth))
            return false;
        m_open.push_back(level);
        return true;
    }

    // A value of a type that holds no values, which Qt reads as it will later. The types of the
    // host, and formatted text, whose properties are values, are not followed.
    bool takeLeaf(int type)
    {
        if (type >= QMetaType::User || type == QMetaType::QTextFormat
            || !QMetaType::isRegistered(type)) {
            return false;
        }
        try {
            QVariant value(type, nullptr);
            if (!QMetaType::load(m_stream, type, value.data()))
                m_stream.setStatus(QDataStream::ReadCorruptData);
            return true;
        } catch (const std::bad_alloc&) {
            return false; // Qt reserves room for as many strings as a list claims to have.
        }
    }

    QDataStream m_stream;
    const qint64 m_size;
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
