#include <crux/runtime/cache.h>

#include <crux/runtime/i18n.h>

#include <QFileInfo>

#include <algorithm>

KCacheMuiSource::KCacheMuiSource(const QString& path)
    : m_paths(crux::i18n::getFilePaths(path, QString()))
{
    QString fingerprint = QStringLiteral("version-2.0");
    for (const QString& copy : std::as_const(m_paths)) {
        const QDateTime time = QFileInfo(copy).lastModified();
        m_times.insert(copy, time);
        fingerprint += copy + time.toString(Qt::ISODate);
    }
    // The id names the files. Only with this seed is the hash the same on every processor.
    m_sourceId = qHash(fingerprint, 0);
}

bool KCacheMuiSource::isChanged()
{
    return std::any_of(m_paths.cbegin(), m_paths.cend(), [this](const QString& copy) {
        return QFileInfo(copy).lastModified() != m_times.value(copy);
    });
}

uint KCacheMuiSource::id()
{
    return m_sourceId;
}
