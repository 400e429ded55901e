/*
 * Looks up one integer in user settings opened afresh for each call.
 */
#include "base/suiteregistry.h"

#include "base/suite.h"

namespace crux {

int _vek_RegQueryValueExI(int, const WCHAR* subkey, const WCHAR* name, int def, int)
{
    const QString key =
        QLatin1String("%1/%2/%3").arg(suite::kVersion, QStringView(subkey), QStringView(name));
    // Tells a stored 0 from a failed conversion, which also yields 0.
    bool isNumber = false;
    const int value = suite::settings().value(key).toInt(&isNumber);
    return isNumber ? value : def;
}

} // namespace crux
