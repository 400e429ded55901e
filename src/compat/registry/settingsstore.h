#pragma once

#include <crux/compat/stream.h>

#include "base/files/exitsave.h"
#include "base/ini/inisettings.h"

#include <QSettings>
#include <QTemporaryFile>

#include <memory>

namespace crux {

class IniSettings;

/// The settings behind a settings registry, and where they are saved. Keys are whole paths, and
/// changing a value never touches the group of the same name, nor the other way round. What is
/// unsaved when the process ends is saved then, and a private copy is removed.
class SettingsStore : public ExitSaved
{
public:
    SettingsStore() = default;
    ~SettingsStore() { forgetAtExit(); }

    /// One of these is called once, on a new object.
    ///@{
    void open(std::unique_ptr<QSettings> settings);
    void open(std::unique_ptr<IniSettings> settings);
    HRESULT openCfgFile(const QString& path, bool readOnly);
    HRESULT openCfgStream(IStream* stream, bool readOnly);
    ///@}

    /// Whether the settings are in the XML format.
    bool isCfg() const { return m_isCfg; }

    /// Whether the format gives back this group, or this setting, as it is.
    ///@{
    bool canHoldGroup(QStringView group) const;
    bool canHold(const QString& key, const QVariant& value) const;
    ///@}

    /// Invalid when there is none.
    QVariant value(const QString& key) const;

    /// Sorted names, relative to `group`.
    ///@{
    QStringList childGroups(const QString& group) const;
    QStringList childKeys(const QString& group) const;
    QStringList allKeys(const QString& group) const;
    ///@}

    /// `E_INVALIDARG` when the format cannot hold a value that is set as it is; `E_FAIL` when
    /// there is no room on the disk to save the change, or when the store is read-only and no file
    /// can be made to keep its changes apart. A change of several values is all or nothing.
    ///@{
    HRESULT setValue(const QString& key, const QVariant& value);
    HRESULT setValues(const QSettings::SettingsMap& values);
    HRESULT removeValue(const QString& key);
    HRESULT removeGroup(const QString& group);
    ///@}

    /// The values below `from`, or the value `from`, under new keys in one change: `from` is
    /// removed and `moved`, or `to` with `value`, set. Refused as a whole as `setValues` is.
    ///@{
    HRESULT moveGroup(const QString& from, const QSettings::SettingsMap& moved);
    HRESULT moveValue(const QString& from, const QString& to, const QVariant& value);
    ///@}

    HRESULT save();

    /// Grows with every change and save, so that what was read before can be known to be stale.
    quint64 generation() const { return m_generation; }

    void saveBeforeExit() override;

private:
    bool isNamedAsOpened() const;
    bool openTemporaryCopy(const QByteArray& xml);
    bool restoreCopy();
    bool mayChange();
    HRESULT changed(bool isWritten);
    HRESULT change(const QVector<ini::Change>& changes);
    QSettings::SettingsMap ownSettings(const QStringList& keys);
    QVector<ini::Change> removalKeeping(const QString& key, const QStringList& kept);
    QVector<ini::Change> valueRemoval(const QString& key);
    QVector<ini::Change> groupRemoval(const QString& group);
    HRESULT copyToStream();

    QTemporaryFile m_tempFile; // outlives the settings, which write to it when they are destroyed
    std::unique_ptr<QSettings> m_settings;
    IniSettings* m_ini = nullptr;      // m_settings, when they are of an INI file
    IStream* m_targetStream = nullptr; // borrowed
    QByteArray m_encodedName;          // the file's name, as Qt encoded it when it was opened
    bool m_isCfg = false;
    bool m_isReadOnly = false;
    bool m_isStreamDamaged = false;
    bool m_wasChanged = false;
    bool m_hasUnsavedChanges = false;
    bool m_isCopyRemoved = false; // at exit, while the store lives on
    quint64 m_generation = 0;
};

} // namespace crux
