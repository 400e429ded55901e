/*
 * Parses the file once, on construction, and keeps just the resulting map, which both lookups
 * search under a key normalised the same way.
 */
#include "base/ini/readonlyfile.h"

#include "base/files/wholefile.h"

namespace crux::ini {
namespace {

// As `QSettings` stores it: "/a//b/" is "a/b".
QString storedKey(QStringView key)
{
    QString stored;
    stored.reserve(key.size());
    for (const QStringView component : key.split(u'/', Qt::SkipEmptyParts)) {
        // Tests the result, not the key, so "//a" gains no leading slash.
        if (!stored.isEmpty())
            stored += u'/';
        stored.append(component.data(), component.size());
    }
    return stored;
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const QString& path, Encoding encoding)
{
    if (const std::optional<QByteArray> bytes = readWholeFile(path))
        m_values = parse(*bytes, encoding).values;
}

QVariant ReadOnlyFile::value(QStringView key) const
{
    return m_values.value(storedKey(key));
}

bool ReadOnlyFile::contains(QStringView key) const
{
    // Tells a key stored with an invalid value from an absent one.
    return m_values.contains(storedKey(key));
}

} // namespace crux::ini
