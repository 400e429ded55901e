#include <crux/product/onlineparams.h>

#include <crux/runtime/settings.h>

#include "base/files/wholefile.h"
#include "base/once.h"
#include "runtime/dirs_p.h"
#include "runtime/settings_p.h"

#include <QJsonDocument>

namespace crux::onlineparams {
namespace {

// Up to the first zero byte; empty when the file cannot be read.
QString readText(const QString& path)
{
    return QString::fromUtf8(readWholeFile(path).value_or(QByteArray()));
}

void bumpFailCount(const char* counter)
{
    const QString key = QLatin1String("6.0/zilcloudsvr/OnlineConfig/") + QLatin1String(counter);
    const qint64 count = settings::queryString(key, QStringLiteral("0"), false).toInt();
    settings::setSettingValue(key, QString::number(count + 1), true);
}

// Invalid when `object` is no JSON object or lacks the member.
QVariant member(const QVariant& object, const char* name)
{
    return object.toMap().value(QLatin1String(name));
}

bool isCalled(const QVariant& param, const QString& name)
{
    const QVariant funcName = member(param, "funcName");
    return funcName.isValid() && funcName.toString() == name;
}

// Gives the member `wanted` of the first object in `array` whose member `label` reads `text`.
bool findInArray(const QVariant& array, const char* label, const QString& text, const char* wanted,
                 QVariant& out)
{
    const QVariantList objects = array.toList();
    for (const QVariant& object : objects) {
        if (member(object, label).toString() == text) {
            out = member(object, wanted);
            return true;
        }
    }
    return false;
}

class KOnlineParamsReader
{
public:
    KOnlineParamsReader(const QString& onlinePath, const QString& localPath)
    {
        QString text = readText(localPath);
        if (text.isEmpty())
            text = readText(onlinePath);
        m_params = member(QJsonDocument::fromJson(text.toUtf8()).toVariant(), "params").toList();
        if (m_params.isEmpty())
            bumpFailCount(text.isEmpty() ? "read_config_fail_count" : "parse_config_fail_count");
    }

    bool param(const QString& name, QString& out) const
    {
        return anyCalled(name, [&](const QVariant& param) {
            out =
                QString::fromUtf8(QJsonDocument::fromVariant(param).toJson(QJsonDocument::Compact));
            return true;
        });
    }

    bool paramExtra(const QString& name, const QString& key, QVariant& out) const
    {
        return anyCalled(name, [&](const QVariant& param) {
            return findInArray(member(param, "extras"), "key", key, "value", out);
        });
    }

    bool paramAbtest(const QString& name, const QString& abName, QVariant& out) const
    {
        return anyCalled(name, [&](const QVariant& param) {
            const QVariant tests = member(member(param, "abTestInfo"), "abList");
            return findInArray(tests, "name", abName, "type", out);
        });
    }

private:
    // Offers the parameters called `name` in order, until one answers.
    template <typename Answers>
    bool anyCalled(const QString& name, Answers answers) const
    {
        for (const QVariant& param : m_params) {
            if (isCalled(param, name) && answers(param))
                return true;
        }
        return false;
    }

    QVariantList m_params;
};

const KOnlineParamsReader& reader()
{
    static Once<KOnlineParamsReader> kept;
    return kept.get([] { return KOnlineParamsReader(onlineParamPath(), localParamPath()); });
}

bool getSwitch(const QString& name, const QString& key, bool& out)
{
    QVariant value;
    if (!getParam_extra(name, key, value))
        return false;
    out = value.toBool();
    return true;
}

} // namespace

bool getParam(const QString& name, QString& out)
{
    return reader().param(name, out);
}

bool getParam_extra(const QString& name, const QString& key, QVariant& out)
{
    return reader().paramExtra(name, key, out);
}

bool getParam_abtest(const QString& name, const QString& abName, QVariant& out)
{
    return reader().paramAbtest(name, abName, out);
}

bool onlineSupport(const QString& key, bool& out)
{
    return getSwitch(QStringLiteral("online_support"), key, out);
}

bool onlinePatent(const QString& key, bool& out)
{
    return getSwitch(QStringLiteral("online_patent"), key, out);
}

QString onlineParamPath()
{
    return dirs::rudezoHomeDir() + QLatin1String("/cfg/onlineconfig.data");
}

QString localParamPath()
{
    return dirs::rudezoHomeDir() + QLatin1String("/cfg/localconfig.data");
}

} // namespace crux::onlineparams
