#include "compat/registry/settingsstore.h"

#include "base/files/wholefile.h"
#include "base/ini/settingsfile.h"
#include "base/ini/settingsgroup.h"
#include "compat/registry/cfgformat.h"
#include "compat/registry/registrybase.h"
#include "compat/registry/streamcontent.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace crux {

namespace {

// Qt writes every spelling of the section "General" as "General".
bool canHoldSection(QStringView section)
{
    const QLatin1String general("General");
    return section.size() != general.size() || section == general
           || section.compare(general, Qt::CaseInsensitive) != 0;
}

} // namespace

void SettingsStore::open(std::unique_ptr<QSettings> settings)
{
    m_ini = nullptr;
    m_settings = std::move(settings);
    m_isCfg = m_settings->format() == cfgformat::id();
    m_encodedName = QFile::encodeName(m_settings->fileName());
}

void SettingsStore::open(std::unique_ptr<IniSettings> settings)
{
    IniSettings* const ini = settings.get();
    open(std::unique_ptr<QSettings>(std::move(settings)));
    m_ini = ini;
}

// Late in the exit Qt has no codecs left, and would name a file that is not ASCII otherwise: it
// would save into another file, in another folder, that nobody reads.
bool SettingsStore::isNamedAsOpened() const
{
    return !areQtGlobalsGone() || QFile::encodeName(m_settings->fileName()) == m_encodedName;
}

// A file that is only read is read once, without waiting, into a private copy: Qt's own open of
// the path would wait on a FIFO put there after the look.
HRESULT SettingsStore::openCfgFile(const QString& path, bool readOnly)
{
    if (cfgformat::id() == QSettings::InvalidFormat || !QFileInfo(path).isFile())
        return E_FAIL;
    m_isReadOnly = readOnly;
    if (readOnly) {
        const std::optional<QByteArray> xml = readWholeFile(path);
        return xml && openTemporaryCopy(*xml) ? S_OK : E_FAIL;
    }
    open(std::make_unique<QSettings>(path, cfgformat::id()));
    return S_OK;
}

HRESULT SettingsStore::openCfgStream(IStream* stream, bool readOnly)
{
    const std::optional<StreamContent> content = stream ? readContent(*stream) : StreamContent();
    if (!content || cfgformat::id() == QSettings::InvalidFormat
        || !openTemporaryCopy(QByteArray::fromStdString(content->bytes)))
        return E_FAIL;
    m_targetStream = stream;
    m_isReadOnly = readOnly;
    m_isStreamDamaged = !content->isComplete || m_settings->status() != QSettings::NoError;
    return S_OK;
}

bool SettingsStore::openTemporaryCopy(const QByteArray& xml)
{
    if (!m_tempFile.open() || !m_tempFile.resize(0) || m_tempFile.write(xml) != xml.size()
        || !m_tempFile.flush())
        return false;
    open(std::make_unique<QSettings>(m_tempFile.fileName(), cfgformat::id()));
    keepForExitSave();
    return true;
}

bool SettingsStore::canHoldGroup(QStringView group) const
{
    if (isCfg())
        return cfgformat::canHoldText(group);
    return canHoldSection(group.left(group.indexOf(u'/')));
}

// Asked at every change, so the key is looked at once: its shape tells whether a component is
// empty, how deep it is, and where its section ends and its name starts.
bool SettingsStore::canHold(const QString& key, const QVariant& value) const
{
    const QStringView path(key);
    const std::optional<KeyShape> shape = shapeOf(path);
    if (!shape || shape->separators > kMaxKeyDepth)
        return false;
    if (!isCfg())
        return canHoldSection(path.left(shape->sectionEnd));
    return cfgformat::canHoldText(path.left(std::max<qsizetype>(shape->nameStart - 1, 0)))
           && cfgformat::canHoldValueName(path.mid(shape->nameStart).toString())
           && cfgformat::canHoldText(value.toString());
}

QVariant SettingsStore::value(const QString& key) const
{
    return m_settings->value(key);
}

QStringList SettingsStore::childGroups(const QString& group) const
{
    const SettingsGroup entered(*m_settings, group);
    return m_settings->childGroups();
}

QStringList SettingsStore::childKeys(const QString& group) const
{
    const SettingsGroup entered(*m_settings, group);
    return m_settings->childKeys();
}

QStringList SettingsStore::allKeys(const QString& group) const
{
    const SettingsGroup entered(*m_settings, group);
    return m_settings->allKeys();
}

// All settings objects on one file share their changes, and write them when they please. So a
// read-only store moves to a copy before its first change.
bool SettingsStore::mayChange()
{
    ++m_generation;
    if (!isNamedAsOpened())
        return false;
    if (m_isReadOnly && !m_wasChanged
        && !openTemporaryCopy(cfgformat::write(ownSettings(allKeys(QString())))))
        return false;
    return restoreCopy();
}

HRESULT SettingsStore::changed(bool isWritten)
{
    if (!isWritten)
        return E_FAIL;
    m_wasChanged = true;
    m_hasUnsavedChanges = true;
    keepForExitSave();
    return S_OK;
}

HRESULT SettingsStore::change(const QVector<ini::Change>& changes)
{
    return changed(mayChange() && writeChanges(*m_settings, changes));
}

// Those of `keys` that are in our own file, and not merely in the ones that Qt falls back on.
QSettings::SettingsMap SettingsStore::ownSettings(const QStringList& keys)
{
    QSettings::SettingsMap found;
    m_settings->setFallbacksEnabled(false);
    for (const QString& key : keys) {
        if (m_settings->contains(key))
            found.insert(key, m_settings->value(key));
    }
    m_settings->setFallbacksEnabled(true);
    return found;
}

