#pragma once

#include <QSettings>

namespace crux {

/// Keeps `settings` inside `group` until the end of the scope. An empty group enters nothing.
class SettingsGroup
{
public:
    SettingsGroup(QSettings& settings, const QString& group) : m_settings(settings)
    {
        m_settings.beginGroup(group);
    }

    ~SettingsGroup() { m_settings.endGroup(); }

private:
    Q_DISABLE_COPY_MOVE(SettingsGroup)

    QSettings& m_settings;
};

} // namespace crux
