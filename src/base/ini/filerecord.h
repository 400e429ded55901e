#pragma once

// What this process knows of each settings file beside what Qt holds for it:
//
// - the changes that this process made, exactly as made, in their order, until a save of them is
//   known to have landed: only these may be laid on a file that another process saved unseen;
// - a fingerprint of the bytes that Qt last saw, set by the read function and by a save, which
//   tells whether another process saved the file unseen;
// - while changes are pending, the measure of the file as the next save will write it.
//
// A file's changes and measure are freed once its changes are saved and no settings object of
// the library holds the file; what is left, the fingerprint, is kept for the files used last.
// A forked child starts with no changes of its own: those it inherited are its parent's, and
// until a save of its own has landed, it saves only its own changes on the file as it is.

#include "base/ini/filemeasure.h"
#include "base/ini/inisettings.h"
#include "base/ini/room.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <mutex>
#include <optional>

#include <sys/types.h>

struct stat;

namespace crux::ini {

/// What the system says of a file: which file it is, its size and the time of its last change.
struct FileStat {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static FileStat of(const struct stat& status);
    bool isSameFile(const FileStat& other) const
    {
        return device == other.device && inode == other.inode;
    }
    /// Whether Qt, which compares sizes and times to the millisecond, sees the files alike.
    bool looksAlikeToQt(const FileStat& other) const;
    bool operator==(const FileStat& other) const
    {
        return isSameFile(other) && size == other.size && modifiedNs == other.modifiedNs;
    }
    bool operator!=(const FileStat& other) const { return !(*this == other); }
};

struct Fingerprint {
    FileStat stat;
    size_t digest = 0;
};

size_t digestOf(const QByteArray& bytes);

/// A save that our write function has written and Qt is about to commit.
struct Landing {
    int changes = 0; ///< how many of the changes noted it holds
    Fingerprint written;
};

struct FileRecord {
    std::optional<Fingerprint> seen;
    bool readsInUtf8 = false;     // Qt keeps reading in UTF-8 once it has seen a mark
    bool mapIsStale = false;      // our last save merged in what Qt has not read
    bool isReadUnchecked = false; // Qt has read the file since the end of our last sync
    bool inheritsChanges = false; // a forked child's Qt holds its parent's unsaved changes
    QVector<Change> changes;
    quint32 changesEra = 1; // grows whenever the changes move, so that the measure's note of
                            // which change sets a key is known to be stale
    std::optional<Landing> landing;
    std::optional<FileMeasure> measure;
    std::optional<FileStat> measuredStat; // of the disk's file that the measure started from
    DiskRoom room;
    int holders = 0;
    quint64 lastUse = 0;
    unsigned forkGeneration = 0;
};

/// Every record, under one lock. Never destroyed: Qt calls our functions when the process ends.
class FileRecords
{
public:
    FileRecords();

    std::mutex mutex;

    /// The record of `path`, made when there is none. Under `mutex`.
    FileRecord& of(const QString& path);

    /// The record of `path`, or null. Under `mutex`.
    FileRecord* find(const QString& path);

    /// Frees what the record of `path` no longer needs. Under `mutex`.
    void settle(const QString& path, FileRecord& record);

private:
    void forgetLeastUsed();

    QHash<QString, FileRecord> m_byPath;
    QString m_lastPath;
    FileRecord* m_last = nullptr;
    quint64 m_uses = 0;
};

FileRecords& fileRecords();

/// Takes note that the save of `record` landed, when the file at its path is the one it wrote:
/// the changes that it held are no longer pending. When another file stands there, Qt's map is
/// taken to be stale: the next save lays the changes on the file unless Qt reads it first.
void settleLanding(FileRecord& record, const FileStat& onDisk);

/// Takes note of whether the file is still the one that Qt read last through our read function,
/// if Qt has read it since the last such look: if not, Qt's map counts as stale.
void checkRead(FileRecord& record, const FileStat& onDisk);

/// Whether the file at `path` has changes of this process that are not saved. Thread-safe.
bool hasPendingChanges(const QString& path);

/// Whether the file can take `size` bytes; `path` names it and `room` is its record's.
using Fits = bool (*)(const QString& path, qint64 size, DiskRoom& room);

/// Notes `changes` of the settings file at `path`, in `format`, one of ours, unless `fits` refuses
/// the size in bytes that the file will have once they are saved with every change noted before
/// and not yet saved. That size is measured on the file as it is on disk, looked at again
/// whenever it comes close to its room. False when refused, or when `path` is empty.
/// Thread-safe.
bool noteChanges(const QString& path, QSettings::Format format, const QVector<Change>& changes,
                 Fits fits);

/// `noteChanges` of the one change that sets `key` to `value`.
bool noteChange(const QString& path, QSettings::Format format, const QString& key,
                const QVariant& value, Fits fits);

/// Counts a settings object of the library that holds the file at `path`, or stops counting it.
/// Thread-safe.
///@{
void hold(const QString& path);
void release(const QString& path);
///@}

/// Takes note of a sync of the settings at `path` that has just ended: a save of theirs that
/// landed holds the changes that it wrote. Thread-safe.
void settleSync(const QString& path);

} // namespace crux::ini
