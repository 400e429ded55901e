#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <mutex>
#include <shared_mutex>

namespace crux {

/// A map that any thread may use: readers share its lock, a writer holds it alone.
template <typename Key, typename Value>
class KLockedMap
{
public:
    /// A copy of the value of `key`, or a default-constructed one.
    Value value(const Key& key) const
    {
        const std::shared_lock lock(m_lock);
        return m_map.value(key);
    }

    void setValue(const Key& key, const Value& value)
    {
        const std::lock_guard lock(m_lock);
        m_map.insert(key, value);
    }

    /// The value kept for `key`; the first time, whatever `compute` gives.
    ///
    /// `compute` runs without the lock, so it may use the map. When two threads compute the same
    /// key, both get the value that was stored first.
    template <typename Compute>
    Value keep(const Key& key, Compute&& compute)
    {
        {
            const std::shared_lock lock(m_lock);
            if (const auto kept = m_map.constFind(key); kept != m_map.cend())
                return *kept;
        }
        const Value computed = compute();
        const std::lock_guard lock(m_lock);
        const auto kept = m_map.constFind(key);
        return kept != m_map.cend() ? *kept : *m_map.insert(key, computed);
    }

    void clear()
    {
        const std::lock_guard lock(m_lock);
        m_map.clear();
    }

private:
    mutable std::shared_mutex m_lock;
    QHash<Key, Value> m_map;
};

using KLockedVariantMap = KLockedMap<QString, QVariant>;

} // namespace crux
