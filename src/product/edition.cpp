// The answers that come straight from the product configuration.

#include <crux/product/product.h>

#include <crux/product/configs.h>

namespace crux::product {
namespace {

using Reader = KProductConfigsReader;

constexpr unsigned int kMostSpecificFirst =
    Reader::AllFiles | Reader::ApplicationGroupFirst | Reader::LanguageVariantsFirst;

constexpr int kEnterpriseEdition = 0;
constexpr int kOverseasEdition = 6;

QVariant productValue(const QString& name, unsigned int flags = Reader::AllFiles)
{
    return configs::getValue(QLatin1String("Product/") + name, flags);
}

} // namespace

int getInt(const QString& name)
{
    return productValue(name).toInt();
}

bool getBool(const QString& name)
{
    return productValue(name).toBool();
}

QString getString(const QString& name, unsigned int flags)
{
    return productValue(name, flags).toString();
}

QStringList getStringList(const QString& name, unsigned int flags)
{
    return productValue(name, flags).toStringList();
}

bool isSupported(const QString& name)
{
    return configs::getBool(QLatin1String("Support/") + name, Reader::AllFiles);
}

bool isPatentGranted(const QString& name)
{
    return configs::getBool(QLatin1String("Patent/") + name, kMostSpecificFirst);
}

QString serverUrl(const QString& name)
{
    return configs::getString(QLatin1String("Server/") + name, kMostSpecificFirst);
}

QString vekName()
{
    return getString(QStringLiteral("VekName"), Reader::AllFiles);
}

QString versionName()
{
    return getString(QStringLiteral("VersionName"), Reader::AllFiles);
}

QString subVersionName()
{
    return getString(QStringLiteral("SubVersionName"), Reader::AllFiles);
}

int versionID()
{
    return getInt(QStringLiteral("VersionID"));
}

int subVersionID()
{
    return getInt(QStringLiteral("SubVersionID"));
}

int regionID()
{
    return getInt(QStringLiteral("RegionID"));
}

int companyVersionId()
{
    return getInt(QStringLiteral("CompanyVersionID"));
}

QString industryNumber()
{
    return configs::getString(QStringLiteral("Setup/Industry"), Reader::AllFiles);
}

bool isEnterprise()
{
    return versionID() == kEnterpriseEdition;
}

bool isOverseasVersion()
{
    return versionID() == kOverseasEdition;
}

bool isDomestic()
{
    return true;
}

bool isSupportGDPRVersion()
{
    return isSupported(QStringLiteral("GDPRVersion"));
}

bool isReportAllInfoToDataWarehouse()
{
    return isSupported(QStringLiteral("ReportAllInfoToDataWarehouse"));
}

bool IsPDFStandAloneVersion()
{
    return isSupported(QStringLiteral("ZILPDFStandalone"));
}

} // namespace crux::product
