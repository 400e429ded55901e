// The answers that also depend on the user's settings, language and time zone.

#include <crux/product/product.h>

#include <crux/product/configs.h>
#include <crux/runtime/i18n.h>
#include <crux/runtime/settings.h>

#include "base/once.h"

#include <QDateTime>

#include <ctime>

namespace crux::product {
namespace {

bool isCommonSwitchOn(const QString& name)
{
    return settings::queryCommonRegValue(QSettings::UserScope, name, 0).toInt() != 0;
}

QString readDistribNumber()
{
    QString number = settings::queryString(QStringLiteral("6.0/Common/DistSrc"), {}, false);
    for (const char* key : {"Setup/PipeNumber", "Product/DistributionChannelNumber"}) {
        if (number.isEmpty())
            number = configs::getString(QLatin1String(key), KProductConfigsReader::AllFiles);
    }
    return number;
}

int readInstalledDays()
{
    const QString recorded = settings::queryString(
        QSettings::UserScope, QStringLiteral(R"(Software\Tallowin\Rudezo\6.0\Common)"),
        QStringLiteral("RealInstallTime"), {});
    if (recorded.isEmpty())
        return -1;
    const auto installed = QDateTime::fromString(recorded, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return static_cast<int>(installed.daysTo(QDateTime::currentDateTime()));
}

// The UTC fields never claim daylight saving, so mktime() reads them as local standard time.
long wholeHoursAheadOfUtc()
{
    constexpr long kSecondsPerHour = 3600;
    const std::time_t now = std::time(nullptr);
    std::tm utcFields = {};
    ::gmtime_r(&now, &utcFields);
    return (now - std::mktime(&utcFields)) / kSecondsPerHour;
}

} // namespace

bool isDisableGlobalInfocollect(bool ignoreWarehouse)
{
    const QString setting =
        settings::queryString(QStringLiteral("6.0/Common/disableGlobalInfoCollect"), {}, false);
    return setting == u'1' || isSupported(QStringLiteral("DisableGlobalInfoCollect"))
           || (!ignoreWarehouse && isReportAllInfoToDataWarehouse());
}

QString distribNumber()
{
    static Once<QString> kept;
    return kept.get(readDistribNumber);
}

bool isHttpsSecurityBypass()
{
    static const bool kept = isEnterprise() ? isSupported(QStringLiteral("HttpsSecurityBypass"))
                                            : isCommonSwitchOn(QStringLiteral("htsecbypass"));
    return kept;
}

bool isCainfoVerifyPeer()
{
    static const bool kept = isCommonSwitchOn(QStringLiteral("cainfoverifypeer"));
    return kept;
}

int getInstalledDays()
{
    static const int kept = readInstalledDays();
    return kept;
}

bool isThaiFeatureOpen()
{
    const QString language = i18n::language(i18n::StoredNames, true);
    return language.compare(QLatin1String("th_TH"), Qt::CaseInsensitive) == 0;
}

bool isForeignUsers()
{
    constexpr long kHomeZone = 8;
    static const bool kept = wholeHoursAheadOfUtc() != kHomeZone;
    return kept;
}

} // namespace crux::product
