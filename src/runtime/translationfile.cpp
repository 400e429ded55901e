#include "runtime/translationfile.h"

#include "base/files/wholefile.h"

#include <QtEndian>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

// A translation file, as lrelease writes it, is a fixed magic number and then blocks, each a tag
// byte, a 32-bit length and that many bytes. Numbers are big-endian.
//
//     hashes      pairs of 32-bit numbers: a hash of a text, and where its message begins
//     messages    messages, each items of a tag byte, a 32-bit length and the bytes, up to an end
//     contexts    a 16-bit size of a hash table, its 16-bit offsets (in pairs of bytes, 0 for
//                 none), then the names of the contexts, each a length byte and the bytes
//     rules       the plural forms' conditions, in a small code of operators and operands
//     language    the language's name; dependencies, the names of files to load with this one
namespace crux {
namespace {

constexpr std::array<uchar, 16> kMagic = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                          0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

enum BlockTag : uchar {
    kContexts = 0x2f,
    kHashes = 0x42,
    kMessages = 0x69,
    kNumerusRules = 0x88,
    kDependencies = 0x96,
};

enum ItemTag : uchar {
    kEnd = 1,
    kTranslation = 3,
    kSourceText = 6,
    kContext = 7,
    kComment = 8,
};

// Qt takes the length of a null translation as -1, which steps back onto that length's last
// byte. That is no tag, so the lookup ends there.
constexpr quint32 kNullTranslation = 0xffffffff;

constexpr qint64 kBlockHeaderSize = 5;
constexpr qint64 kItemHeaderSize = 5;
constexpr qint64 kHashEntrySize = 8;

// Qt reads the names of a hash bucket on until it meets a zero length, but lrelease ends no
// bucket with one: a lookup of a context that is not in the file reads on past its table, one
// length byte and at most 255 bytes at a time. In the padding, each such read stops.
static_assert(kTranslationPadding > 255);

struct Span {
    const uchar* data = nullptr;
    qint64 size = 0;

