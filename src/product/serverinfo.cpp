#include <crux/product/serverinfo.h>

#include <crux/product/product.h>

namespace crux::serverinfo {

QString dynamicSvr()
{
    return product::serverUrl(QStringLiteral("DynamicServer"));
}

QString dorvSvr()
{
    return product::serverUrl(QStringLiteral("DorvServer"));
}

QString amazonSvr()
{
    return product::serverUrl(QStringLiteral("AmazonServer"));
}

QString guidSyncSvr()
{
    return product::serverUrl(QStringLiteral("GuidSyncServer"));
}

QString infoCollectSvr()
{
    return product::serverUrl(QStringLiteral("InfoCollectServer"));
}

QString updateSvr()
{
    return product::serverUrl(QStringLiteral("UpdateServer"));
}

QString updateSecSvr()
{
    return product::serverUrl(QStringLiteral("UpdateSecurityServer"));
}

QString customUpdateSvr()
{
    return product::serverUrl(QStringLiteral("CustomUpdateServer"));
}

QString supportSvr()
{
    return product::serverUrl(QStringLiteral("SupportServer"));
}

QString notifySvr()
{
    return product::serverUrl(QStringLiteral("NotifyServer"));
}

QString reinstallSvr()
{
    return product::serverUrl(QStringLiteral("ReinstallServer"));
}

QString autoNomInfoSvr()
{
    return product::serverUrl(QStringLiteral("AutoNomInfoSvr"));
}

QString customAutoNomInfoSvr()
{
    return product::serverUrl(QStringLiteral("CustomAutoNomInfoSvr"));
}

QString infoCollectSvr_IC()
{
    return product::serverUrl(QStringLiteral("InfoCollectServerIC"));
}

QString infoCollectSvr_MELL()
{
    return product::serverUrl(QStringLiteral("MInfoCollectServer"));
}

} // namespace crux::serverinfo
