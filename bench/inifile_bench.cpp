// Reading INI files through the library against plain QSettings with Qt's own INI format reading
// the same bytes. Qt parses a section only when it is first asked for a key of it, and so does the
// library's lookup in a file too large to keep parsed; reading every key costs both the whole
// file.

#include "comparison.h"

#include <crux/runtime/configsreader.h>
#include <crux/runtime/settings.h>

#include "support/scratch.h"

#include <QFile>
#include <QProcess>
#include <QSettings>

#include <sys/time.h>

namespace crux::bench {
namespace {

constexpr int kKeysPerSection = 100;
constexpr int kSmallFileKeys = 10'000;
constexpr int kLargeFileKeys = 100'000;

QString sectionName(int key)
{
    return QStringLiteral("Section%1").arg(key / kKeysPerSection);
}

QString keyName(int key)
{
    return QStringLiteral("key%1").arg(key % kKeysPerSection);
}

// What a desktop program keeps: texts, numbers, flags, paths, a few lists and quoted texts.
QVariant valueOf(int key)
{
    switch (key % 8) {
    case 0:
        return QStringLiteral("value number %1").arg(key);
    case 1:
        return key * 7;
    case 2:
        return QStringLiteral("/home/user/Documents/report %1.txt").arg(key);
    case 3:
        return key % 3 == 0;
    case 4:
        return QStringList{QStringLiteral("first"), QStringLiteral("second %1").arg(key)};
    case 5:
        return QStringLiteral("a \"quoted\" text, with a comma; and more");
    case 6:
        return QString::fromUtf8("Gr\xc3\xb6\xc3\x9f\x65 %1").arg(key);
    default:
        return 0.25 * key;
    }
}

QString filePath(int keys, const char* reader)
{
    return test::homePath(QStringLiteral(".config/Tallowin/HKEY_CURRENT_USER\\Bench%1%2")
                              .arg(keys)
                              .arg(QLatin1String(reader)));
}

// The files are written by plain Qt, as a user's settings are, and each reader gets its own copy.
void writeFiles()
{
    for (const int keys : {kSmallFileKeys, kLargeFileKeys}) {
        const QString original = filePath(keys, "");
        {
            QSettings qt(original, QSettings::IniFormat);
            for (int key = 0; key < keys; ++key)
                qt.setValue(sectionName(key) + u'/' + keyName(key), valueOf(key));
        }
        for (const char* reader : {"Ours", "Qt"})
            QFile::copy(original, filePath(keys, reader));
    }
}

const Preparation files(writeFiles);

// Qt reads a file again only when its time or size has changed.
void touch(const QString& path)
{
    static long seconds = 1'000'000;
    const timeval times[2] = {{++seconds, 0}, {seconds, 0}};
    ::utimes(QFile::encodeName(path).constData(), times);
}

void ourFirstRead(benchmark::State& state)
{
    const QString path = filePath(kSmallFileKeys, "Ours");
    const QString name = QStringLiteral("Bench%1Ours").arg(kSmallFileKeys);
    const QString key = sectionName(kSmallFileKeys / 2) + u'/' + keyName(0);
    for ([[maybe_unused]] auto iteration : state) {
        touch(path);
        benchmark::DoNotOptimize(settings::queryValue(QSettings::UserScope, name, key, {}));
    }
}

void peerFirstRead(benchmark::State& state)
{
    const QString path = filePath(kSmallFileKeys, "Qt");
    const QString key = sectionName(kSmallFileKeys / 2) + u'/' + keyName(0);
    for ([[maybe_unused]] auto iteration : state) {
        touch(path);
        benchmark::DoNotOptimize(QSettings(path, QSettings::IniFormat).value(key));
    }
}

QStringList largeFileKeys()
{
    QStringList keys;
    for (int key = 0; key < kLargeFileKeys; ++key)
        keys << sectionName(key) + u'\t' + keyName(key);
    return keys;
}

void ourReadAll(benchmark::State& state)
{
    const QString path = filePath(kLargeFileKeys, "Ours");
    const QStringList keys = largeFileKeys();
    for ([[maybe_unused]] auto iteration : state) {
        touch(path);
        KConfigsReader reader(path, {});
        for (const QString& key : keys)
            benchmark::DoNotOptimize(reader.value(key.section(u'\t', 1), key.section(u'\t', 0, 0)));
    }
}

void peerReadAll(benchmark::State& state)
{
    const QString path = filePath(kLargeFileKeys, "Qt");
    const QStringList keys = largeFileKeys();
    for ([[maybe_unused]] auto iteration : state) {
        touch(path);
        QSettings peer(path, QSettings::IniFormat);
        peer.setIniCodec("UTF-8");
        peer.setFallbacksEnabled(false);
        for (const QString& key : keys) {
            benchmark::DoNotOptimize(
                peer.value(key.section(u'\t', 0, 0) + u'/' + key.section(u'\t', 1)));
        }
    }
}

// The highest resident memory of a process that reads every key of the large file, measured by
// `time`, since the kernel's figure for a child of ours would include our own memory.
double peakOfReadingAll(const char* reader)
{
    const QString report = test::scratchPath("tmp/ini-peak");
    const int status = QProcess::execute(
        QStringLiteral("time"),
        {"--format=%M", "--output", report, INI_READING, reader, filePath(kLargeFileKeys, reader),
         QString::number(kLargeFileKeys), QString::number(kKeysPerSection)});
    if (status != 0)
        qFatal("%s failed", INI_READING);
    constexpr double kKiB = 1024;
    return test::readFile(report).trimmed().toDouble() * kKiB;
}

// Both read only the section of the key asked for, of a file too large for the library to keep
// parsed.
const Comparison firstRead("first read of a 10,000-key file", ourFirstRead, "QSettings::IniFormat",
                           peerFirstRead, 4);
const Comparison readAll("reading all keys of 100,000", ourReadAll, "QSettings::IniFormat",
                         peerReadAll, 1.2);
const Proportion readAllMemory(
    "peak memory reading all keys of 100,000", [] { return peakOfReadingAll("Ours"); },
    "QSettings::IniFormat", [] { return peakOfReadingAll("Qt"); }, 1.2);

} // namespace
} // namespace crux::bench
