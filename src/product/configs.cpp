#include <crux/product/configs.h>

#include <crux/runtime/dirs.h>

#include "base/once.h"

namespace crux::configs {
namespace {

KProductConfigsReader& reader()
{
    static Once<KProductConfigsReader> kept;
    return kept.get(
        [] { return KProductConfigsReader(productConfigFilePath(), oemConfigFilePath()); });
}

} // namespace

QVariant getValue(const QString& key, unsigned int flags)
{
    return reader().value(key, flags);
}

QString getString(const QString& key, unsigned int flags)
{
    return getValue(key, flags).toString();
}

QStringList getStringList(const QString& key, unsigned int flags)
{
    return getValue(key, flags).toStringList();
}

int getInt(const QString& key, unsigned int flags)
{
    return getValue(key, flags).toInt();
}

bool getBool(const QString& key, unsigned int flags)
{
    return getValue(key, flags).toBool();
}

QVariantList getArray(const QString& key, unsigned int flags)
{
    return reader().array(key, flags);
}

QString getRawConfig(const QString&)
{
    return {};
}

QString oemConfigFilePath()
{
    return dirs::rudezoConfigs() + QLatin1String("/oem.ini");
}

QString productConfigFilePath()
{
    return dirs::rudezoConfigs() + QLatin1String("/product.dat");
}

QString getCacertFilePath()
{
    static Once<QString> kept;
    return kept.get([] { return dirs::rudezoConfigs() + QLatin1String("/cacert.pem"); });
}

} // namespace crux::configs
