#include "comparison.h"

#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include <QSettings>

namespace crux::bench {
namespace {

constexpr int kKeyCount = 64;
constexpr int kValueCount = 7;

QStringList keys()
{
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

// The same kind of file, the user's, in a group of the application's.
void peerChange(benchmark::State& state)
{
    QSettings peer(organization(), productName() + QLatin1String("Peer"));
    peer.beginGroup(appName());
    changeEachKey(state,
                  [&](const QString& key, const QString& value) { peer.setValue(key, value); });
}

const Comparison change("settings change", ourChange, "QSettings::setValue", peerChange, 3);

} // namespace
} // namespace crux::bench
