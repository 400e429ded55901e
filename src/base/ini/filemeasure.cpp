#include "base/ini/filemeasure.h"

namespace crux::ini {
namespace {

// Each line ends in a line end after the '=' between the name and the value.
constexpr qint64 kLineOverhead = 2;

qint64 valueBytes(const QVariant& value, Encoding encoding)
{
    const int plainSize = plainValueSize(value);
    return plainSize >= 0 ? plainSize : valueSize(value, encoding);
}

} // namespace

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
                    + (verbatim.isNull() ? valueBytes(value.value(), m_encoding) : verbatim.size())
                    + kLineOverhead;
        addNew(key, line);
    }
}

KeyLine FileMeasure::lineOf(const QString& key, const QVariant& value) const
{
    KeyLine line;
    const auto known = m_lines.constFind(key);
    line.nameSize = known != m_lines.cend() ? known->nameSize : nameSize(nameOf(key));
    line.size = line.nameSize + valueBytes(value, m_encoding) + kLineOverhead;
    return line;
}

qint64 FileMeasure::sizeWith(const QString& key, const KeyLine& line) const
{
    const auto known = m_lines.constFind(key);
    if (known != m_lines.cend())
        return size() + line.size - known->size;
    const bool isNewSection = !m_sectionKeys.contains(sectionOf(key));
    const qint64 separator = isNewSection && !m_sectionKeys.isEmpty() ? 1 : 0;
    return size() + line.size + (isNewSection ? headerSize(sectionOf(key)) + separator : 0);
}

void FileMeasure::set(const QString& key, const KeyLine& line)
{
    const auto known = m_lines.find(key);
    if (known == m_lines.end()) {
        addNew(key, line);
        return;
    }
    m_lineBytes += line.size - known->size;
    *known = line;
}

void FileMeasure::addNew(const QString& key, const KeyLine& line)
{
    m_lines.insert(key, line);
    m_lineBytes += line.size;
    const QString section = sectionOf(key);
    if (m_sectionKeys[section]++ == 0)
        m_headerBytes += headerSize(section);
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
