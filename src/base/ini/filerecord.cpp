#include "base/ini/filerecord.h"

#include "base/files/wholefile.h"
#include "base/ini/parsedfiles.h"
#include "base/once.h"

#include <QFile>
#include <QVarLengthArray>

#include <atomic>
#include <cerrno>

#include <pthread.h>
#include <sys/stat.h>

namespace crux::ini {
namespace {

// Records of files that hold nothing but a fingerprint are kept for this many files, the ones
// used last: more than Qt keeps parsed files of its own.
constexpr int kKeptRecords = 256;

constexpr qint64 kNanosecondsPerMillisecond = 1'000'000;

// Counts the forks, so that a child can tell the records that it inherited.
std::atomic<unsigned> s_forks{0};

void countFork()
{
    s_forks.fetch_add(1, std::memory_order_relaxed);
}

// Never destroyed: Qt calls our functions when the process ends too.
Once<FileRecords> s_records;

// One change as the caller holds it: a value, or null for a removal.
struct ChangeRef {
    const QString* key;
    const QVariant* value;
};

FileStat statNow(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? FileStat::of(status)
                                                                     : FileStat{};
}

Encoding encodingOf(const FileRecord& record, Encoding asked)
{
    return record.readsInUtf8 ? Encoding::Utf8 : asked;
}

// Notes in the measure which change sets each key, after the changes moved.
void indexSets(FileRecord& record)
{
    ++record.changesEra;
    if (!record.measure)
        return;
    for (int index = 0; index < record.changes.size(); ++index) {
        const Change& change = record.changes.at(index);
        if (!change.value)
            continue;
        if (KeyLine* line = record.measure->lineFor(change.key)) {
            line->change = index;
            line->era = record.changesEra;
        }
    }
}

// Measures the file as it is on disk now, with every change noted. False when anything but a
// regular file stands there, or the file cannot be read: no save would write it.
bool measureAnew(FileRecord& record, const QString& path, Encoding encoding)
{
    struct stat status = {};
    const std::optional<QByteArray> bytes = readWholeFileIfAny(path, status);
    if (!bytes) {
        record.measure.reset();
        return false;
    }
    const bool isThere = !bytes->isNull();
    Content content =
        isThere ? parsedContent(*bytes, digestOf(*bytes), encodingOf(record, encoding)) : Content();
    record.readsInUtf8 |= content.isUtf8;
    for (const Change& change : qAsConst(record.changes))
        apply(content, change.key, change.value);
    record.measure.emplace(content, encodingOf(record, encoding));
    record.measuredStat = isThere ? FileStat::of(status) : FileStat{};
    indexSets(record);
    return true;
}

// The changes before a pending save's end are in that save, and stay as they are.
int firstChangeable(const FileRecord& record)
{
    return record.landing ? record.landing->changes : 0;
}

// Most changes give a text in place of a text, which is then assigned as a text: cheaper than a
// new value of any type.
void replaceValue(QVariant& target, const QVariant& value)
{
    if (target.userType() == QMetaType::QString && value.userType() == QMetaType::QString)
        *static_cast<QString*>(target.data()) = *static_cast<const QString*>(value.constData());
    else
        target = value;
}

// A change of a key noted before is replaced where it stands, unless a pending save holds it.
void noteSet(FileRecord& record, KeyLine& line, const QString& key, const QVariant& value)
{
    if (line.era == record.changesEra && line.change >= firstChangeable(record)) {
        std::optional<QVariant>& noted = record.changes[line.change].value;
        if (noted)
            replaceValue(*noted, value);
        else
            noted = value;
        return;
    }
    line.change = record.changes.size();
    line.era = record.changesEra;
    record.changes.append({key, value});
}

// A removal takes the place of every change below it.
void noteRemoval(FileRecord& record, const QString& group)
{
    const int first = firstChangeable(record);
    int kept = first;
    for (int index = first; index < record.changes.size(); ++index) {
        if (!isBelow(record.changes.at(index).key, group))
            record.changes[kept++] = record.changes.at(index);
    }
    record.changes.resize(kept);
    record.changes.append({group, std::nullopt});
    indexSets(record);
}

// The measure with `changes` made.
FileMeasure measuredWith(FileMeasure measure, const ChangeRef* changes, int count)
{
    for (int index = 0; index < count; ++index) {
        const auto [key, value] = changes[index];
        if (value)
            measure.set(*key, *value);
        else
            measure.remove(*key);
    }
    return measure;
}

// A file's record, with its measure, for the changes about to be noted. Texts are counted at
// their most while the file is far from its room, and exactly once it is close or measured anew.
// The file is measured anew whenever it changed on disk while close, and before a change is
// refused on a measure that counted texts at their most, which is never less than the file.
struct Noting {
    FileRecord& record;
    const QString& path;
    Encoding encoding;
    Fits fits;
    bool isNear = true;