    quint16 read16(qint64 at) const { return qFromBigEndian<quint16>(data + at); }
    quint32 read32(qint64 at) const { return qFromBigEndian<quint32>(data + at); }
};

// Qt keeps the last block of each tag; a sound file has at most one of each.
using Blocks = std::array<Span, 256>;

bool splitBlocks(const QByteArray& file, Blocks& blocks)
{
    const Span whole{reinterpret_cast<const uchar*>(file.constData()), file.size()};
    if (whole.size < qint64{kMagic.size()}
        || std::memcmp(whole.data, kMagic.data(), kMagic.size()) != 0) {
        return false;
    }
    // Qt reads a block only where more bytes are left than its header takes, and stops at a block
    // of no tag or no length. What follows it never reads, so neither does this: tools that pad a
    // file with zeros leave it whole.
    for (qint64 at = kMagic.size(); whole.size - at > kBlockHeaderSize;) {
        const uchar tag = whole.data[at];
        const quint32 length = whole.read32(at + 1);
        at += kBlockHeaderSize;
        if (tag == 0 || length == 0)
            break;
        if (length > whole.size - at || blocks[tag].data)
            return false;
        blocks[tag] = {whole.data + at, length};
        at += length;
    }
    return true;
}

// Walks the items of the message that begins `at`, as a lookup reads them. `sound` marks the
// items that walks have passed, so the file is walked about once: should one walk fail, so does
// the whole file, and the marks no longer matter.
bool isSoundMessage(const Span& messages, qint64 at, std::vector<bool>& sound)
{
    while (at < messages.size && !sound[at]) {
        sound[at] = true;
        const uchar tag = messages.data[at];
        if (tag == kEnd)
            break;
        if (tag != kTranslation && tag != kSourceText && tag != kContext && tag != kComment)
            return false;
        if (messages.size - at < kItemHeaderSize)
            return false;
        const quint32 length = messages.read32(at + 1);
        if (tag == kTranslation && length == kNullTranslation)
            break;
        if (length > messages.size - at - kItemHeaderSize)
            return false;
        at += kItemHeaderSize + length;
    }
    return true;
}

bool areSoundMessages(const Span& hashes, const Span& messages)
{
    if (hashes.size % kHashEntrySize != 0)
        return false;
    std::vector<bool> sound(messages.size);
    for (qint64 entry = 0; entry < hashes.size; entry += kHashEntrySize) {
        const quint32 offset = hashes.read32(entry + 4);
        if (offset >= messages.size || !isSoundMessage(messages, offset, sound))
            return false;
    }
    return true;
}

// A lookup divides by the table's size and starts at the bucket's first name; from there the
// padding bounds it.
bool areSoundContexts(const Span& contexts)
{
    if (!contexts.data)
        return true;
    if (contexts.size < 2)
        return false;
    const qint64 tableSize = contexts.read16(0);
    const qint64 names = 2 + 2 * tableSize;
    if (tableSize == 0 || names > contexts.size)
        return false;
    for (qint64 bucket = 0; bucket < tableSize; ++bucket) {
        const qint64 offset = contexts.read16(2 + 2 * bucket);
        if (offset != 0 && names + 2 * offset >= contexts.size)
            return false;
    }
    return true;
}

// Conditions joined by "and", "or" and "next form". A condition is an operator byte and one
// operand, or two for a range.
bool areSoundNumerusRules(const Span& rules)
{
    enum : uchar {
        kEqual = 1,
        kLess = 2,
        kLessOrEqual = 3,
        kBetween = 4,
        kOperatorMask = 0x07,
        kModifierMask = 0x78, // not, modulo 10, modulo 100, leading group of three digits
        kAnd = 0xfd,
        kOr = 0xfe,
        kNextForm = 0xff,
    };
    qint64 at = 0;
    while (at < rules.size) {
        const uchar code = rules.data[at++];
        const uchar op = code & kOperatorMask;
        if ((code & ~(kOperatorMask | kModifierMask)) != 0 || op < kEqual || op > kBetween)
            return false;
        at += op == kBetween ? 2 : 1;
        if (at > rules.size)
            return false;
        if (at == rules.size)
            return true;
        const uchar join = rules.data[at++];
        if (join != kAnd && join != kOr && join != kNextForm)
            return false;
    }
    return rules.size == 0; // There is no block; any other way here ends in a join.
}

QByteArray padded(QByteArray file)
{
    file.append(QByteArray(kTranslationPadding, '\0'));
    return file;
}

class KeptTranslator : public QTranslator
{
public:
    explicit KeptTranslator(QByteArray file) : m_size(file.size()), m_bytes(padded(std::move(file)))
    {}

    bool loadKeptBytes()
    {
        return load(reinterpret_cast<const uchar*>(m_bytes.constData()), m_size);
    }

private:
    const int m_size;
    const QByteArray m_bytes;
};

} // namespace

bool isSoundTranslation(const QByteArray& file)
{
    Blocks blocks;
    return splitBlocks(file, blocks) && !blocks[kDependencies].data
           && areSoundMessages(blocks[kHashes], blocks[kMessages])
           && areSoundContexts(blocks[kContexts]) && areSoundNumerusRules(blocks[kNumerusRules]);
}

std::unique_ptr<QTranslator> loadTranslation(QByteArray file)
{
    if (!isSoundTranslation(file))
        return nullptr;
    auto translator = std::make_unique<KeptTranslator>(std::move(file));
    if (!translator->loadKeptBytes())
        return nullptr;
    return translator;
}

std::unique_ptr<QTranslator> loadTranslationFile(const QString& path, bool* readable)
{
    std::optional<QByteArray> file = readWholeFile(path);
    if (readable)
        *readable = file.has_value();
    return file ? loadTranslation(std::move(*file)) : nullptr;
}

} // namespace crux
