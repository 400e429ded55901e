/*
 * Reads values from one UTF-8 ini file under keys of the form `group/section/key`, in which an
 * empty group or section drops out together with its slash. Each lookup joins section and key
 * first and then puts the group in front.
 */
#include <crux/runtime/configsreader.h>

#include "base/ini/readonlyfile.h"

namespace crux {
namespace {

QString keyInSection(const QString& key, const QString& section)
{
    return section.isEmpty() ? key : section + u'/' + key;
}

} // namespace

struct KConfigsReader::File {
    ini::ReadOnlyFile settings;
    QString group;

    QString keyInGroup(const QString& key) const
    {
        return group.isEmpty() ? key : group + u'/' + key;
    }
};

KConfigsReader::KConfigsReader(const QString& file, const QString& group)
    : m_file(std::make_unique<const File>(File{{file, ini::Encoding::Utf8}, group}))
{}

KConfigsReader::~KConfigsReader() = default;

QVariant KConfigsReader::value(const QString& key, const QString& section)
{
    // With key and section both empty the answer is an invalid value, and the file is not asked
    // for the bare group.
    const QString storedKey = keyInSection(key, section);
    return storedKey.isEmpty() ? QVariant() : m_file->settings.value(m_file->keyInGroup(storedKey));
}

QVariantList KConfigsReader::array(const QString& key, const QString& section)
{
    return storedArray(key, section, [](const QString& name) { return name; });
}

QVariantList KConfigsReader::storedArray(const QString& key, const QString& section,
                                         QString (*storedName)(const QString&)) const
{
    QVariantList elements;
    // Numbers start at 1 and the first gap ends the array: of `name[1]`, `name[2]` and `name[4]`,
    // two elements come back.
    for (int number = 1;; ++number) {
        const QString name = key + u'[' + QString::number(number) + u']';
        const QString storedKey = m_file->keyInGroup(keyInSection(storedName(name), section));
        if (!m_file->settings.contains(storedKey))
            return elements;
        elements.append(m_file->settings.value(storedKey));
    }
}

} // namespace crux
