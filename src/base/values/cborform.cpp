// The CBOR inside a serialised QCborValue, QCborArray or QCborMap, for ValueForms.

#include "base/values/valueforms.h"

#include "base/bounds.h"

#include <QtEndian>

#include <limits>
#include <vector>

namespace crux {
namespace {

constexpr quint64 kOpenEnded = std::numeric_limits<quint64>::max();
constexpr int kMajorShift = 5;
constexpr quint8 kInfoMask = 0x1f;
constexpr quint8 kFirstSizedInfo = 24;
constexpr quint8 kOpenEndedInfo = 31;
enum Major { Bytes = 2, Text = 3, Array = 4, Map = 5, Tag = 6, Simple = 7 };

// Walks the items of one CBOR value as Qt's parser will, in a loop with the open containers in
// a vector: Qt reserves room for as many items as a container claims, and parses by recursion.
class CborWalk
{
public:
    explicit CborWalk(const QByteArray& cbor) : m_data(cbor.constData()), m_size(cbor.size()) {}

    bool passes()
    {
        do {
            if (!m_open.empty() && m_open.back() == 0) {
                m_open.pop_back();
                continue;
            }
            if (m_at >= m_size) // cut short: Qt's parser fails, having reserved no more
                return true;
            if (!takeItem() || m_open.size() > std::size_t{kMaxNestingDepth})
                return false;
        } while (!m_open.empty());
        return true;
    }

private:
    qint64 bytesLeft() const { return m_size - m_at; }

    bool takeItem()
    {
        const auto head = static_cast<quint8>(m_data[m_at++]);
        const int major = head >> kMajorShift;
        const quint8 info = head & kInfoMask;
        if (info == kOpenEndedInfo)
            return takeOpenEnded(major);
        quint64 argument = info;
        if (info >= kFirstSizedInfo && !takeArgument(info, argument))
            return false;
        if (!m_open.empty() && m_open.back() != kOpenEnded)
            --m_open.back();
        switch (major) {
        case Bytes:
        case Text:
            if (argument > quint64(bytesLeft()))
                return false;
            m_at += qint64(argument);
            return true;
        case Array:
        case Map:
            // Each item takes a byte at least.
            if (argument > quint64(bytesLeft()))
                return false;
            m_open.push_back(major == Map ? 2 * argument : argument);
            return true;
        case Tag:
            m_open.push_back(1);
            return true;
        default:
            return true;
        }
    }

    // A container or string of items up to a break, or the break itself.
    bool takeOpenEnded(int major)
    {
        if (major == Simple) {
            if (m_open.empty() || m_open.back() != kOpenEnded)
                return false;
            m_open.pop_back();
            return true;
        }
        if (major != Bytes && major != Text && major != Array && major != Map)
            return false;
        if (!m_open.empty() && m_open.back() != kOpenEnded)
            --m_open.back();
        m_open.push_back(kOpenEnded);
        return true;
    }

    // The 1, 2, 4 or 8 bytes that follow the head.
    bool takeArgument(quint8 info, quint64& argument)
    {
        const int size = 1 << (info - kFirstSizedInfo);
        if (info > kFirstSizedInfo + 3 || size > bytesLeft())
            return false;
        argument = 0;
        for (int byte = 0; byte < size; ++byte)
            argument = argument << 8 | static_cast<quint8>(m_data[m_at++]);
        return true;
    }

    const char* const m_data;
    const qint64 m_size;
    qint64 m_at = 0;
    std::vector<quint64> m_open;
};

} // namespace

bool ValueForms::allowsCbor(QDataStream& form)
{
    QByteArray cbor;
    form >> cbor;
    return CborWalk(cbor).passes();
}

} // namespace crux
