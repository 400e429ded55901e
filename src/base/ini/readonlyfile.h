#pragma once

// An INI file that the library only reads: an installation's configuration, a language pack's
// description. Its bytes are read once, from a descriptor opened without waiting and seen to be a
// regular file, and parsed as Qt's INI format would parse them; no settings object ever opens it,
// so nothing put at its path can make a reader wait.
//
//     const ini::ReadOnlyFile setup(path, ini::Encoding::Latin1);
//     const QVariant major = setup.value(QStringLiteral("Version/MajorVersion"));

#include "base/ini/iniformat.h"

namespace crux::ini {

/// The settings of one INI file as they were when it was read. Any thread may read them.
class ReadOnlyFile
{
public:
    /// A missing or unreadable file has no settings, and so has a FIFO, a device or a folder in its
    /// place.
    ReadOnlyFile(const QString& path, Encoding encoding);

    /// The value of `key`, named as `QSettings` names it: components joined by '/', of which empty
    /// ones do not count. Invalid when it is absent, or could not be vouched for.
    QVariant value(QStringView key) const;

    /// Whether the file has a line for `key`, even one whose value could not be vouched for.
    bool contains(QStringView key) const;

private:
    QSettings::SettingsMap m_values;
};

} // namespace crux::ini
