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

namespace crux::ini {

/// The bytes of one key's line, and of its name there; and for the record of changes, which of
/// them sets the key, as counted in which era of the record.
struct KeyLine {
    qint64 size = 0;
    qint64 nameSize = 0;
    int change = -1;
    quint32 era = 0;
};

class FileMeasure
{
public:
    /// The file that `write` makes of `content` in `encoding`.
    FileMeasure(const Content& content, Encoding encoding);

    Encoding encoding() const { return m_encoding; }
    qint64 size() const { return m_lineBytes + m_headerBytes + qMax(m_sectionKeys.size() - 1, 0); }

    /// Sets `key` to `value` if `accepts` takes the size that the file then has, and gives its
    /// line; else null. A change is measured at every change, so the key is looked up once.
    template <typename Accepts>
    KeyLine* setIf(const QString& key, const QVariant& value, Accepts&& accepts);

    /// Sets `key` to `value`.
    void set(const QString& key, const QVariant& value)
    {
        setIf(key, value, [](qint64) { return true; });
    }

    /// The line of `key`, or null.
    KeyLine* lineFor(const QString& key)
    {
        const auto found = m_lines.find(key);
        return found == m_lines.end() ? nullptr : &*found;
    }

    /// Takes out `group` and every key below it, or every key for an empty group.
    void remove(const QString& group);

private:
    qint64 valueBytes(const QVariant& value) const;
    qint64 sizeWithNew(const QString& section, qint64 line) const;
    KeyLine* addNew(const QString& key, const KeyLine& line);

    Encoding m_encoding;
    QHash<QString, KeyLine> m_lines;
    QHash<QString, int> m_sectionKeys; // of each section that has any
    qint64 m_lineBytes = 0;
    qint64 m_headerBytes = 0;
};

template <typename Accepts>
KeyLine* FileMeasure::setIf(const QString& key, const QVariant& value, Accepts&& accepts)
{
    const auto known = m_lines.find(key);
    if (known != m_lines.end()) {
        const qint64 line = known->nameSize + valueBytes(value) + kLineOverhead;
        if (!accepts(size() + line - known->size))
            return nullptr;
        m_lineBytes += line - known->size;
        known->size = line;
        return &*known;
    }
    KeyLine line;
    line.nameSize = nameSize(nameOf(key));
    line.size = line.nameSize + valueBytes(value) + kLineOverhead;
    if (!accepts(sizeWithNew(sectionOf(key), line.size)))
        return nullptr;
    return addNew(key, line);
}

/// Whether `key` is `group` or below it; every key is below the empty group.
bool isBelow(const QString& key, const QString& group);

/// Applies `change` to `content` as Qt applies it to its settings.
void apply(Content& content, const QString& key, const std::optional<QVariant>& value);

} // namespace crux::ini
