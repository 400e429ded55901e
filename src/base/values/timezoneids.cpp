#include "base/values/timezoneids.h"

#include <QList>

#include <sys/stat.h>

namespace crux {
namespace {

constexpr char kUtc[] = "UTC";
constexpr int kSignAt = sizeof(kUtc) - 1;
constexpr int kFieldSize = 3; // two digits and the colon before the next
constexpr int kMaxFields = 3;

// Where Qt looks for a zone's file, in this order.
constexpr const char* kZoneFolders[] = {"/usr/share/zoneinfo", "/usr/lib/zoneinfo"};

// Qt names a zone of a fixed offset by the offset, from "UTC+01" to "UTC-01:30:15", and makes it
// without looking for a file.
bool isOffsetId(const QByteArray& id)
{
    if (id == kUtc)
        return true;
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

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
           || c == '_' || c == '+' || c == '-';
}

// "Europe/Berlin", "Etc/GMT+5", "EST5EDT": relative, and every step a name of its own.
bool hasNameForm(const QByteArray& id)
{
    if (id.isEmpty() || id.size() > kMaxTimeZoneIdLength)
        return false;
    for (const QByteArray& component : id.split('/')) {
        if (component.isEmpty() || component == "." || component == "..")
            return false;
        for (const char c : component) {
            if (!isNameCharacter(c))
                return false;
        }
    }
    return true;
}

} // namespace

ZoneFile zoneFileIn(const QByteArray& folder, const QByteArray& id)
{
    if (!hasNameForm(id))
        return ZoneFile::Missing;
    // stat() follows links, which many zone names are, and opens nothing.
    struct stat status = {};
    if (::stat(folder + '/' + id, &status) != 0)
        return ZoneFile::Missing;
    return S_ISREG(status.st_mode) ? ZoneFile::Regular : ZoneFile::Other;
}

bool isKnownTimeZone(const QByteArray& id)
{
    if (isOffsetId(id))
        return true;
    for (const char* const folder : kZoneFolders) {
        const ZoneFile file = zoneFileIn(folder, id);
        if (file != ZoneFile::Missing)
            return file == ZoneFile::Regular;
    }
    return false;
}

} // namespace crux
