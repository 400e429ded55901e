#include "base/values/timezoneids.h"

#include "base/once.h"

#include <QSet>
#include <QTimeZone>

namespace crux {
namespace {

constexpr char kUtc[] = "UTC";
constexpr int kSignAt = sizeof(kUtc) - 1;
constexpr int kFieldSize = 3; // two digits and the colon before the next
constexpr int kMaxFields = 3;

// Qt names a zone of a fixed offset by the offset, from "UTC+01" to "UTC-01:30:15". It looks for
// the id as a file in the system's zone folder too, but such an id names nothing outside it.
bool isOffsetId(const QByteArray& id)
{
    const int digits = id.size() - kSignAt - 1;
    if (!id.startsWith(kUtc) || digits < 2 || (digits + 1) % kFieldSize != 0
        || digits > kMaxFields * kFieldSize - 1 || (id[kSignAt] != '+' && id[kSignAt] != '-')) {
        return false;
    }
    for (int at = kSignAt + 1; at < id.size(); ++at) {
        const bool isColon = (at - kSignAt) % kFieldSize == 0;
        if (isColon ? id[at] != ':' : (id[at] < '0' || id[at] > '9'))
            return false;
    }
    return true;
}

} // namespace

bool isKnownTimeZone(const QByteArray& id)
{
    static Once<QSet<QByteArray>> known;
    const QSet<QByteArray>& ids = known.get([] {
        const QList<QByteArray> available = QTimeZone::availableTimeZoneIds();
        return QSet<QByteArray>(available.begin(), available.end());
    });
    return ids.contains(id) || isOffsetId(id);
}

} // namespace crux
