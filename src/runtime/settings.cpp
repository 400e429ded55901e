#include <crux/runtime/settings.h>

#include <crux/runtime/identity.h>

#include "base/files/exitsave.h"
#include "base/ini/settingsfile.h"
#include "base/ini/settingsgroup.h"
#include "base/once.h"
#include "base/owncopy.h"
#include "base/suite.h"
#include "runtime/settings_p.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace crux::settings {
namespace {

void flushProcessSettings();

// Whether only the application object of a GUI can copy `value`, or a value inside it.
bool needsAGui(const QVariant& value)
{
    const auto anyNeedsAGui = [](const auto& values) {
        return std::any_of(values.cbegin(), values.cend(), needsAGui);
    };
    switch (value.userType()) {
    case QMetaType::QCursor:
    case QMetaType::QPixmap:
    case QMetaType::QBitmap:
    case QMetaType::QIcon:
        return true;
    case QMetaType::QVariantList:
        return anyNeedsAGui(value.toList());
    case QMetaType::QVariantMap:
        return anyNeedsAGui(value.toMap());
    case QMetaType::QVariantHash:
        return anyNeedsAGui(value.toHash());
    default:
        return false;
    }
}

// Whether Qt may hold a value of the user's settings that it could not copy without the
// application object of a GUI, once that is gone. Qt reads such values only while one stands, so
// they are looked for as it is destroyed, while it still stands; until then any may be there.
std::atomic<bool> s_mayHoldGuiValues{false};
std::atomic<const QCoreApplication*> s_guiLookedAt{nullptr};

const QGuiApplication* guiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

void lookForGuiValues();

// The user's settings as one object for all threads. It is never destroyed, so the process flushes
// it when it ends.
//
// Qt copies every value of the file when it saves, and a copy of a cursor needs the application
// object of a GUI, which Qt may have read it with. So once such an object is gone, settings that
// hold such a value are no longer saved. Nor are they once Qt names the file otherwise than it did
// when they were opened, as it does for a name that is not ASCII when its codecs are gone late in
// the exit: the save would go to another file.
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
        ProcessSettings* const settings = openSettingsAt<ProcessSettings>(user, group).release();
        watchQtGlobals();
        return settings;
    }

    QVariant read(const QString& key)
    {
        const QString whole = wholeKey(m_group, key);
        const std::lock_guard lock(m_mutex);
        noteApplication();
        return namesASetting(m_group, whole) ? value(whole) : QVariant();
    }

    void write(const QString& key, const QVariant& value)
    {
        const QString whole = wholeKey(m_group, key);
        const std::lock_guard lock(m_mutex);
        noteApplication();
        if (!namesASetting(m_group, whole) || !maySave() || !writeWholeSetting(*this, whole, value))
            return;
        m_unsavedBy = thisProcess();
        saveAtExit(ExitSave::UserSettings, flushProcessSettings);
    }

    // Only the changes of this process: a forked child saves none of its parent's.
    void flush()
    {
        const std::lock_guard lock(m_mutex);
        if (m_unsavedBy == thisProcess() && maySave() && saveSettings(*this))
            m_unsavedBy = 0;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QSettings::event(event);
        const std::lock_guard lock(m_mutex);
        noteApplication();
        // Qt posts its next event only once it has handled this one. A forked child leaves the
        // changes that it inherited to its parent.
        // Qt's deferred save goes through the one function that saves settings files.
        const bool areInherited = m_unsavedBy != 0 && m_unsavedBy != thisProcess();
        if (maySave() && !areInherited && saveSettings(*this))
            m_unsavedBy = 0;
        return true;
    }

private:
    // The settings stay outside any group of Qt's: each key is put in the group once, here.
    void start(const QString& group)
    {
        m_group = group;
        m_encodedName = QFile::encodeName(fileName());
        noteApplication();
        // Qt writes back from the object's event loop, which the first caller's thread may lack.
        if (const QCoreApplication* application = QCoreApplication::instance())
            moveToThread(application->thread());
    }

    static void noteApplication()
    {
        const QGuiApplication* const gui = guiApplication();
        if (!gui || s_guiLookedAt.load(std::memory_order_relaxed) == gui)
            return;
        s_mayHoldGuiValues.store(true);
        if (s_guiLookedAt.exchange(gui) != gui)
            qAddPostRoutine(lookForGuiValues);
    }

    bool maySave() const
    {
        if (s_mayHoldGuiValues.load(std::memory_order_relaxed) && !guiApplication())
            return false;
        return !areQtGlobalsGone() || QFile::encodeName(fileName()) == m_encodedName;
    }

    std::mutex m_mutex;
    QString m_group;          // the application's, or none for the settings of the suite
    QByteArray m_encodedName; // the file's name, as Qt encoded it while it was whole
    pid_t m_unsavedBy = 0;    // the process that has changes that Qt has not written yet, or 0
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

// Both objects share Qt's one view of the file, which a plain settings object on it sees whole.
void lookForGuiValues()
{
    ProcessSettings* const settings = s_sharedSettings.load()    ? shared_settings()
                                      : s_privateSettings.load() ? private_settings()
                                                                 : nullptr;
    bool found = false;
    if (settings && !settings->fileName().isEmpty()) {
        const QSettings whole(settings->fileName(), settings->format());
        const QStringList keys = whole.allKeys();
        found = std::any_of(keys.cbegin(), keys.cend(),
                            [&whole](const QString& key) { return needsAGui(whole.value(key)); });
    }
    s_mayHoldGuiValues.store(found);
    s_guiLookedAt.store(nullptr);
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

// The key and the value may be a plug-in's literals, which it takes along when it is unloaded.
void setSettingValue(const QString& key, const QVariant& value, bool shared)
{
    (shared || appName().isEmpty() ? shared_settings() : private_settings())
        ->write(ownCopy(key), ownCopy(value));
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

// Late in the exit Qt may have destroyed its table of formats, which a new settings object needs.
QVariant queryValue(QSettings::Scope scope, const QString& path, const QString& key,
                    const QVariant& def)
{
    if (areQtGlobalsGone())
        return def;
    const QVariant value = readSetting(registryStylePath(scope, path), ini::Flavour::Native, key);
    watchQtGlobals();
    return unlessEmpty(value, def);
}

QString queryString(QSettings::Scope scope, const QString& path, const QString& key,
                    const QString& def)
{
    return queryValue(scope, path, key, def).toString();
}

void setValue(QSettings::Scope scope, const QString& path, const QString& key,
              const QVariant& value)
{
    if (areQtGlobalsGone())
        return;
    IniSettings settings(registryStylePath(scope, path), ini::Flavour::Native);
    watchQtGlobals();
    writeSetting(settings, ownCopy(key), ownCopy(value));
}

QVariant queryCommonRegValue(QSettings::Scope scope, const QString& key, const QVariant& def)
{
    return unlessEmpty(suite::settings(scope).value(QLatin1String("6.0/common/") + key), def);
}

} // namespace crux::settings
