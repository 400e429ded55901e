#include <crux/runtime/settings.h>

#include <crux/runtime/identity.h>

#include "base/files/exitsave.h"
#include "base/ini/settingsfile.h"
#include "base/ini/settingsgroup.h"
#include "base/once.h"
#include "base/suite.h"
#include "runtime/settings_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>

#include <mutex>

namespace crux::settings {
namespace {

void flushProcessSettings();

// The user's settings as one object for all threads. It is never destroyed, so the process flushes
// it when it ends.
class ProcessSettings : public IniSettings
{
public:
    ProcessSettings(const SettingsPlace& place, const QString& group) : IniSettings(place)
    {
        start(group);
    }

    ProcessSettings(Format format, const QString& group) : IniSettings(format) { start(group); }

    // Under an empty name when a path of the user's files holds anything but a regular file.
    static ProcessSettings* open(const QString& group)
    {
        const SettingsPlace user{UserScope, organization(), productName(), defaultFormat()};
        return openSettingsAt<ProcessSettings>(user, group).release();
    }

    QVariant read(const QString& key)
    {
        const std::lock_guard lock(m_mutex);
        return value(key);
    }

    void write(const QString& key, const QVariant& value)
    {
        const std::lock_guard lock(m_mutex);
        m_hasUnsavedValues |= writeSetting(*this, key, value);
        saveAtExit(flushProcessSettings);
    }

    void flush()
    {
        const std::lock_guard lock(m_mutex);
        if (m_hasUnsavedValues)
            m_hasUnsavedValues = !saveSettings(*this);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QSettings::event(event);
        const std::lock_guard lock(m_mutex);
        // Qt's deferred save, through the one function that saves settings files.
        m_hasUnsavedValues = !saveSettings(*this);
        return true;
    }

private:
    void start(const QString& group)
    {
        beginGroup(group);
        // Qt writes back from the object's event loop, which the first caller's thread may lack.
        if (const QCoreApplication* application = QCoreApplication::instance())
            moveToThread(application->thread());
    }

    std::mutex m_mutex;
    bool m_hasUnsavedValues = false;
};

CreateOnceSlot<ProcessSettings> s_privateSettings{nullptr};
CreateOnceSlot<ProcessSettings> s_sharedSettings{nullptr};

ProcessSettings* private_settings()
{
    return lazyInstance(s_privateSettings, [] { return ProcessSettings::open(appName()); });
}

ProcessSettings* shared_settings()
{
    return lazyInstance(s_sharedSettings, [] { return ProcessSettings::open(QString()); });
}

// Neither is ever made only to be flushed.
void flushProcessSettings()
{
    if (s_privateSettings.load())
        private_settings()->flush();
    if (s_sharedSettings.load())
        shared_settings()->flush();
}

QVariant queryFreshValue(const QString& key, const QVariant& def)
{
    IniSettings settings = openSettings(QSettings::UserScope, organization(), productName());
    for (const QString& group : {appName(), QString()}) {
        const SettingsGroup entered(settings, group);
        if (QVariant value = settings.value(key); !value.isNull())
            return value;
    }
    return def;
}

// Qt would take the bare name for a file in the working directory, which differs from process to
// process and may belong to anyone.
QString registryStylePath(QSettings::Scope scope, const QString& path)
{
    const QString folder = QFileInfo(suite::settingsPath(scope)).absolutePath();
    const QLatin1String root(scope == QSettings::UserScope ? "HKEY_CURRENT_USER\\"
                                                           : "HKEY_LOCAL_MACHINE\\");
    return folder + u'/' + root + path;
}

QVariant unlessEmpty(const QVariant& value, const QVariant& def)
{
    return value.toString().isEmpty() ? def : value;
}

} // namespace

QVariant queryCachedValue(const QString& key, const QVariant& def)
{
    if (!appName().isEmpty()) {
        if (QVariant own = private_settings()->read(key); !own.isNull())
            return own;
    }
    const QVariant shared = shared_settings()->read(key);
    return shared.isNull() ? def : shared;
}

void setSettingValue(const QString& key, const QVariant& value, bool shared)
{
    (shared || appName().isEmpty() ? shared_settings() : private_settings())->write(key, value);
}

QString queryString(const QString& key, const QString& def, bool fresh)
{
    return (fresh ? queryFreshValue(key, def) : queryCachedValue(key, def)).toString();
}

QStringList queryStringList(const QString& key)
{
    return queryCachedValue(key, QVariant()).toStringList();
}

void setValue(const QString& key, const QString& value, bool shared)
{
    setSettingValue(key, value, shared);
}

void setValue(const QString& key, const QStringList& value, bool shared)
{
    setSettingValue(key, value, shared);
}

QVariant queryValue(QSettings::Scope scope, const QString& path, const QString& key,
                    const QVariant& def)
{
    return unlessEmpty(readSetting(registryStylePath(scope, path), ini::Flavour::Native, key), def);
}

QString queryString(QSettings::Scope scope, const QString& path, const QString& key,
                    const QString& def)
{
    return queryValue(scope, path, key, def).toString();
}

void setValue(QSettings::Scope scope, const QString& path, const QString& key,
              const QVariant& value)
{
    IniSettings settings(registryStylePath(scope, path), ini::Flavour::Native);
    writeSetting(settings, key, value);
}

QVariant queryCommonRegValue(QSettings::Scope scope, const QString& key, const QVariant& def)
{
    return unlessEmpty(suite::settings(scope).value(QLatin1String("6.0/common/") + key), def);
}

} // namespace crux::settings
