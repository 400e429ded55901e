#include "comparison.h"

#include <crux/product/des.h>

#include "base/buildkeys.h"
#include "base/xml/boundedreader.h"
#include "product/plugins/pluginfiles.h"
#include "support/pluginentries.h"

namespace crux::bench {
namespace {

// A list of a few thousand entries fits in the processor's caches, and loads up to twice as fast
// for each entry as one that does not. Both sides here outgrow the caches, so that the ratio shows
// how the work itself grows: 1 if linearly, 4 if with the square of the entries.
constexpr int kShortList = 5000;
constexpr int kLongList = 4 * kShortList;

const KPluginEnv kEnv{"1001", "12.1.0.23456", "zil"};

QByteArray enciphered(QByteArray xml)
{
    KDES().encrypt(QString::fromLatin1(buildkeys::kPluginKey.data(),
                                       static_cast<int>(buildkeys::kPluginKey.size())),
                   xml);
    return xml;
}

// The body of a list, as the registry has it once the signature has verified: that is one MD5 of
// the file and one RSA operation, whatever the number of entries.
QByteArray listBody(int entries)
{
    QByteArray xml = "<plugins url='https://example.org/$plugin_name$/$plugin_version$.7z'>\n";
    for (int index = 0; index < entries; ++index) {
        xml += QByteArray(R"(<plugin name="plugin%1" version="2.0.%1" type="library")"
                          R"( host="zil:12.0-;dro" fallback_version="1.9;1.8" desc="Plug-in %1")"
                          R"( expired="2999-01-01 00:00:00" params="a2V5PXZhbHVl">)"
                          R"(<content><file path="lib%1.so"/><file path="data/%1.dat"/>)"
                          "</content></plugin>\n")
                   .replace("%1", QByteArray::number(index));
    }
    xml += "</plugins>\n";
    return enciphered(xml);
}

void loadLongList(benchmark::State& state)
{
    const QByteArray body = listBody(kLongList);
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(parsePluginList(body, kEnv));
}

// The same number of entries in short lists: what loading costs if it grows linearly.
void loadShortLists(benchmark::State& state)
{
    const QByteArray body = listBody(kShortList);
    for ([[maybe_unused]] auto iteration : state) {
        for (int list = 0; list < kLongList / kShortList; ++list)
            benchmark::DoNotOptimize(parsePluginList(body, kEnv));
    }
}

const Comparison loading("loading a plug-in list of 20,000 entries", loadLongList,
                         "4 lists of 5,000", loadShortLists, 1.3);

QByteArray listOfEveryAttribute(int entries)
{
    QByteArray xml = "<plugins>\n";
    for (int index = 0; index < entries; ++index)
        xml += test::entryOfEveryAttribute(index);
    return enciphered(xml + "</plugins>\n");
}

// What no reading of a list can skip: deciphering it, and reading each token with the bounded
// reader.
bool decipherAndRead(QByteArray body)
{
    KDES().decrypt(QString::fromLatin1(buildkeys::kPluginKey.data(),
                                       static_cast<int>(buildkeys::kPluginKey.size())),
                   body);
    BoundedXmlReader xml(body);
    while (xml.readNext()) {
    }
    return xml.isComplete();
}

constexpr int kPublishedList = 10'000;

const QByteArray& publishedListBody()
{
    static const QByteArray body = listOfEveryAttribute(kPublishedList);
    return body;
}

void loadPublishedList(benchmark::State& state)
{
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(parsePluginList(publishedListBody(), kEnv));
}

void readPublishedList(benchmark::State& state)
{
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(decipherAndRead(publishedListBody()));
}

const Comparison reading("loading a plug-in list of 10,000 entries of every attribute",
                         loadPublishedList, "deciphering and reading it", readPublishedList, 4.0);

const Proportion readingMemory(
    "peak memory of loading a plug-in list of 10,000 entries of every attribute",
    [] {
        return peakGrowth(
            [] { benchmark::DoNotOptimize(parsePluginList(publishedListBody(), kEnv)); });
    },
    "deciphering and reading it",
    [] {
        return peakGrowth([] { benchmark::DoNotOptimize(decipherAndRead(publishedListBody())); });
    },
    4.0);

// The largest lists that publishers make, some 48 MB, load in time that grows with their size.
void loadLargestList(benchmark::State& state)
{
    const QByteArray body = listOfEveryAttribute(3 * kLongList);
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(parsePluginList(body, kEnv));
}

void loadLongListOfEveryAttribute(benchmark::State& state)
{
    const QByteArray body = listOfEveryAttribute(kLongList);
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(parsePluginList(body, kEnv));
}

const Comparison largest("loading a plug-in list of 60,000 entries of every attribute",
                         loadLargestList, "one of 20,000", loadLongListOfEveryAttribute, 3.5);

// A forged file that is all tags of a thousand attributes each: Qt would compare each attribute of
// a tag with all the others, and the bounded reading reads such a tag in pieces.
QByteArray crowdedBody(qsizetype size)
{
    QByteArray tag = "<plugin";
    for (int number = 0; number < 1000; ++number)
        tag += " a" + QByteArray::number(number) + "=''";
    tag += "/>\n";
    return enciphered("<plugins>" + tag.repeated(size / tag.size()) + "</plugins>");
}

constexpr qsizetype kCrowdedList = qsizetype{2} << 20;
constexpr int kCrowdedPieces = 4;

void loadCrowdedList(benchmark::State& state)
{
    const QByteArray body = crowdedBody(kCrowdedList);
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(parsePluginList(body, kEnv));
}

void loadCrowdedLists(benchmark::State& state)
{
    const QByteArray body = crowdedBody(kCrowdedList / kCrowdedPieces);
    for ([[maybe_unused]] auto iteration : state) {
        for (int list = 0; list < kCrowdedPieces; ++list)
            benchmark::DoNotOptimize(parsePluginList(body, kEnv));
    }
}

const Comparison crowding("loading a list of 2 MiB crowded with attributes", loadCrowdedList,
                          "4 lists of 512 KiB", loadCrowdedLists, 1.3);

} // namespace
} // namespace crux::bench
