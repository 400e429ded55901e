#pragma once

// The size in bytes of a settings file as a save will write it, kept up to date change by change:
// each key's line, each section's header, and a blank line between sections.
//
//     FileMeasure measure(content, Encoding::Latin1);
//     measure.setIf("View/zoom", 120, [&](qint64 size) { return size <= limit; });

#include "base/ini/iniformat.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace crux::ini {

/// The bytes of one key's line, and of its name there; and for the record of changes, which of
/// them sets the key, as counted in which era of the record.
struct KeyLine {
    qint64 size = 0;
    qint64 nameSize = 0;
    int change = -1;
    quint32 era = 0;
};

/// The line of each key, found at every change: slots of a table of a power of two hold each
/// line's place, so that a key is found without a division, and its hash, so that most others are
/// passed by without comparing their names. A line stays where it is until a removal.
class KeyLines
{
public:
    /// With the process's seed, as Qt's own tables hash, which no file can aim at.
    static size_t hashOf(const QString& key) { return qHash(key, seed()); }

    int size() const { return static_cast<int>(m_lines.size()); }
    void reserve(int count);

    /// The line of `key`, whose hash is `hash`, or null.
    KeyLine* find(const QString& key, size_t hash);

    /// Adds the line of `key`, which has none.
    KeyLine& add(const QString& key, size_t hash, const KeyLine& line);

    /// Takes out the lines whose key `drop` takes, after `dropped(key, line)` for each.
    template <typename Drop, typename Dropped>
    void removeIf(Drop&& drop, Dropped&& dropped);

private:
    struct Named {
        QString key;
        size_t hash;
        KeyLine line;
    };

    static uint seed();
    void place(int index);
    void placeAll();
    void grow(int count);

    std::vector<Named> m_lines;
    std::vector<int> m_slots; // an index into m_lines, or -1; empty, or a power of two long
};

template <typename Drop, typename Dropped>
void KeyLines::removeIf(Drop&& drop, Dropped&& dropped)
{
    auto kept = m_lines.begin();
    for (Named& named : m_lines) {
        if (drop(named.key)) {
            dropped(named.key, named.line);
            continue;
        }
        if (&*kept != &named)
            *kept = std::move(named);
        ++kept;
    }
    if (kept == m_lines.end())
        return;
    m_lines.erase(kept, m_lines.end());
    placeAll();
}

/// How a change's value is counted: exactly, or at most at the bytes that a short text could take
/// with every escape, which is quicker and serves while the file is far from its room.
enum class Count { Exactly, AtMost };

class FileMeasure
{
public:
    /// The file that `write` makes of `content` in `encoding`.
    FileMeasure(const Content& content, Encoding encoding);

    Encoding encoding() const { return m_encoding; }
    /// The file's size, or more than it once a value was counted `AtMost`.
    qint64 size() const { return m_lineBytes + m_headerBytes + qMax(m_sectionKeys.size() - 1, 0); }
    bool isExact() const { return m_isExact; }

    /// Sets `key` to `value` if `accepts` takes the size that the file then has, and gives its
    /// line; else null. A change is measured at every change, so the key is looked up once.
    template <typename Accepts>
    KeyLine* setIf(const QString& key, const QVariant& value, Accepts&& accepts,
                   Count count = Count::Exactly);

    /// Sets `key` to `value`.
    void set(const QString& key, const QVariant& value)
    {
        setIf(key, value, [](qint64) { return true; });
    }

    /// The line of `key`, or null.
    KeyLine* lineFor(const QString& key) { return m_lines.find(key, KeyLines::hashOf(key)); }

    /// Takes out `group` and every key below it, or every key for an empty group.
    void remove(const QString& group);

private:
    qint64 valueBytes(const QVariant& value, Count count);
    qint64 sizeWithNew(const QString& section, qint64 line) const;
    KeyLine* addNew(const QString& key, size_t hash, const KeyLine& line);

    Encoding m_encoding;
    KeyLines m_lines;
    QHash<QString, int> m_sectionKeys; // of each section that has any
    qint64 m_lineBytes = 0;
    qint64 m_headerBytes = 0;
    bool m_isExact = true;
};

template <typename Accepts>
KeyLine* FileMeasure::setIf(const QString& key, const QVariant& value, Accepts&& accepts,
                            Count count)
{
    const size_t hash = KeyLines::hashOf(key);
    if (KeyLine* const known = m_lines.find(key, hash)) {
        const qint64 line = known->nameSize + valueBytes(value, count) + kLineOverhead;
        if (!accepts(size() + line - known->size))
            return nullptr;
        m_lineBytes += line - known->size;
        known->size = line;
        return known;
    }
    KeyLine line;
    line.nameSize = nameSize(nameOf(key));
    line.size = line.nameSize + valueBytes(value, count) + kLineOverhead;
    if (!accepts(sizeWithNew(sectionOf(key), line.size)))
        return nullptr;
    return addNew(key, hash, line);
}

/// Whether `key` is `group` or below it; every key is below the empty group.
bool isBelow(const QString& key, const QString& group);

/// Applies `change` to `content` as Qt applies it to its settings.
void apply(Content& content, const QString& key, const std::optional<QVariant>& value);

} // namespace crux::ini
