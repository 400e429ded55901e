/*
 * Times a configuration lookup through the library against QSettings reading the OEM file. The
 * static Preparation has main write 64 keys to oem.ini before the runtime is initialised; both
 * workloads then ask for those keys in turn.
 */
#include "comparison.h"

#include <crux/product/configs.h>

#include "support/scratch.h"

#include <QSettings>

namespace crux::bench {
namespace {

constexpr int kKeyCount = 64;

QStringList keys()
{
    QStringList all;
    // Keys alternate between two sections: 1 gives Product/Name1 and 2 gives
    // Support/SomeLongerFeature2.
    for (int index = 0; index < kKeyCount; ++index)
        all << QString(index % 2 ? "Product/Name%1" : "Support/SomeLongerFeature%1").arg(index);
    return all;
}

void writeOemFile()
{
    QSettings file(test::exePath("cfgs/oem.ini"), QSettings::IniFormat);
    for (const QString& key : keys())
        file.setValue(key, key.toLower());
}

void ourLookup(benchmark::State& state)
{
    cycleThrough(state, keys(), [](const QString& key) {
        return configs::getValue(key, KProductConfigsReader::AllFiles);
    });
}

void peerLookup(benchmark::State& state)
{
    const QSettings file(configs::oemConfigFilePath(), QSettings::IniFormat);
    cycleThrough(state, keys(), [&](const QString& key) { return file.value(key); });
}

const Preparation oemFile(writeOemFile);
const Comparison lookup("cached configuration value", ourLookup, "QSettings::value", peerLookup,
                        0.6);

} // namespace
} // namespace crux::bench
