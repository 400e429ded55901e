/*
 * Measures writing, reading and looking up settings through the library against QSettings doing
 * the same work. The write benchmarks share changeEachKey, which fills a file with all keys and
 * then rewrites them in turn; the two sides of a pair differ only in the change that they pass to
 * it. The read and lookup benchmarks first write a file of known content, then open it anew in
 * each iteration. The memory figures come from opening many separate files one after the other.
 * Each side has files of its own, so neither finds the other's keys.
 */
#include "comparison.h"

#include <crux/compat/registryfactories.h>
#include <crux/runtime/configsreader.h>
#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include "support/scratch.h"

#include <QFile>
#include <QSettings>

#include <sys/time.h>

namespace crux::bench {
namespace {

// The two counts share no factor, so a key gets another value each time its turn comes round: key
// 0 gets value 0 at step 0 and value 1 at step 64, as 64 % 7 is 1. With a common factor, some
// writes would repeat what the file already holds.
constexpr int kKeyCount = 64;
constexpr int kValueCount = 7;
// Keep this a multiple of 10: the files and the key lists are made of kReadKeyCount / 10 sections
// of 10 keys each.
constexpr int kReadKeyCount = 1000;

QStringList keys()
{
    // Half of the keys lie one group deep and half two: "recent/documents/entry0", "view/zoom1",
    // "recent/documents/entry2" and so on.
    QStringList all;
    for (int index = 0; index < kKeyCount; ++index)
        all << QString(index % 2 ? "view/zoom%1" : "recent/documents/entry%1").arg(index);
    return all;
}

// Changes that alternate over a file of the size that they give it.
template <typename Change>
void changeEachKey(benchmark::State& state, Change change)
{
    const QStringList all = keys();
    QStringList values;
    for (int index = 0; index < kValueCount; ++index)
        values << QString("value number %1").arg(index);
    // Every key exists before the timed loop starts, so the loop replaces values and never adds a
    // key.
    for (const QString& key : all)
        change(key, values.first());

    unsigned int next = 0;
    for ([[maybe_unused]] auto iteration : state) {
        change(all.at(static_cast<int>(next % kKeyCount)),
               values.at(static_cast<int>(next % kValueCount)));
        ++next;
    }
}

void ourChange(benchmark::State& state)
{
    changeEachKey(state, [](const QString& key, const QString& value) {
        settings::setValue(key, value, false);
    });
}

void ourListChange(benchmark::State& state)
{
    // The key is part of the list, so that no two keys hold equal lists.
    changeEachKey(state, [](const QString& key, const QString& value) {
        settings::setValue(key, QStringList{value, key}, false);
    });
}

// The same kind of file, the user's, in a group of the application's.
void peerChange(benchmark::State& state)
{
    // This object outlives the loop, and QSettings keeps changes in memory until it syncs, so an
    // iteration need not write the file.
    QSettings peer(organization(), productName() + QLatin1String("Peer"));
    peer.beginGroup(appName());
    changeEachKey(state,
                  [&](const QString& key, const QString& value) { peer.setValue(key, value); });
}

void peerListChange(benchmark::State& state)
{
    QSettings peer(organization(), productName() + QLatin1String("ListPeer"));
    peer.beginGroup(appName());
    changeEachKey(state, [&](const QString& key, const QString& value) {
        peer.setValue(key, QStringList{value, key});
    });
}

// Each write opens the file of the path, changes it and saves it before it returns.
void ourRegistryStyleChange(benchmark::State& state)
{
    changeEachKey(state, [](const QString& key, const QString& value) {
        settings::setValue(QSettings::UserScope, QStringLiteral("Bench"), key, value);
    });
}

void peerRegistryStyleChange(benchmark::State& state)
{
    // On Linux the backslash is an ordinary character, so the last part of this path is a single
    // file name.
    const QString path = test::homePath(".config/Tallowin/HKEY_CURRENT_USER\\BenchPeer");
    changeEachKey(state, [&](const QString& key, const QString& value) {
        // The temporary object is destroyed at the end of this statement, and its destructor
        // writes the change out. Each iteration thus pays for opening and saving, as on our side.
        QSettings(path, QSettings::NativeFormat).setValue(key, value);
    });
}

// Runs the changes on a registry that `open` stores through its argument, returning an HRESULT.
// The registry is opened and released outside the timed loop, so an iteration costs one SetString.
// A failed open skips the benchmark before any key is written.
template <typename Open>
void registryChange(benchmark::State& state, Open open)
{
    IKRegistry* registry = nullptr;
    if (FAILED(open(&registry)) || !registry) {
        state.SkipWithError("no registry");
        return;
    }
    changeEachKey(state, [&](const QString& key, const QString& value) {
        registry->SetString(registry->GetRootKey(), reinterpret_cast<const WCHAR*>(key.utf16()),
                            reinterpret_cast<const WCHAR*>(value.utf16()));
    });
    registry->Release();
}

void ourIniRegistryChange(benchmark::State& state)
{
    const QString path = test::homePath("bench-registry.ini");
    // Capturing the path by reference is enough, since registryChange calls this before it
    // returns.
    registryChange(state, [&](IKRegistry** out) {
        return _XCreateIniRegistry(reinterpret_cast<const WCHAR*>(path.utf16()), out);
    });
}

void peerIniChange(benchmark::State& state)
{
    QSettings peer(test::homePath("bench-peer.ini"), QSettings::IniFormat);
    changeEachKey(state,
                  [&](const QString& key, const QString& value) { peer.setValue(key, value); });
}

void ourSystemRegistryChange(benchmark::State& state)
{
    registryChange(state, [](IKRegistry** out) {
        return _XCreateSysRegistry(HKEY_CURRENT_USER, u"Bench/System", out);
    });
}

void peerSystemChange(benchmark::State& state)
{
    QSettings peer(QSettings::NativeFormat, QSettings::UserScope, "Bench", "SystemPeer");
    changeEachKey(state,
                  [&](const QString& key, const QString& value) { peer.setValue(key, value); });
}

QString writeReadFile(const char* name)
{
    // Each line holds escaped quotes and a comma, such as key3=value \"3\", with text. A reader
    // therefore has to undo escapes, and QSettings also splits the value into a list at the comma.
    QByteArray content;
    for (int section = 0; section < kReadKeyCount / 10; ++section) {
        content += "[Section" + QByteArray::number(section) + "]\n";
        for (int key = 0; key < 10; ++key)
            content += "key" + QByteArray::number(key) + "=value \\\"" + QByteArray::number(key)
                       + "\\\", with text\n";
    }
    return test::writeFile(test::homePath(name), content);
}

// Qt reads a file again only when its time or size has changed.
void touch(const QString& path)
{
    static long seconds = 1'000'000;
    // Braced initialisers are evaluated from left to right, so both times get the value after the
    // increment. The counter is shared by all paths and only grows, so no two calls set the same
    // time.
    const timeval times[2] = {{++seconds, 0}, {seconds, 0}};
    ::utimes(QFile::encodeName(path).constData(), times);
}

QStringList readKeys()
{
    // Each entry is a key, a tab and its section, as in "key3<tab>Section7", in the order of the
    // file. Both readers split it at the tab inside their timed loops.
    QStringList all;
    for (int section = 0; section < kReadKeyCount / 10; ++section) {
        for (int key = 0; key < 10; ++key)
            all << QString("key%1").arg(key) + u'\t' + QString("Section%1").arg(section);
    }
    return all;
}

void ourRead(benchmark::State& state)
{
    const QString path = writeReadFile("bench-read.cfg");
    const QStringList all = readKeys();
    for ([[maybe_unused]] auto iteration : state) {
        touch(path);
        KConfigsReader reader(path, {});
        for (const QString& key : all)
            benchmark::DoNotOptimize(reader.value(key.section(u'\t', 0, 0), key.section(u'\t', 1)));
    }
}

void peerRead(benchmark::State& state)
{
    const QString path = writeReadFile("bench-peer-read.cfg");
    const QStringList all = readKeys();
    for ([[maybe_unused]] auto iteration : state) {
        // The size of the file stays the same, so without a new time QSettings could answer from
        // the copy that it parsed in the last iteration.
        touch(path);
        QSettings peer(path, QSettings::IniFormat);
        // The codec has to be set before the first value is read, as it governs how the file is
        // decoded.
        peer.setIniCodec("UTF-8");
        peer.setFallbacksEnabled(false);
        for (const QString& key : all) {
            benchmark::DoNotOptimize(
                peer.value(key.section(u'\t', 1) + u'/' + key.section(u'\t', 0, 0)));
        }
    }
}

// A file of 1,000 keys in 50 sections, which Qt keeps no parsed copy of between two objects.
QByteArray lookupFile()
{
    QByteArray content;
    for (int section = 0; section < 50; ++section) {
        content += "[Section" + QByteArray::number(section) + "]\n";
        for (int key = 0; key < 20; ++key)
            content +=
                "key" + QByteArray::number(key) + "=value number " + QByteArray::number(key) + "\n";
    }
    return content;
}

// This key lies near the middle of lookupFile(): 25 sections of 20 keys and 7 more keys come
// before it, 507 in all.
const QString kLookedUpKey = QStringLiteral("Section25/key7");

void ourRegistryStyleLookup(benchmark::State& state)
{
    // The end of the file name has to match the "BenchLookup" that queryValue is given below.
    test::writeFile(test::homePath(".config/Tallowin/HKEY_CURRENT_USER\\BenchLookup"),
                    lookupFile());
    for ([[maybe_unused]] auto iteration : state) {
        benchmark::DoNotOptimize(
            settings::queryValue(QSettings::UserScope, "BenchLookup", kLookedUpKey, QVariant()));
    }
}

void peerRegistryStyleLookup(benchmark::State& state)
{
    const QString path = test::writeFile(
        test::homePath(".config/Tallowin/HKEY_CURRENT_USER\\BenchLookupPeer"), lookupFile());
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(QSettings(path, QSettings::NativeFormat).value(kLookedUpKey));
}

constexpr int kDistinctFiles = 400;

// Files of some 98 KB, each a different one.
QString distinctFile(const char* side, int index)
{
    // The name carries the side and the index, and a file that exists is used again as it is.
    const QString path = test::homePath(QString("distinct/%1%2.ini").arg(side).arg(index));
    if (!QFile::exists(path)) {
        QByteArray content;
        // The size is checked only between sections, so a file ends with a whole one, less than 1
        // KB over the limit. A section takes about 900 bytes, which makes some 110 of them; S7,
        // which both sides look up, is always there.
        for (int section = 0; content.size() < 98'000; ++section) {
            content += "[S" + QByteArray::number(section) + "]\n";
            for (int key = 0; key < 20; ++key)
                content += "k" + QByteArray::number(key) + "=" + QByteArray(40, 'a' + key) + "\n";
        }
        test::writeFile(path, content);
    }
    return path;
}

void openOurRegistries()
{
    // Each registry is released before the next one opens, so what adds up over the files is what
    // stays behind after a release. One value is read from each, as on the peer's side.
    for (int index = 0; index < kDistinctFiles; ++index) {
        const QString path = distinctFile("ours", index);
        IKRegistry* registry = nullptr;
        if (SUCCEEDED(_XCreateIniRegistry(reinterpret_cast<const WCHAR*>(path.utf16()), &registry))
            && registry) {
            HRESULT status = S_OK;
            HKEY key = nullptr;
            if (SUCCEEDED(registry->OpenKey(registry->GetRootKey(), u"S7", &key))) {
                benchmark::DoNotOptimize(registry->GetString(key, u"k3", &status));
                registry->CloseKey(key);
            }
            registry->Release();
        }
    }
}

void openPeerFiles()
{
    for (int index = 0; index < kDistinctFiles; ++index) {
        const QSettings peer(distinctFile("peer", index), QSettings::IniFormat);
        benchmark::DoNotOptimize(peer.value(QStringLiteral("S7/k3")));
    }
}

const Comparison lookup("registry-style lookup of one key of 1,000", ourRegistryStyleLookup,
                        "QSettings::value", peerRegistryStyleLookup, 1.5);
const Proportion distinctFiles(
    "resident memory after 400 INI files of 98 KB",
    [] { return residentGrowth(openOurRegistries); }, "QSettings",
    [] { return residentGrowth(openPeerFiles); }, 2);
const Comparison change("settings change", ourChange, "QSettings::setValue", peerChange, 3);
const Comparison listChange("settings change of a list", ourListChange, "QSettings::setValue",
                            peerListChange, 3);
const Comparison registryStyleChange("registry-style settings change", ourRegistryStyleChange,
                                     "QSettings::setValue", peerRegistryStyleChange, 3);
const Comparison iniRegistryChange("INI registry SetString", ourIniRegistryChange,
                                   "QSettings::setValue", peerIniChange, 3);
const Comparison systemRegistryChange("system registry SetString", ourSystemRegistryChange,
                                      "QSettings::setValue", peerSystemChange, 3);
const Comparison read("reading 1,000 settings", ourRead, "QSettings", peerRead, 1.2);

} // namespace
} // namespace crux::bench