    bool measure()
    {
        isNear = !record.measure || isClose(record.measure->size(), record.room);
        const bool isStale = !record.measure || (isNear && statNow(path) != *record.measuredStat);
        return !isStale || measureAnew(record, path, encoding);
    }

    bool measureExactly()
    {
        return !record.measure->isExact() && measureAnew(record, path, encoding);
    }

    bool set(const QString& key, const QVariant& value)
    {
        const auto accepts = [&](qint64 size) { return fits(path, size, record.room); };
        KeyLine* line =
            record.measure->setIf(key, value, accepts, isNear ? Count::Exactly : Count::AtMost);
        if (!line && measureExactly())
            line = record.measure->setIf(key, value, accepts, Count::Exactly);
        if (line)
            noteSet(record, *line, key, value);
        return line != nullptr;
    }

    bool change(const ChangeRef* changes, int count)
    {
        FileMeasure changed = measuredWith(*record.measure, changes, count);
        if (!fits(path, changed.size(), record.room)) {
            if (!measureExactly())
                return false;
            changed = measuredWith(*record.measure, changes, count);
            if (!fits(path, changed.size(), record.room))
                return false;
        }
        FileMeasure& measure = *record.measure;
        measure = std::move(changed);
        for (int index = 0; index < count; ++index) {
            const auto [key, value] = changes[index];
            if (!value)
                noteRemoval(record, *key);
            else if (KeyLine* line = measure.lineFor(*key))
                noteSet(record, *line, *key, *value);
        }
        return true;
    }
};

bool noteEach(const QString& path, QSettings::Format format, const ChangeRef* changes, int count,
              Fits fits)
{
    if (path.isEmpty())
        return false;
    FileRecords& records = fileRecords();
    const std::lock_guard lock(records.mutex);
    Noting noting{records.of(path), path, writesUtf8(format) ? Encoding::Utf8 : Encoding::Latin1,
                  fits};
    if (!noting.measure())
        return false;
    return count == 1 && changes->value ? noting.set(*changes->key, *changes->value)
                                        : noting.change(changes, count);
}

} // namespace

FileStat FileStat::of(const struct stat& status)
{
    return {status.st_dev, status.st_ino, static_cast<qint64>(status.st_size),
            static_cast<qint64>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

bool FileStat::looksAlikeToQt(const FileStat& other) const
{
    return size == other.size
           && modifiedNs / kNanosecondsPerMillisecond
                  == other.modifiedNs / kNanosecondsPerMillisecond;
}

size_t digestOf(const QByteArray& bytes)
{
    return qHashBits(bytes.constData(), static_cast<size_t>(bytes.size()));
}

FileRecords::FileRecords()
{
    ::pthread_atfork(nullptr, nullptr, countFork);
}

FileRecords& fileRecords()
{
    return s_records.get();
}

// Most changes in a row are made to one file, whose name Qt hands out as the same shared text
// each time; so that file is found without hashing its whole path. Qt's hash keeps each entry in
// place as it grows.
FileRecord& FileRecords::of(const QString& path)
{
    if (!m_last || !path.isSharedWith(m_lastPath)) {
        auto found = m_byPath.find(path);
        if (found == m_byPath.end()) {
            if (m_byPath.size() >= kKeptRecords)
                forgetLeastUsed();
            found = m_byPath.insert(path, FileRecord());
            found->forkGeneration = s_forks.load(std::memory_order_relaxed);
        }
        m_last = &*found;
        m_lastPath = path;
    }
    FileRecord& record = *m_last;
    record.lastUse = ++m_uses;
    const unsigned forks = s_forks.load(std::memory_order_relaxed);
    if (record.forkGeneration != forks) {
        record.forkGeneration = forks;
        record.changes.clear();
        record.landing.reset();
        record.measure.reset();
        record.inheritsChanges = true;
        record.mapIsStale = true;
    }
    return record;
}

FileRecord* FileRecords::find(const QString& path)
{
    const auto found = m_byPath.find(path);
    return found == m_byPath.end() ? nullptr : &of(path);
}

void FileRecords::settle(const QString& path, FileRecord& record)
{
    Q_UNUSED(path)
    if (!record.changes.isEmpty() || record.landing || record.holders > 0)
        return;
    // Whether Qt's map is stale stays known: Qt keeps its reading of the file for a while.
    record.measure.reset();
    record.measuredStat.reset();
}

// Only a record that holds nothing but a fingerprint is forgotten.
void FileRecords::forgetLeastUsed()
{
    auto oldest = m_byPath.end();
    for (auto record = m_byPath.begin(); record != m_byPath.end(); ++record) {
        const bool isLight = record->changes.isEmpty() && !record->landing && record->holders == 0;
        if (isLight && (oldest == m_byPath.end() || record->lastUse < oldest->lastUse))
            oldest = record;
    }
    if (oldest == m_byPath.end())
        return;
    if (m_last == &*oldest)
        m_last = nullptr;
    m_byPath.erase(oldest);
}

// With nothing to save, Qt reads a file without its lock, and takes the file's size and time after
// it has read the bytes: another process's save in between leaves Qt with the time of that save
// and the bytes of the one before, and Qt will not read it again. So a file that is no longer the
// one that Qt was seen to read makes Qt's map stale until it reads the file again. Only a read
// through our own function counts: a host's plain settings read and write with Qt's own
// functions, and Qt's map then holds what they did.
void checkRead(FileRecord& record, const FileStat& onDisk)
{
    if (record.isReadUnchecked && record.seen && record.seen->stat != onDisk)
        record.mapIsStale = true;
    record.isReadUnchecked = false;
}

void settleLanding(FileRecord& record, const FileStat& onDisk)
{
    if (!record.landing)
        return;
    const Landing landing = *record.landing;
    record.landing.reset();
    // The system soon gives a removed file's number to a new one: the size and the time tell ours.
    // Another file there means that our save failed, or that another process saved right after
    // it, when Qt holds what we wrote and not what we saw before: either way what Qt holds is not
    // known until it reads the file again, so the next save lays our changes on the file.
    if (onDisk != landing.written.stat) {
        record.mapIsStale = true;
        return;
    }
    record.changes.remove(0, landing.changes);
    indexSets(record);
    record.inheritsChanges = false; // Qt let go of every change that it held
    record.seen = landing.written;
    record.seen->stat = onDisk;
}

bool hasPendingChanges(const QString& path)
{
    FileRecords& records = fileRecords();
    const std::lock_guard lock(records.mutex);
    const FileRecord* record = records.find(path);
    return record && (!record->changes.isEmpty() || record->landing);
}

bool noteChanges(const QString& path, QSettings::Format format, const QVector<Change>& changes,
                 Fits fits)
{
    QVarLengthArray<ChangeRef, 8> each;
    each.reserve(changes.size());
    for (const auto& [key, value] : changes)
        each.append({&key, value ? &*value : nullptr});
    return noteEach(path, format, each.constData(), each.size(), fits);
}

bool noteChange(const QString& path, QSettings::Format format, const QString& key,
                const QVariant& value, Fits fits)
{
    const ChangeRef change{&key, &value};
    return noteEach(path, format, &change, 1, fits);
}

// Qt has just read the file, or found that it had read it already: either way, through a host's
// settings on the file, Qt may have read it without us. What is on disk now is what it holds,
// unless it was read as another process replaced it.
void hold(const QString& path)
{
    if (path.isEmpty())
        return;
    FileRecords& records = fileRecords();
    const FileStat onDisk = statNow(path);
    {
        const std::lock_guard lock(records.mutex);
        FileRecord& record = records.of(path);
        ++record.holders;
        if (record.seen) {
            checkRead(record, onDisk);
            return;
        }
    }
    struct stat status = {};
    const std::optional<QByteArray> bytes = readWholeFile(path, status);
    if (!bytes || bytes->isEmpty())
        return;
    const std::lock_guard lock(records.mutex);
    FileRecord& record = records.of(path);
    if (!record.seen)
        record.seen = Fingerprint{FileStat::of(status), digestOf(*bytes)};
}

namespace {

void settleAfterSync(const QString& path, int released)
{
    if (path.isEmpty())
        return;
    const FileStat onDisk = statNow(path);
    FileRecords& records = fileRecords();
    const std::lock_guard lock(records.mutex);
    FileRecord* record = records.find(path);
    if (!record)
        return;
    record->holders = qMax(record->holders - released, 0);
    settleLanding(*record, onDisk);
    checkRead(*record, onDisk);
    records.settle(path, *record);
}

} // namespace

// The last save of the settings object has just been made, and is seen to have landed or not.
void release(const QString& path)
{
    settleAfterSync(path, 1);
}

void settleSync(const QString& path)
{
    settleAfterSync(path, 0);
}

} // namespace crux::ini
