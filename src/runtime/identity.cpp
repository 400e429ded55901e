/*
 * Holds state shared by the whole process: the identity strings given to `init`, a map of
 * environment values and one mode flag. The first `init` stores the identity, and later calls
 * leave it alone until `markUninitialised` clears the flag. The getters can be called before that
 * and then return empty strings.
 */
#include <crux/runtime/identity.h>

#include "base/files/exitsave.h"
#include "base/lockedmap.h"
#include "base/once.h"
#include "base/owncopy.h"
#include "runtime/identity_p.h"

#include <atomic>

namespace crux {
namespace {

struct Identity {
    QString organization;
    QString productName;
    QString productVersion;
    QString appName;
};

Once<Identity> s_identity;
Once<KLockedVariantMap> s_environment;
std::atomic<bool> s_initialised{false};
std::atomic<bool> s_vantaMode{false};

} // namespace

bool init(const QString& organization, const QString& productName, const QString& productVersion,
          const QString& appName)
{
    // A host initialises from its first thread, which may leave all changes to others.
    armExitSaves();
    if (!s_initialised) {
        // A plug-in's literals would be read from it once it is unloaded.
        s_identity.get() = {ownCopy(organization), ownCopy(productName), ownCopy(productVersion),
                            ownCopy(appName)};
        // Set only after the strings are stored, so a thread that sees `isInited()` return true
        // also sees the identity.
        s_initialised = true;
    }
    return true;
}

bool isInited()
{
    return s_initialised;
}

void markUninitialised()
{
    s_initialised = false;
}

QString organization()
{
    return s_identity.get().organization;
}

QString productName()
{
    return s_identity.get().productName;
}

QString productVersion()
{
    return s_identity.get().productVersion;
}

QString appName()
{
    return s_identity.get().appName;
}

QVariant getAppEnv(const QString& key)
{
    return s_environment.get().value(key);
}

bool setAppEnv(const QString& key, QVariant& value)
{
    // Nothing here reports a failure, so the result is true for every key.
    s_environment.get().setValue(key, value);
    return true;
}

void setIsVantaMode(bool on)
{
    s_vantaMode = on;
}

bool getIsVantaMode()
{
    return s_vantaMode;
}

} // namespace crux
