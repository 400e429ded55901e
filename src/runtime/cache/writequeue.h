#pragma once

#include "runtime/cache/format.h"

#include <QMap>

namespace crux::cache {

/// The writes that have not reached the files yet.
class WriteQueue
{
public:
    bool isEmpty() const { return m_latestByKey.isEmpty(); }

    /// The number of writes since the queue was last empty.
    int writeCount() const { return m_nextNumber; }

    /// One key for each write, oldest first.
    QList<QString> keys() const { return m_keyByNumber.values(); }

    void add(const QString& key)
    {
        m_latestByKey.insert(key, m_nextNumber);
        m_keyByNumber.insert(m_nextNumber++, key);
    }

    /// Drops the latest write of each key that `index` holds. Earlier writes of it stay.
    void dropStored(const Index& index)
    {
        for (const QString& key : m_latestByKey.keys()) {
            if (index.contains(key))
                m_keyByNumber.remove(m_latestByKey.take(key));
        }
        if (isEmpty())
            m_nextNumber = 0;
    }

    void clear() { *this = {}; }

private:
    QHash<QString, int> m_latestByKey;
    QMap<int, QString> m_keyByNumber;
    int m_nextNumber = 0;
};

} // namespace crux::cache
