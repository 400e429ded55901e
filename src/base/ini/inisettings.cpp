#include "base/ini/inisettings.h"

#include "base/files/regularfile.h"
#include "base/files/wholefile.h"
#include "base/ini/iniformat.h"
#include "base/once.h"

#include <QFileDevice>
#include <QHash>
#include <QVarLengthArray>

#include <mutex>

namespace crux::ini {
namespace {

// The size of the file that a save would write now, and the number of keys in each section.
struct Book {
    qint64 size = 0;
    QHash<QString, int> sectionKeys;
};

// The bytes of a setting's line, and of its name there. The same settings change again and again,
// so a name is counted once.
struct Line {
    qint64 size = 0;
    qint64 nameSize = 0;
};

// A change noted since the last save. Its value is kept only where the bytes of its line depend
// on the encoding, which a read may change.
struct NotedLine {
    Line line;
    std::optional<QVariant> value;
};

// What this process knows of one file. Qt's view of a file is the map that it last handed our
// write function, or got from our read function; what is on disk may be more.
struct FileState {
    QByteArray disk;                   // as last read or written
    Content content;                   // what `disk` holds
    QSettings::SettingsMap believed;   // what Qt holds as the file's settings
    bool readsInUtf8 = false;          // Qt keeps reading in UTF-8 once it has seen a mark
    QHash<QString, NotedLine> changed; // the changes noted since the last save
    QVector<QString> removed;
    std::optional<Book> book; // built when a change is first noted
};

// Never destroyed: Qt calls our functions when the process ends too.
class FileStates
{
public:
    std::mutex mutex;