// The settings are never in a group while they change, and a key that the format can hold has no
// empty component; so it is already the key that Qt stores.
HRESULT SettingsStore::setValue(const QString& key, const QVariant& value)
{
    if (!canHold(key, value))
        return E_INVALIDARG;
    const bool isWritten = mayChange()
                           && (m_ini ? writeWholeSetting(*m_ini, key, value)
                                     : writeWholeSetting(*m_settings, key, value));
    return changed(isWritten);
}

HRESULT SettingsStore::setValues(const QSettings::SettingsMap& values)
{
    QVector<ini::Change> changes;
    changes.reserve(values.size());
    for (auto value = values.begin(); value != values.end(); ++value) {
        if (!canHold(value.key(), value.value()))
            return E_INVALIDARG;
        changes.append({value.key(), value.value()});
    }
    return change(changes);
}

// Qt can only remove a value and the group of the same name together, so the survivors are set
// again in the same change.
QVector<ini::Change> SettingsStore::removalKeeping(const QString& key, const QStringList& kept)
{
    const QSettings::SettingsMap survivors = ownSettings(kept);
    QVector<ini::Change> changes{{key, std::nullopt}};
    for (auto survivor = survivors.begin(); survivor != survivors.end(); ++survivor)
        changes.append({survivor.key(), survivor.value()});
    return changes;
}

QVector<ini::Change> SettingsStore::valueRemoval(const QString& key)
{
    QStringList inGroup = allKeys(key);
    for (QString& path : inGroup)
        path = joinPath(key, path);
    return removalKeeping(key, inGroup);
}

QVector<ini::Change> SettingsStore::groupRemoval(const QString& group)
{
    return removalKeeping(group, group.isEmpty() ? QStringList() : QStringList(group));
}

// A value in a file that Qt falls back on outlives the removal.
HRESULT SettingsStore::removeValue(const QString& key)
{
    if (!m_settings->contains(key))
        return S_OK;
    const HRESULT status = change(valueRemoval(key));
    return FAILED(status) || !m_settings->contains(key) ? status : E_FAIL;
}

HRESULT SettingsStore::removeGroup(const QString& group)
{
    const HRESULT status = change(groupRemoval(group));
    return FAILED(status) || allKeys(group).isEmpty() ? status : E_FAIL;
}

// The copy and the removal are one change, measured together: the file holds the values once.
HRESULT SettingsStore::moveGroup(const QString& from, const QSettings::SettingsMap& moved)
{
    QVector<ini::Change> changes = groupRemoval(from);
    for (auto value = moved.begin(); value != moved.end(); ++value) {
        if (!canHold(value.key(), value.value()))
            return E_INVALIDARG;
        changes.append({value.key(), value.value()});
    }
    const HRESULT status = change(changes);
    return FAILED(status) || allKeys(from).isEmpty() ? status : E_FAIL;
}

HRESULT SettingsStore::moveValue(const QString& from, const QString& to, const QVariant& value)
{
    if (!canHold(to, value))
        return E_INVALIDARG;
    QVector<ini::Change> changes = valueRemoval(from);
    changes.append({to, value});
    const HRESULT status = change(changes);
    return FAILED(status) || !m_settings->contains(from) ? status : E_FAIL;
}

HRESULT SettingsStore::save()
try {
    ++m_generation;
    if (!m_settings || m_isReadOnly)
        return S_OK;
    if (m_isStreamDamaged)
        return m_wasChanged ? E_ACCESSDENIED : S_OK;
    if (!isNamedAsOpened())
        return E_FAIL;

    if (!saveSettings(*m_settings))
        return E_ACCESSDENIED;
    const HRESULT status = m_targetStream ? copyToStream() : S_OK;
    m_hasUnsavedChanges = FAILED(status);
    return status;
} catch (const std::bad_alloc&) {
    return E_FAIL;
}

// The private copy is of no more use, and would outlive the process. A read-only store is done
// with it: the changes that it holds are never kept. Its settings may still save them after this,
// from the event loop of their own thread, which a host's worker may turn once the saves at exit
// have run; so every later save of the copy fails. A save as they are destroyed needs no such
// guard: the temporary file, destroyed right after them, removes the copy again.
void SettingsStore::saveBeforeExit()
{
    const bool hasCopy = m_tempFile.isOpen() && isNamedAsOpened();
    if (m_isReadOnly && hasCopy)
        cfgformat::abandon(m_settings->fileName());
    else if (m_hasUnsavedChanges)
        save();
    // By name: the file that we hold open has been replaced by each save.
    if (hasCopy && QFile::remove(m_settings->fileName()))
        m_isCopyRemoved = true;
}

// A change after the copy was removed, from a destructor at exit, needs the copy back first:
// otherwise the settings would find no file when they save, and save that change alone.
bool SettingsStore::restoreCopy()
{
    if (!m_isCopyRemoved || m_isReadOnly)
        return true;
    if (!isNamedAsOpened())
        return false;
    m_isCopyRemoved = !cfgformat::replace(m_settings->fileName(), ownSettings(allKeys(QString())));
    return !m_isCopyRemoved;
}

HRESULT SettingsStore::copyToStream()
{
    // By name, because each sync puts a new file in the place of the one that we hold open.
    const std::optional<QByteArray> xml = readWholeFile(m_settings->fileName());
    return xml ? replaceContent(*m_targetStream, xml->toStdString()) : E_FAIL;
}

} // namespace crux
