#pragma once

// The size in bytes of a settings file as a save will write it, kept up to date change by change:
// each key's line, each section's header, and a blank line between sections.
//
//     FileMeasure measure(content, Encoding::Latin1);
//     const KeyLine line = measure.lineOf("View/zoom", 120);
//     if (measure.sizeWith("View/zoom", line) <= limit)
//         measure.set("View/zoom", line);

#include "base/ini/iniformat.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace crux::ini {

/// The bytes of one key's line, and of its name there.
struct KeyLine {
    qint64 size = 0;
    qint64 nameSize = 0;
};

class FileMeasure
{
public:
    /// The file that `write` makes of `content` in `encoding`.
    FileMeasure(const Content& content, Encoding encoding);

    Encoding encoding() const { return m_encoding; }
    qint64 size() const { return m_lineBytes + m_headerBytes + qMax(m_sectionKeys.size() - 1, 0); }

    /// The line of `key` set to `value`. The name is counted once for a key that has a line.
    KeyLine lineOf(const QString& key, const QVariant& value) const;

    /// The size with `key` given `line`, which replaces the line that it has.
    qint64 sizeWith(const QString& key, const KeyLine& line) const;

    void set(const QString& key, const KeyLine& line);

    /// Takes out `group` and every key below it, or every key for an empty group.
    void remove(const QString& group);

private:
    void addNew(const QString& key, const KeyLine& line);

    Encoding m_encoding;
    QHash<QString, KeyLine> m_lines;
    QHash<QString, int> m_sectionKeys; // of each section that has any
    qint64 m_lineBytes = 0;
    qint64 m_headerBytes = 0;
};

/// Whether `key` is `group` or below it; every key is below the empty group.
bool isBelow(const QString& key, const QString& group);

/// Applies `change` to `content` as Qt applies it to its settings.
void apply(Content& content, const QString& key, const std::optional<QVariant>& value);

} // namespace crux::ini
