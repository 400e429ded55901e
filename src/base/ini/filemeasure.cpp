/*
 * Keeps a running byte count of a settings file, so that a set value costs a table search and a
 * few additions rather than a rewrite. A measure starts from parsed content; later sets find their
 * key's line in an open-addressed hash table and exchange its old size for the new one. The line
 * bytes, the header bytes and each section's key count must change together, since the file's size
 * is derived from all three. The parsed content itself is changed separately, by the same rule of
 * what lies below a group.
 */
#include "base/ini/filemeasure.h"

#include <algorithm>
#include <cstring>

namespace crux::ini {
namespace {

// Tables are kept at most half full, so that a search passes few slots.
constexpr int kFirstSlots = 16;

// Texts longer than this are counted exactly: the most that a shorter one can take leaves a far
// file far from its room.
constexpr int kLongestCountedAtMost = 4096;

bool isSameKey(const QString& one, const QString& other)
{
    return one.size() == other.size()
           && std::memcmp(one.constData(), other.constData(),
                          static_cast<size_t>(one.size()) * sizeof(QChar))
                  == 0;
}

} // namespace

uint KeyLines::seed()
{
    // Read once, since stored hashes would stop matching if Qt's global seed changed later.
    static const auto processSeed = static_cast<uint>(qGlobalQHashSeed());
    return processSeed;
}

void KeyLines::reserve(int count)
{
    m_lines.reserve(static_cast<size_t>(count));
    grow(count);
}

// Makes room for `count` lines, placing each again in a larger table.
void KeyLines::grow(int count)
{
    size_t slots = m_slots.empty() ? kFirstSlots : m_slots.size();
    // Eight lines fit in 16 slots; a ninth needs 18, so the table doubles to 32.
    while (slots < 2 * static_cast<size_t>(count))
        slots *= 2;
    if (slots == m_slots.size())
        return;
    // A new length changes the mask, so each line needs a new slot. Added slots hold 0, a real
    // index, until placeAll frees them.
    m_slots.resize(slots);
    placeAll();
}

void KeyLines::place(int index)
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = m_lines[static_cast<size_t>(index)].hash & mask;
    while (m_slots[slot] != -1)
        slot = (slot + 1) & mask;
    m_slots[slot] = index;
}

// Places every line anew, in slots that are all free.
void KeyLines::placeAll()
{
    std::fill(m_slots.begin(), m_slots.end(), -1);
    for (int index = 0; index < size(); ++index)
        place(index);
}

KeyLine* KeyLines::find(const QString& key, size_t hash)
{
    if (m_slots.empty())
        return nullptr;
    const size_t mask = m_slots.size() - 1;
    // A free slot ends the search, which holds only because removals rebuild the table instead of
    // freeing single slots.
    for (size_t slot = hash & mask; m_slots[slot] != -1; slot = (slot + 1) & mask) {
        Named& named = m_lines[static_cast<size_t>(m_slots[slot])];
        if (named.hash == hash && isSameKey(named.key, key))
            return &named.line;
    }
    return nullptr;
}

KeyLine& KeyLines::add(const QString& key, size_t hash, const KeyLine& line)
{
    // Growing comes first: it places all lines present, and would give the new one a second slot.
    grow(size() + 1);
    m_lines.push_back({key, hash, line});
    place(size() - 1);
    return m_lines.back().line;
}

qint64 FileMeasure::valueBytes(const QVariant& value, Count count)
{
    if (count == Count::AtMost && value.userType() == QMetaType::QString) {
        const int units = static_cast<const QString*>(value.constData())->size();
        if (units <= kLongestCountedAtMost) {
            // Nothing sets this back, as a later exact count of one key leaves the others as they
            // were.
            m_isExact = false;
            return maxTextSize(units);
        }
    }
    const int plainSize = plainValueSize(value);
    return plainSize >= 0 ? plainSize : valueSize(value, m_encoding);
}

bool isBelow(const QString& key, const QString& group)
{
    // Below "A" are "A" and "A/x", but not "Ab". The size test keeps at() within the key.
    return group.isEmpty()
           || (key.startsWith(group)
               && (key.size() == group.size() || key.at(group.size()) == u'/'));
}

// The keys below a group sort among others that merely start with its name ("A b" before "A/x").
void apply(Content& content, const QString& key, const std::optional<QVariant>& value)
{
    if (value) {
        content.values.insert(key, *value);
        // Verbatim text belongs to the old value, and a measure would count it instead of the new
        // one.
        content.verbatim.remove(key);
        return;
    }
    auto& values = content.values;
    for (auto it = key.isEmpty() ? values.begin() : values.lowerBound(key);
         it != values.end() && it.key().startsWith(key);) {
        it = isBelow(it.key(), key) ? values.erase(it) : std::next(it);
    }
    for (auto it = content.verbatim.begin(); it != content.verbatim.end();)
        it = isBelow(it.key(), key) ? content.verbatim.erase(it) : std::next(it);
}

FileMeasure::FileMeasure(const Content& content, Encoding encoding)
    : m_encoding(content.isUtf8 ? Encoding::Utf8 : encoding)
{
    m_lines.reserve(content.values.size());
    for (auto value = content.values.cbegin(); value != content.values.cend(); ++value) {
        const QString& key = value.key();
        const QByteArray verbatim = content.verbatim.value(key);
        KeyLine line;
        line.nameSize = nameSize(nameOf(key));
        // Null means no verbatim text; an empty one counts as zero bytes.
        line.size =
            line.nameSize
            + (verbatim.isNull() ? valueBytes(value.value(), Count::Exactly) : verbatim.size())
            + kLineOverhead;
        addNew(key, KeyLines::hashOf(key), line);
    }
}

// A new section brings its header, and a blank line after the section before it.
qint64 FileMeasure::sizeWithNew(const QString& section, qint64 line) const
{
    if (m_sectionKeys.contains(section))
        return size() + line;
    // Must match size() after addNew: a first section adds its header, a second its header and 1.
    return size() + line + headerSize(section) + (m_sectionKeys.isEmpty() ? 0 : 1);
}

KeyLine* FileMeasure::addNew(const QString& key, size_t hash, const KeyLine& line)
{
    KeyLine* const added = &m_lines.add(key, hash, line);
    m_lineBytes += line.size;
    const QString section = sectionOf(key);
    if (m_sectionKeys[section]++ == 0)
        m_headerBytes += headerSize(section);
    return added;
}

void FileMeasure::remove(const QString& group)
{
    const auto isDropped = [&](const QString& key) { return isBelow(key, group); };
    m_lines.removeIf(isDropped, [&](const QString& key, const KeyLine& line) {
        m_lineBytes -= line.size;
        const QString section = sectionOf(key);
        const auto keys = m_sectionKeys.find(section);
        if (--*keys == 0) {
            // An emptied section must go, because size() derives the blank lines from the number
            // of sections.
            m_sectionKeys.erase(keys);
            m_headerBytes -= headerSize(section);
        }
    });
}

} // namespace crux::ini
