#include <crux/runtime/configsreader.h>

#include "base/ini/settingsfile.h"

#include <QSettings>

namespace crux {
namespace {

QString keyInSection(const QString& key, const QString& section)
{
    return section.isEmpty() ? key : section + u'/' + key;
}

} // namespace

KConfigsReader::KConfigsReader(const QString& file, const QString& group)
    : m_settings(
        std::make_unique<QSettings>(settingsFileName(file), ini::format(ini::Flavour::Utf8)))
{
    m_settings->setFallbacksEnabled(false);
    m_settings->beginGroup(group);
}

KConfigsReader::~KConfigsReader() = default;

QVariant KConfigsReader::value(const QString& key, const QString& section)
{
    // Qt would log a warning for an empty key.
    const QString storedKey = keyInSection(key, section);
    return storedKey.isEmpty() ? QVariant() : m_settings->value(storedKey);
}

QVariantList KConfigsReader::array(const QString& key, const QString& section)
{
    return storedArray(key, section, [](const QString& name) { return name; });
}

QVariantList KConfigsReader::storedArray(const QString& key, const QString& section,
                                         QString (*storedName)(const QString&)) const
{
    QVariantList elements;
    for (int number = 1;; ++number) {
        const QString name = key + u'[' + QString::number(number) + u']';
        const QString storedKey = keyInSection(storedName(name), section);
        if (!m_settings->contains(storedKey))
            return elements;
        elements.append(m_settings->value(storedKey));
    }
}

} // namespace crux
