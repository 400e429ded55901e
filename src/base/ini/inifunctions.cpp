#include "base/ini/inifunctions.h"

#include "base/files/wholefile.h"
#include "base/ini/filemeasure.h"
#include "base/ini/filerecord.h"
#include "base/ini/leftovers.h"
#include "base/ini/parsedfiles.h"
#include "base/ini/room.h"

#include <QFile>
#include <QFileDevice>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace crux::ini {
namespace {

// Whether Qt's settings of the file are what it holds: Qt read it or wrote it last. Qt re-reads a
// file whose size or time differs from what it saw, and a missing or empty one it takes as empty
// without a read; so when the file looks to Qt as it was but its bytes differ, another process
// saved it unseen. When it does not look so, or when Qt never read it through us, Qt itself has
// read or written it since, through a settings object of the host's: had the file changed from
// what Qt saw, Qt would have read it through us in this very save. In a forked child, Qt also
// holds its parent's unsaved changes, which are not the child's to save.
bool isQtsView(const FileRecord& record, const QByteArray& bytes, const FileStat& stat,
               size_t digest)
{
    if (record.inheritsChanges)
        return false;
    if (bytes.isEmpty())
        return true;
    if (record.mapIsStale)
        return false;
    if (!record.seen)
        return true;
    const Fingerprint& seen = *record.seen;
    return !seen.stat.looksAlikeToQt(stat)
           || (seen.digest == digest && seen.stat.size == stat.size);
}

// A value that Qt holds as invalid is one that a read refused, unless this process set it so: the
// file keeps the bytes that it has on disk.
QHash<QString, QByteArray> refusedBytes(const QSettings::SettingsMap& map, const FileRecord& record,
                                        const QByteArray& bytes, size_t digest, Encoding encoding)
{
    const bool hasInvalid = std::any_of(map.cbegin(), map.cend(),
                                        [](const QVariant& value) { return !value.isValid(); });
    if (!hasInvalid)
        return {};
    // The last change that reached the key.
    const auto isSetInvalid = [&](const QString& key) {
        for (auto change = record.changes.crbegin(); change != record.changes.crend(); ++change) {
            if (change->value ? change->key == key : isBelow(key, change->key))
                return change->value && !change->value->isValid();
        }
        return false;
    };
    QHash<QString, QByteArray> verbatim = parsedContent(bytes, digest, encoding).verbatim;
    for (auto kept = verbatim.begin(); kept != verbatim.end();) {
        const auto value = map.constFind(kept.key());
        const bool isRefused =
            value != map.cend() && !value->isValid() && !isSetInvalid(kept.key());
        kept = isRefused ? std::next(kept) : verbatim.erase(kept);
    }
    return verbatim;
}

} // namespace

// Qt opened the file itself, so it is the file that Qt will look at again; whatever a path held
// a moment ago does not count.
bool readFile(QIODevice& device, QSettings::SettingsMap& map, Encoding encoding)
{
    const auto* file = qobject_cast<QFileDevice*>(&device);
    const QByteArray bytes = device.readAll();
    const size_t digest = digestOf(bytes);
    const QString path = file ? file->fileName() : QString();
    struct stat status = {};
    const bool isKnown = file && ::fstat(file->handle(), &status) == 0;
    FileRecords& records = fileRecords();
    if (path.isEmpty()) {
        map = parsedContent(bytes, digest, encoding).values;
        return true;
    }
    {
        const std::lock_guard lock(records.mutex);
        if (records.of(path).readsInUtf8)
            encoding = Encoding::Utf8;
    }
    const Content content = parsedContent(bytes, digest, encoding);
    const std::lock_guard lock(records.mutex);
    FileRecord& record = records.of(path);
    record.readsInUtf8 |= content.isUtf8;
    if (isKnown) {
        const FileStat stat = FileStat::of(status);
        settleLanding(record, stat);
        record.seen = Fingerprint{stat, digest};
    } else {
        record.seen.reset();
    }
    // What Qt holds is what it has just read, unless another process replaces the file before Qt
    // looks at its time: that is checked once Qt is done.
    record.mapIsStale = record.inheritsChanges;
    record.isReadUnchecked = true;
    records.settle(path, record);
    map = content.values;
    return true;
}

// Qt calls this under its lock of the file, with a QSaveFile that it commits only if we succeed.
// Only a regular file is read, and only nothing at all reads as an empty file: whatever else
// stands there, or a file that cannot be read, would lose what it holds.
bool writeFile(QIODevice& device, const QSettings::SettingsMap& map, Encoding encoding)
{
    auto* const file = qobject_cast<QFileDevice*>(&device);
    if (!file || file->fileName().isEmpty())
        return false;
    const QString path = file->fileName();
    removeLeftoverCopies(path, *file);
    struct stat status = {};
    const std::optional<QByteArray> onDisk = readWholeFileIfAny(path, status);
    if (!onDisk)
        return false;
    const QByteArray& now = *onDisk;
    const FileStat nowStat = now.isNull() ? FileStat{} : FileStat::of(status);
    const size_t digest = digestOf(now);

    FileRecords& records = fileRecords();
    std::unique_lock lock(records.mutex);
    FileRecord& record = records.of(path);
    settleLanding(record, nowStat);
    checkRead(record, nowStat);
    if (record.readsInUtf8)
        encoding = Encoding::Utf8;
    Content content;
    const bool isView = isQtsView(record, now, nowStat, digest);
    if (isView) {
        content.values = map;
        content.isUtf8 = record.readsInUtf8;
        content.verbatim = refusedBytes(map, record, now, digest, encoding);
    } else {
        content = parsedContent(now, digest, encoding);
        record.readsInUtf8 |= content.isUtf8;
        for (const Change& change : qAsConst(record.changes))
            apply(content, change.key, change.value);
    }
    // Changes noted from here on come after the ones that this save holds.
    record.landing = Landing{static_cast<int>(record.changes.size()), {}};
    lock.unlock();

    const QByteArray bytes = ini::write(content, encoding);
    const bool isWritten = canWrite(*file, bytes.size()) && writeWhole(*file, bytes);
    struct stat written = {};
    const bool isKnown = isWritten && ::fstat(file->handle(), &written) == 0;
    lock.lock();
    FileRecord& saved = records.of(path);
    if (isKnown && saved.landing) {
        saved.landing->written = {FileStat::of(written), digestOf(bytes)};
        saved.mapIsStale = !isView;
    } else {
        // The room, or the file, was not what the changes were measured against.
        saved.landing.reset();
        saved.measure.reset();
        askAgain(saved.room);
    }
    return isWritten;
}

} // namespace crux::ini
