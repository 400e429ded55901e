#pragma once

/// \file
/// A cache of values derived from data files, which all of the user's processes share: what one
/// has computed, the others need not compute again.
///
///     KCacheMuiSource source("config/fonts.cfg");
///     QVariant fonts = crux::cache::value(&source, "fonts", {});
///     if (!fonts.isValid()) {
///         fonts = parseFonts();
///         crux::cache::setValue(&source, "fonts", fonts);
///     }
///
/// Each source has a pair of files in `dirs::cache()`. A process reads their index when it first
/// uses the source, and again when it saves. It saves from the event loop after every ten writes,
/// in `crux::clear` and at exit.
///
/// Any value may go missing. A process that cannot get at the files within a few milliseconds
/// carries on without them, and tries again at its next save, if it has one. Damaged files, and
/// those that a killed process left half written, are mended by a later save. Nothing is reported.
///
/// Use the cache from one thread only, preferably one that runs an event loop.

#include <crux/export.h>

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

/// Stands for the files from which a group of values is derived. The cache neither keeps nor
/// deletes a source.
class CRUX_EXPORT KCacheSource
{
public:
    /// Whether the files have changed since the source was made. The cache itself never asks.
    virtual bool isChanged() = 0;

    /// Sources with the same id share their values, in every process.
    virtual uint id() = 0;

protected:
    ~KCacheSource() = default;
};

/// The localized copies of one file of the language packs, as they are when the source is made.
class CRUX_EXPORT KCacheMuiSource : public KCacheSource
{
public:
    /// `path` is relative to a language pack, and need not exist in any.
    explicit KCacheMuiSource(const QString& path);

    /// Whether a copy has another modification time now. A copy that is new goes unnoticed.
    bool isChanged() override;

    /// A hash of the copies' paths and modification times, so that changed files start afresh.
    uint id() override;

private:
    QStringList m_paths;
    QHash<QString, QDateTime> m_times;
    uint m_sourceId = 0;
};

namespace crux::cache {

/// The value of `key`, which is case-sensitive, or `def` when it is absent or damaged, or the
/// source's files are not accessible. A stored value that holds no whole value, or one of a host's
/// type that this process has not registered, is invalid.
///
/// A pixmap, bitmap, icon or cursor, also inside a list or map, is made only in the thread of a
/// `QGuiApplication`. Elsewhere such a value answers `def`, and stays stored as it is: a process
/// with a GUI reads it back, and so does this one once a `QGuiApplication` runs on the calling
/// thread.
CRUX_EXPORT QVariant value(KCacheSource* source, const QString& key, const QVariant& def);

/// Keeps `value` and queues it for the next save. It may be of any type that Qt Core and Qt Gui
/// stream, in lists and maps too, or of a host's own with stream operators, which every process
/// that reads it back must register. A value that would harm the process that reads it, such as an
/// image that decodes to far more memory than it stores or a custom curve, whose function exists
/// only in the process that wrote it, comes back as `def` there; its record stays stored as it is,
/// and costs no other value. False when the source's files cannot be created, or are not readable
/// and writable.
///
/// A save that finds the files changed by another process, and `key` in them, may leave the stored
/// value as it is. This process keeps its own. A forked child saves only the values that it queued
/// itself, never those that its parent had queued.
CRUX_EXPORT bool setValue(KCacheSource* source, const QString& key, const QVariant& value);

} // namespace crux::cache
