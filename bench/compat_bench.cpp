/*
 * Measures the compatibility layer: its XML parser against expat, its memory stream against
 * QBuffer, and its INI registry against QSettings. The file also replaces the global operator new
 * and delete for the whole program, so that parserHeap can read the parser's peak from a counter
 * that is switched on only around the parse. The generated document and the INI file are each made
 * once and shared by both sides, and our parse and listing check that they reached the end.
 */
#include "comparison.h"

#include <crux/compat/memstream.h>
#include <crux/compat/minixml.h>
#include <crux/compat/registryfactories.h>

#include "support/scratch.h"

#include <QBuffer>
#include <QFile>
#include <QSettings>

#include <expat.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>

namespace crux::bench {
namespace {

// Counts the bytes in use from operator new between `start` and `stop`, on one thread.
class HeapCounter
{
public:
    void start()
    {
        m_inUse = m_peak = 0;
        m_isCounting = true;
    }

    std::int64_t stop()
    {
        m_isCounting = false;
        return m_peak;
    }

    // Called with 1 after an allocation and with -1 before a release. Blocks of 100 and 50 bytes,
    // then the release of the first, leave 50 in use and a peak of 150.
    void add(void* block, int sign)
    {
        if (block && m_isCounting) {
            // The allocator's own size is used for both signs, so a block takes off exactly what
            // it added, even where delete is not told a size.
            m_inUse += sign * static_cast<std::int64_t>(::malloc_usable_size(block));
            m_peak = std::max(m_peak, m_inUse);
        }
    }

private:
    // operator new reads this flag on whatever thread it runs, hence the atomic. The two totals
    // are plain, so no second thread may allocate while counting is on.
    std::atomic<bool> m_isCounting{false};
    std::int64_t m_inUse = 0;
    std::int64_t m_peak = 0;
};

// Its members have constant initialisers, so it is ready before the constructors of static
// objects, which may already call operator new.
HeapCounter s_heap;

} // namespace
} // namespace crux::bench

// The default array and nothrow forms forward to this one, so their blocks are counted as well.
void* operator new(std::size_t size)
{
    // malloc may return null for a size of 0, which would be taken for a lack of memory.
    void* const block = std::malloc(std::max<std::size_t>(size, 1));
    if (!block)
        throw std::bad_alloc();
    crux::bench::s_heap.add(block, 1);
    return block;
}