    // Most changes in a row are made to one file, whose name Qt hands out as the same shared
    // text each time; so that file is found without hashing its whole path. Qt's hash keeps each
    // entry in place as it grows, and no entry is ever removed.
    FileState& of(const QString& path)
    {
        if (!m_last || !path.isSharedWith(m_lastPath)) {
            m_last = &m_byPath[path];
            m_lastPath = path;
        }
        return *m_last;
    }

private:
    QHash<QString, FileState> m_byPath;
    QString m_lastPath;
    FileState* m_last = nullptr;
};

Once<FileStates> s_states;

Encoding encodingOf(Flavour flavour)
{
    return flavour == Flavour::Utf8 ? Encoding::Utf8 : Encoding::Latin1;
}

bool isBelow(const QString& key, const QString& group)
{
    return group.isEmpty()
           || (key.startsWith(group)
               && (key.size() == group.size() || key.at(group.size()) == u'/'));
}

// The keys below a group sort among others that merely start with its name ("A b" before "A/x").
void removeBelow(QSettings::SettingsMap& values, QHash<QString, QByteArray>& verbatim,
                 const QString& group)
{
    for (auto value = values.lowerBound(group);
         value != values.end() && value.key().startsWith(group);) {
        value = isBelow(value.key(), group) ? values.erase(value) : std::next(value);
    }
    for (auto bytes = verbatim.begin(); bytes != verbatim.end();)
        bytes = isBelow(bytes.key(), group) ? verbatim.erase(bytes) : std::next(bytes);
}

QHash<QString, int> sectionKeysOf(const QSettings::SettingsMap& values)
{
    QHash<QString, int> counts;
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        ++counts[sectionOf(value.key())];
    return counts;
}

// The change noted for `key` since the last save, or null.
NotedLine* notedLine(FileState& state, const QString& key)
{
    const auto change = state.changed.find(key);
    return change != state.changed.end() ? &change.value() : nullptr;
}

// The size of the line that `key` has now, which is `noted` when a change of it has been noted,
// or nothing when it has none.
std::optional<qint64> currentLineSize(const FileState& state, const QString& key,
                                      const NotedLine* noted, Encoding encoding)
{
    if (noted)
        return noted->line.size;
    for (const QString& group : state.removed) {
        if (isBelow(key, group))
            return std::nullopt;
    }
    const auto value = state.content.values.constFind(key);
    if (value == state.content.values.cend())
        return std::nullopt;
    return lineSize(nameOf(key), value.value(), state.content.verbatim.value(key), encoding);
}

class FileFormat
{
public:
    static bool read(QIODevice& device, QSettings::SettingsMap& map, Encoding encoding);
    static bool write(QIODevice& device, const QSettings::SettingsMap& map, Encoding encoding);
};

template <Flavour flavour>
bool readFlavour(QIODevice& device, QSettings::SettingsMap& map)
{
    return FileFormat::read(device, map, encodingOf(flavour));
}

template <Flavour flavour>
bool writeFlavour(QIODevice& device, const QSettings::SettingsMap& map)
{
    return FileFormat::write(device, map, encodingOf(flavour));
}

QSettings::Format registered(const char* extension, QSettings::ReadFunc read,
                             QSettings::WriteFunc write)
{
    return QSettings::registerFormat(QLatin1String(extension), read, write, Qt::CaseSensitive);
}

// Qt opened the file itself, so it is the file that Qt will look at again; whatever a path held
// a moment ago does not count.
bool FileFormat::read(QIODevice& device, QSettings::SettingsMap& map, Encoding encoding)
{
    const auto* file = qobject_cast<QFileDevice*>(&device);
    const QByteArray bytes = device.readAll();
    FileStates& states = s_states.get();
    const std::lock_guard lock(states.mutex);
    FileState scratch;
    FileState& state = file && !file->fileName().isEmpty() ? states.of(file->fileName()) : scratch;
    state.content = parse(bytes, state.readsInUtf8 ? Encoding::Utf8 : encoding);
    state.readsInUtf8 |= state.content.isUtf8;
    state.disk = bytes;
    state.believed = state.content.values;
    state.book.reset();
    map = state.believed;
    return true;
}

void applyOwnChanges(const QSettings::SettingsMap& believed, const QSettings::SettingsMap& map,
                     Content& content)
{
    for (auto value = map.cbegin(); value != map.cend(); ++value) {
        const auto before = believed.constFind(value.key());
        if (before == believed.cend() || before.value() != value.value()) {
            content.values.insert(value.key(), value.value());
            content.verbatim.remove(value.key());
        }
    }
    for (auto before = believed.cbegin(); before != believed.cend(); ++before) {
        if (!map.contains(before.key())) {
            content.values.remove(before.key());
            content.verbatim.remove(before.key());
        }
    }
}

// Qt calls this under its lock of the file, with a QSaveFile that it commits only if we succeed.
bool FileFormat::write(QIODevice& device, const QSettings::SettingsMap& map, Encoding encoding)
{
    auto* const file = qobject_cast<QFileDevice*>(&device);
    if (!file || file->fileName().isEmpty())
        return false;
    // Only a regular file is read, and only nothing at all reads as an empty file: whatever else
    // stands there, or a file that cannot be read, would lose what it holds.
    const QString path = file->fileName();
    const std::optional<QByteArray> onDisk = readWholeFile(path);
    if (!onDisk && regularFileSize(path) != 0)
        return false;
    FileStates& states = s_states.get();
    const std::lock_guard lock(states.mutex);
    FileState& state = states.of(path);
    if (state.readsInUtf8)
        encoding = Encoding::Utf8;
    const QByteArray now = onDisk.value_or(QByteArray());
    if (now != state.disk) {
        state.content = parse(now, encoding);
        state.readsInUtf8 |= state.content.isUtf8;
        state.disk = now;
    }
    Content content = state.content;
    applyOwnChanges(state.believed, map, content);
    const QByteArray bytes = ini::write(content, encoding);
    if (!writeWhole(*file, bytes))
        return false;
    state.disk = bytes;
    state.book = Book{bytes.size(), sectionKeysOf(content.values)};
    state.content = std::move(content);
    state.believed = map;
    state.changed.clear();
    state.removed.clear();
    return true;
}

// The bytes that a new key of `section` adds with its line of `line` bytes, counted into `book`.
qint64 newKeyGrowth(const QString& section, qint64 line, Book& book)
{
    int& keys = book.sectionKeys[section];
    if (keys++ != 0)
        return line;
    const qint64 separator = book.sectionKeys.size() > 1 ? 1 : 0;
    return line + headerSize(section) + separator;
}

// The book of the disk's content with the changes noted since. Where the bytes of a noted line
// depend on the encoding, they are counted again in `encoding`.
Book bookOf(FileState& state, Encoding encoding)
{
    Content content = state.content;
    for (const QString& group : state.removed)
        removeBelow(content.values, content.verbatim, group);
    Book book{write(content, encoding).size(), sectionKeysOf(content.values)};
    for (auto change = state.changed.begin(); change != state.changed.end(); ++change) {
        const QString& key = change.key();
        Line& line = change.value().line;
        if (const std::optional<QVariant>& value = change.value().value)
            line.size = line.nameSize + valueSize(*value, encoding) + 2;
        const auto before = content.values.constFind(key);
        if (before == content.values.cend()) {
            book.size += newKeyGrowth(sectionOf(key), line.size, book);
        } else {
            book.size +=
                line.size
                - lineSize(nameOf(key), before.value(), content.verbatim.value(key), encoding);
        }
    }
    return book;
}

struct Formats {
    QSettings::Format native;
    QSettings::Format ini;
    QSettings::Format utf8;
};

// Registered together, so that a change asks one guard whether its settings are ours.
const Formats& formats()
{
    static const Formats all{
        registered("conf", readFlavour<Flavour::Native>, writeFlavour<Flavour::Native>),
        registered("ini", readFlavour<Flavour::Ini>, writeFlavour<Flavour::Ini>),
        registered("ini", readFlavour<Flavour::Utf8>, writeFlavour<Flavour::Utf8>),
    };
    return all;
}

} // namespace

QSettings::Format format(Flavour flavour)
{
    const Formats& all = formats();
    switch (flavour) {
    case Flavour::Native:
        return all.native;
    case Flavour::Ini:
        return all.ini;
    case Flavour::Utf8:
        break;
    }
    return all.utf8;
}

QSettings::Format replacing(QSettings::Format format)
{
    if (format == QSettings::NativeFormat)
        return ini::format(Flavour::Native);
    if (format == QSettings::IniFormat)
        return ini::format(Flavour::Ini);
    return format;
}

bool isOurs(QSettings::Format format)
{
    const Formats& all = formats();
    return format != QSettings::InvalidFormat
           && (format == all.native || format == all.ini || format == all.utf8);
}

namespace {

void noteRemoval(FileState& state, const QString& group)
{
    for (auto line = state.changed.begin(); line != state.changed.end();)
        line = isBelow(line.key(), group) ? state.changed.erase(line) : std::next(line);
    state.removed.append(group);
    state.book.reset();
}

// What noting one change would note.
struct Measured {
    NotedLine* noted = nullptr; // the change of the same key noted before
    Line line;
    bool keepsValue = false;
};

// One change as the caller holds it: a value, or null for a removal.
struct ChangeOf {
    const QString* key;
    const QVariant* value;
};

// What noting `value` for `key` would note.
Measured measure(FileState& state, const QString& key, const QVariant& value, Encoding encoding)
{
    Measured change;
    change.noted = notedLine(state, key);
    Line& line = change.line;
    line.nameSize = change.noted ? change.noted->line.nameSize : nameSize(nameOf(key));
    const int plainSize = plainValueSize(value);
    change.keepsValue = plainSize < 0;
    line.size = line.nameSize + (plainSize >= 0 ? plainSize : valueSize(value, encoding)) + 2;
    return change;
}

// Notes `changes`, as they were measured. A change noted before is replaced where it stands,
// until the first insertion or removal may have moved the others.
void noteMeasured(FileState& state, const ChangeOf* changes, const Measured* measured, int count)
{
    bool isNotedInPlace = true;
    for (int index = 0; index < count; ++index) {
        const auto [key, value] = changes[index];
        const Measured& change = measured[index];
        if (!value) {
            noteRemoval(state, *key);
            isNotedInPlace = false;
        } else if (isNotedInPlace && change.noted) {
            change.noted->line = change.line;
            if (change.keepsValue)
                change.noted->value = *value;
            else
                change.noted->value.reset();
        } else {
            state.changed.insert(
                *key, {change.line, change.keepsValue ? std::optional(*value) : std::nullopt});
            isNotedInPlace = false;
        }
    }
}

// A change that does not make the file larger than it is with the changes noted before cannot
// make a save fail that would succeed without it, so only a change that grows the file is put to
// `fits`. A removal is counted as no change of size, and the file's size is counted anew at the
// next change. The changes of one call are taken to name different settings.
bool noteEach(const QSettings& settings, const ChangeOf* changes, int count, Fits fits)
{
    const QString path = settings.fileName();
    if (path.isEmpty())
        return false;
    const Encoding encoding =
        settings.format() == formats().utf8 ? Encoding::Utf8 : Encoding::Latin1;
    FileStates& states = s_states.get();
    const std::lock_guard lock(states.mutex);
    FileState& state = states.of(path);
    const Encoding used = state.readsInUtf8 ? Encoding::Utf8 : encoding;
    if (!state.book)
        state.book = bookOf(state, used);
    // Only a new key changes the count of keys in its section, so only then is the book copied.
    std::optional<Book> grown;
    qint64 size = state.book->size;
    QVarLengthArray<Measured, 1> measured(count);
    for (int index = 0; index < count; ++index) {
        const auto [key, value] = changes[index];
        if (!value)
            continue;
        measured[index] = measure(state, *key, *value, used);
        const Line& line = measured[index].line;
        if (const auto before = currentLineSize(state, *key, measured[index].noted, used)) {
            size += line.size - *before;
            continue;
        }
        if (!grown)
            grown = state.book;
        size += newKeyGrowth(sectionOf(*key), line.size, *grown);
    }
    if (size > state.book->size && !fits(path, size))
        return false;
    if (grown)
        state.book = std::move(grown);
    state.book->size = size;
    noteMeasured(state, changes, measured.constData(), count);
    return true;
}

} // namespace

bool noteChanges(const QSettings& settings, const QVector<Change>& changes, Fits fits)
{
    QVarLengthArray<ChangeOf, 8> each;
    each.reserve(changes.size());
    for (const auto& [key, value] : changes)
        each.append({&key, value ? &*value : nullptr});
    return noteEach(settings, each.constData(), each.size(), fits);
}

bool noteChange(const QSettings& settings, const QString& key, const QVariant& value, Fits fits)
{
    const ChangeOf change{&key, &value};
    return noteEach(settings, &change, 1, fits);
}

} // namespace crux::ini
