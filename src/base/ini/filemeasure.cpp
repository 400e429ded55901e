#include "base/ini/filemeasure.h"

namespace crux::ini {
qint64 FileMeasure::valueBytes(const QVariant& value) const
{
    const int plainSize = plainValueSize(value);
    return plainSize >= 0 ? plainSize : valueSize(value, m_encoding);
}

bool isBelow(const QString& key, const QString& group)
{
    return group.isEmpty()
           || (key.startsWith(group)
               && (key.size() == group.size() || key.at(group.size()) == u'/'));
}

// The keys below a group sort among others that merely start with its name ("A b" before "A/x").
void apply(Content& content, const QString& key, const std::optional<QVariant>& value)
{
    if (value) {
        content.values.insert(key, *value);
        content.verbatim.remove(key);
        return;
    }
    auto& values = content.values;
    for (auto it = key.isEmpty() ? values.begin() : values.lowerBound(key);
         it != values.end() && it.key().startsWith(key);) {
        it = isBelow(it.key(), key) ? values.erase(it) : std::next(it);
    }
    for (auto it = content.verbatim.begin(); it != content.verbatim.end();)
        it = isBelow(it.key(), key) ? content.verbatim.erase(it) : std::next(it);
}

FileMeasure::FileMeasure(const Content& content, Encoding encoding)
    : m_encoding(content.isUtf8 ? Encoding::Utf8 : encoding)
{
    m_lines.reserve(content.values.size());
    for (auto value = content.values.cbegin(); value != content.values.cend(); ++value) {
        const QString& key = value.key();
        const QByteArray verbatim = content.verbatim.value(key);
        KeyLine line;
        line.nameSize = nameSize(nameOf(key));
        line.size = line.nameSize
                    + (verbatim.isNull() ? valueBytes(value.value()) : verbatim.size())
                    + kLineOverhead;
        addNew(key, line);
    }
}

// A new section brings its header, and a blank line after the section before it.
qint64 FileMeasure::sizeWithNew(const QString& section, qint64 line) const
{
    if (m_sectionKeys.contains(section))
        return size() + line;
    return size() + line + headerSize(section) + (m_sectionKeys.isEmpty() ? 0 : 1);
}

KeyLine* FileMeasure::addNew(const QString& key, const KeyLine& line)
{
    KeyLine* const added = &*m_lines.insert(key, line);
    m_lineBytes += line.size;
    const QString section = sectionOf(key);
    if (m_sectionKeys[section]++ == 0)
        m_headerBytes += headerSize(section);
    return added;
}

void FileMeasure::remove(const QString& group)
{
    for (auto line = m_lines.begin(); line != m_lines.end();) {
        if (!isBelow(line.key(), group)) {
            ++line;
            continue;
        }
        m_lineBytes -= line->size;
        const QString section = sectionOf(line.key());
        const auto keys = m_sectionKeys.find(section);
        if (--*keys == 0) {
            m_sectionKeys.erase(keys);
            m_headerBytes -= headerSize(section);
        }
        line = m_lines.erase(line);
    }
}

} // namespace crux::ini