void operator delete(void* block) noexcept
{
    // Must come before the free, as the size can be asked only of a live block.
    crux::bench::s_heap.add(block, -1);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace crux::bench {
namespace {

constexpr int kDocumentBytes = 8'000'000;
constexpr int kStreamBytes = 1 << 20;

// Keys in groups, with a few values each: numbers, paths, and texts that need escaping.
QString makeRegistryXml()
{
    const QString texts[] = {"0",
                             "1",
                             "1033",
                             "%1",
                             "/home/user/Documents/Report %1.txt",
                             "Sans Serif",
                             "最近使用的文档 %1",
                             "Terms &amp; &quot;conditions&quot;"};
    const QString names[] = {"", "Path", "Zoom", "LastOpened", "ShowStatusBar", "DefaultFontName"};
    // The default seed gives the same document in every run, which keeps results comparable.
    std::mt19937 random;
    QString xml = "<registry>\n";
    // size() counts UTF-16 units of two bytes, so the loop ends at about 4 million units, or 8 MB.
    while (2 * xml.size() < kDocumentBytes) {
        xml += QString("\t<key id=\"Group%1\">\n").arg(random() % 1000);
        for (auto keys = 1 + random() % 8; keys > 0; --keys) {
            xml += QString("\t\t<key id=\"Options %1\"").arg(random() % 100);
            // Starts at a random name and takes all that follow, so a key has one to six values: a
            // start at 4 gives ShowStatusBar and DefaultFontName.
            for (auto name = random() % std::size(names); name < std::size(names); ++name) {
                QString text = texts[random() % std::size(texts)];
                xml += " _" + names[name] + "=\"" + text.replace("%1", QString::number(random()))
                       + '"';
            }
            xml += " />\n";
        }
        xml += "\t</key>\n";
    }
    return xml + "</registry>\n";
}

// Callers fetch the document before they start timing or counting, so that the cost of making it
// stays out of the figures.
const std::u16string& registryXml()
{
    static const std::u16string xml = makeRegistryXml().toStdU16String();
    return xml;
}

// Does nothing with the content, so that the time is the parser's own. EndDocument sets the flag
// by which callers tell a full parse from one that broke off.
struct IdleAccepter : IKMiniSaxAccepter {
    HRESULT StartDocument(void*) override { return S_OK; }
    HRESULT StartElement(void*, const WCHAR*, int) override { return S_OK; }
    HRESULT EndElement(void*, const WCHAR*) override { return S_OK; }
    HRESULT Attribute(void*, const WCHAR*, const WCHAR*, int) override { return S_OK; }
    HRESULT Text(void*, const WCHAR*, int) override { return S_OK; }

    HRESULT EndDocument(void*) override
    {
        isComplete = true;
        return S_OK;
    }

    bool isComplete = false;
};

void ourParse(benchmark::State& state)
{
    const std::u16string& xml = registryXml();
    for ([[maybe_unused]] auto iteration : state) {
        IdleAccepter accepter;
        _XMiniXMLParser(xml.data(), static_cast<int>(xml.size()), &accepter, nullptr, 0);
        if (!accepter.isComplete)
            return state.SkipWithError("the parse ended early");
    }
}

// The most that the parser holds at once from operator new, where its tokens live. Nothing else
// allocates meanwhile; the character references convert through short-lived strings of Qt.
double parserHeap()
{
    IdleAccepter accepter;
    const std::u16string& xml = registryXml();
    s_heap.start();
    _XMiniXMLParser(xml.data(), static_cast<int>(xml.size()), &accepter, nullptr, 0);
    const std::int64_t peak = s_heap.stop();
    if (!accepter.isComplete)
        qFatal("the parse ended early");
    return static_cast<double>(peak);
}

void peerParse(benchmark::State& state)
{
    const std::u16string& xml = registryXml();
    for ([[maybe_unused]] auto iteration : state) {
        const XML_Parser parser = XML_ParserCreate("UTF-16LE");
        // The empty handlers make expat report elements too, as our parser does to its accepter.
        XML_SetElementHandler(
            parser, [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
        // The length is in bytes, twice the number of units, and the whole document goes in as the
        // final piece.
        const XML_Status status = XML_Parse(parser, reinterpret_cast<const char*>(xml.data()),
                                            static_cast<int>(2 * xml.size()), XML_TRUE);
        XML_ParserFree(parser);
        if (status != XML_STATUS_OK)
            return state.SkipWithError("the parse ended early");
    }
}

// Each round fills a new stream, so that its growth is part of the time.
template <int kChunk>
void ourWrites(benchmark::State& state)
{
    const QByteArray source(kStreamBytes, 'x');
    for ([[maybe_unused]] auto iteration : state) {
        IStream* stream = nullptr;
        _XCreateStreamOnHGBL(nullptr, 1, &stream);
        ULONG written = 0;
        // kChunk must divide kStreamBytes, or the last write would read beyond the source. 16
        // makes 65,536 writes and 4096 makes 256.
        for (int offset = 0; offset < kStreamBytes; offset += kChunk)
            stream->Write(source.data() + offset, kChunk, &written);
        stream->Release();
    }
}

template <int kChunk>
void peerWrites(benchmark::State& state)
{
    const QByteArray source(kStreamBytes, 'x');
    for ([[maybe_unused]] auto iteration : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        for (int offset = 0; offset < kStreamBytes; offset += kChunk)
            buffer.write(source.data() + offset, kChunk);
    }
}

constexpr int kListedKeys = 10'000;

// An INI file of that many keys, each with one value.
QString fileOfManyKeys()
{
    const QString path = test::homePath("bench-listing.ini");
    if (!QFile::exists(path)) {
        // The settings are written out when this object is destroyed, at the end of the block and
        // so before a caller opens the file.
        QSettings settings(path, QSettings::IniFormat);
        // Each key has a section of its own, so that childGroups also has 10,000 names to return.
        for (int index = 0; index < kListedKeys; ++index)
            settings.setValue(QString("key%1/value").arg(index), index);
    }
    return path;
}

// A walk over every key by index, as a host lists the keys of a registry.
void ourListing(benchmark::State& state)
{
    const QString path = fileOfManyKeys();
    IKRegistry* registry = nullptr;
    if (FAILED(_XCreateIniRegistry(reinterpret_cast<const WCHAR*>(path.utf16()), &registry)))
        return state.SkipWithError("no registry");
    for ([[maybe_unused]] auto iteration : state) {
        HRESULT status = S_OK;
        int index = 0;
        while (status == S_OK)
            benchmark::DoNotOptimize(registry->EnumKey(registry->GetRootKey(), index++, &status));
        // The index also counts the call that ends the walk: 10,000 keys found and one failure
        // make 10,001.
        if (index != kListedKeys + 1)
            return state.SkipWithError("a key was missed");
    }
    registry->Release();
}

void peerListing(benchmark::State& state)
{
    const QSettings peer(fileOfManyKeys(), QSettings::IniFormat);
    for ([[maybe_unused]] auto iteration : state) {
        for (const QString& key : peer.childGroups())
            benchmark::DoNotOptimize(key.utf16());
    }
}

const Comparison parse("parsing 8 MB of registry XML", ourParse, "expat", peerParse, 0.3);
// There is no peer here, so the parser itself may hold at most 16,000 bytes, however large the
// document.
const Footprint parserMemory("heap held while parsing 8 MB of registry XML", parserHeap, 16e3);
const Comparison smallWrites("1 MiB of 16-byte stream writes", ourWrites<16>, "QBuffer::write",
                             peerWrites<16>, 0.5);
const Comparison largeWrites("1 MiB of 4 KiB stream writes", ourWrites<4096>, "QBuffer::write",
                             peerWrites<4096>, 1.1);
const Comparison listing("listing 10,000 registry keys by index", ourListing,
                         "QSettings::childGroups", peerListing, 2.0);

} // namespace
} // namespace crux::bench
