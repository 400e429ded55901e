#include "product/plugins/pluginenv.h"

#include <crux/product/info.h>
#include <crux/product/product.h>

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace crux {
namespace {

// Only the numbers that both have are compared, so "1.2" equals "1.2.3.4".
int compareVersion(const QString& version, const QString& reference)
{
    const QStringList numbers = version.split(u'.');
    const QStringList referenceNumbers = reference.split(u'.');
    for (int i = 0; i < std::min(numbers.size(), referenceNumbers.size()); ++i) {
        const int number = numbers[i].toInt();
        const int referenceNumber = referenceNumbers[i].toInt();
        if (number != referenceNumber)
            return number > referenceNumber ? 1 : -1;
    }
    return 0;
}

bool isInRange(const QString& version, const QString& range)
{
    const QStringList bounds = range.split(u'-');
    const QString min = bounds.first().trimmed();
    const QString max = bounds.last().trimmed();
    if (bounds.size() == 1)
        return compareVersion(min, version) == 0;
    // What is neither a version nor a range restricts nothing.
    if (bounds.size() > 2)
        return true;
    return (min.isEmpty() || compareVersion(min, version) <= 0)
           && (max.isEmpty() || compareVersion(max, version) >= 0);
}

QStringList hostNamesOf(const QString& application)
{
    const QStringList mainApplications{QStringLiteral("zil"), QStringLiteral("dro"),
                                       QStringLiteral("ub"), QStringLiteral("pdf")};
    if (mainApplications.contains(application, Qt::CaseInsensitive))
        return {application, QStringLiteral("common")};
    return {application};
}

} // namespace

KPluginEnv KPluginEnv::current()
{
    return {product::distribNumber(), info::version(), QCoreApplication::applicationName()};
}

bool KPluginEnv::matchHost(const QString& hosts) const
{
    const QStringList ourNames = hostNamesOf(application);
    const QStringList parts = hosts.split(u';', Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(), [&](const QString& part) {
        const QStringList pieces = part.split(u':');
        return ourNames.contains(pieces[0].trimmed(), Qt::CaseInsensitive)
               && (pieces.size() == 1 || isInRange(version, pieces[1]));
    });
}

bool KPluginEnv::matchDistribNumber(const QString& include, const QString& exclude) const
{
    const auto namesUs = [&](const QString& numbers) {
        return numbers.split(u';', Qt::SkipEmptyParts).contains(distribNumber, Qt::CaseInsensitive);
    };
    return !namesUs(exclude) && (include.isEmpty() || namesUs(include));
}

} // namespace crux
