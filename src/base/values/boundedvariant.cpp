#include "base/values/boundedvariant.h"

#include "base/bounds.h"
#include "base/values/valueforms.h"

#include <QDateTime>
#include <QIODevice>
#include <QTimeZone>

#include <new>
#include <utility>
#include <vector>

namespace crux {
namespace {

// The least that one more element of a list or map takes: a value's type, its null flag from
// Qt 4.2 on, and for a map the length of its key, or the key of a format's property.
constexpr qint64 kTypeSize = 4;
constexpr qint64 kKeySize = 4;

// A list or map that the walk has entered: how many values are still to come in it, what stands
// before each, and the stream's status before it, which Qt sets aside while it reads a list or map.
struct OpenLevel {
    enum class Keys { None, Text, Number };

    static OpenLevel list(quint32 count, QDataStream::Status before)
    {
        return {count, Keys::None, true, before};
    }
    static OpenLevel map(quint32 count, QDataStream::Status before)
    {
        return {count, Keys::Text, true, before};
    }
    // A text format's properties, a map from numbers to values.
    static OpenLevel properties(quint32 count, QDataStream::Status before)
    {
        return {count, Keys::Number, true, before};
    }
    // A value that holds one other value.
    static OpenLevel wrapper(QDataStream::Status before) { return {1, Keys::None, false, before}; }

    quint32 remaining = 0;
    Keys keys = Keys::None;
    bool setsStatusAside = false;
    QDataStream::Status statusBefore = QDataStream::Ok;
    bool started = false;
};

// Reads the bytes just as Qt's reader will, with the same stream and the same calls for each
// piece, but keeps the open lists and maps in a vector of its own. Qt itself reads every value
// that holds no further values, once its form has passed, so the walk knows where the next one
// begins. Qt's reader goes on after a bad piece, and looks at the stream's status only after
// each element of a list or map, so the walk does too.
class VariantWalk
{
public:
    VariantWalk(const QByteArray& bytes, QDataStream::Version version)
        : m_stream(bytes), m_forms(bytes, version), m_size(bytes.size()),
          m_valueHeaderSize(version >= QDataStream::Qt_4_2 ? kTypeSize + 1 : kTypeSize)
    {
        m_stream.setVersion(version);
    }

    /// Whether the walk stopped only at a part that this process cannot make.
    bool stoppedWhereOnlyAGuiCanRead() const { return m_forms.refusedForWantOfAGui(); }

    /// What Qt is to read once the walk has passed.
    const QByteArray& bytesToRead() const { return m_forms.bytesToRead(); }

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
            takeKey(level.keys);
            if (!takeValue())
                return false;
        }
        return true;
    }

private:
    bool isGood() const { return m_stream.status() == QDataStream::Ok; }

    qint64 position() const { return m_stream.device()->pos(); }

    qint64 bytesLeft() const { return m_size - position(); }

    bool isQt4() const { return m_stream.version() < QDataStream::Qt_5_0; }

    void takeKey(OpenLevel::Keys keys)
    {
        if (keys == OpenLevel::Keys::Text) {
            QString key;
            m_stream >> key;
        } else if (keys == OpenLevel::Keys::Number) {
            qint32 key = 0;
            m_stream >> key;
        }
    }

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
        } else if (type > QMetaType::User) { // Qt writes the types of hosts by name
            return false;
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
            return enter(OpenLevel::list, 0);
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            return enter(OpenLevel::map, kKeySize);
        case QMetaType::QTextFormat: {
            qint32 formatType = 0;
            m_stream >> formatType;
            return enter(OpenLevel::properties, kKeySize);
        }
        case QMetaType::QVariant:
            return open(OpenLevel::wrapper(m_stream.status()));
        default:
            return takeLeaf(static_cast<int>(type));
        }
    }

    bool enter(OpenLevel (*make)(quint32, QDataStream::Status), qint64 keySize)
    {
        const QDataStream::Status before = m_stream.status();
        m_stream.resetStatus();
        quint32 count = 0;
        m_stream >> count;
        // Qt would reserve room for the whole claim of a list before it reads a single element.
        return count <= bytesLeft() / (m_valueHeaderSize + keySize) && open(make(count, before));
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

    bool open(const OpenLevel& level)
    {
        if (m_open.size() >= static_cast<std::size_t>(kMaxNestingDepth))
            return false;
        m_open.push_back(level);
        return true;
    }

    // A value of a type that holds no values, which Qt reads as it will later.
    bool takeLeaf(int type)
    {
        if (!m_forms.allows(type, position()))
            return false;
        QVariant value(type, nullptr);
        if (!QMetaType::load(m_stream, type, value.data()))
            m_stream.setStatus(QDataStream::ReadCorruptData);
        return canBeWrittenAgain(value);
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

    QDataStream m_stream;
    ValueForms m_forms;
    const qint64 m_size;
    const qint64 m_valueHeaderSize;
    std::vector<OpenLevel> m_open;
};

} // namespace

std::optional<QVariant> readBoundedVariant(const QByteArray& bytes, QDataStream::Version version)
{
    VariantReading reading = readBoundedVariantWithOutcome(bytes, version);
    if (reading.outcome != VariantReading::Outcome::Read)
        return std::nullopt;
    return std::move(reading.value);
}

// The walk holds one piece of the value at a time, and Qt's reader then the whole of it: either
// may find the memory short, and neither leaves a value behind that could be kept.
VariantReading readBoundedVariantWithOutcome(const QByteArray& bytes, QDataStream::Version version)
{
    using Outcome = VariantReading::Outcome;
    try {
        VariantWalk walk(bytes, version);
        if (!walk.passes()) {
            return {walk.stoppedWhereOnlyAGuiCanRead() ? Outcome::NotReadableHere
                                                       : Outcome::Damaged,
                    {}};
        }
        QDataStream stream(walk.bytesToRead());
        stream.setVersion(version);
        // Into a value that is whole before Qt reads, so that whatever Qt has built when an
        // allocation fails is freed with it; one under construction would never be.
        QVariant value;
        stream >> value;
        return {Outcome::Read, stream.status() == QDataStream::Ok ? value : QVariant()};
    } catch (const std::bad_alloc&) {
        return {Outcome::Damaged, {}};
    }
}

} // namespace crux
