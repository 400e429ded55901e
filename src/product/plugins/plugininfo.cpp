#include "product/plugins/plugininfo.h"

#include "runtime/tracescope.h"

namespace crux {
namespace {

// Whether an element without the attribute leaves the field as it was, perhaps at its default.
enum class Absent { Empties, Keeps };

struct Attribute {
    QString KPluginInfo::*field;
    const char* name;
    const char* defaultName; // on the root of a list, if that can give a default
    Absent absent = Absent::Keeps;
};

// The root's "include_dictnum" and "exclude_dictnum", in lower case, filter the whole list instead.
constexpr Attribute kAttributes[] = {
    {&KPluginInfo::name, "name", nullptr, Absent::Empties},
    {&KPluginInfo::version, "version", nullptr, Absent::Empties},
    {&KPluginInfo::type, "type", nullptr, Absent::Empties},
    {&KPluginInfo::mode, "mode", nullptr, Absent::Empties},
    {&KPluginInfo::host, "host", nullptr, Absent::Empties},
    {&KPluginInfo::url, "url", "url"},
    {&KPluginInfo::url_diff, "url_diff", "url_diff"},
    {&KPluginInfo::desc, "desc", "desc"},
    {&KPluginInfo::expired, "expired", "expired"},
    {&KPluginInfo::entry, "entry", "entry"},
    {&KPluginInfo::params, "params", "params"},
    {&KPluginInfo::tag, "tag", "tag"},
    {&KPluginInfo::include_dictnum, "include_dictnum", "include_dictNum"},
    {&KPluginInfo::exclude_dictnum, "exclude_dictnum", "exclude_dictNum"},
    {&KPluginInfo::time, "time", "time"},
    {&KPluginInfo::abandon, "abandon", "abandon"},
    {&KPluginInfo::location, "location", "location"},
    {&KPluginInfo::download_forbidden, "download_forbidden", "download_forbidden"},
    {&KPluginInfo::autorun_forbidden, "autorun_forbidden", "autorun_forbidden"},
    {&KPluginInfo::hot_upgrade, "hot_upgrade", "hot_upgrade"},
    {&KPluginInfo::check_filelist, "check_filelist", "check_filelist"},
    {&KPluginInfo::p2p_predownload, "p2p_predownload", "p2p_predownload"},
    {&KPluginInfo::predownload, "predownload", "predownload"},
    {&KPluginInfo::flow_control, "flow_control", "flow_control"},
    {&KPluginInfo::flow_control_failed_action, "flow_control_failed_action",
     "flow_control_failed_action"},
    {&KPluginInfo::dynamic_url, "dynamic_url", "has_dynamic_url"},
    {&KPluginInfo::last_url, "last_url", "last_url"},
    {&KPluginInfo::autorun_delaysecs, "autorun_delaysecs", "autorun_delaysecs"},
    {&KPluginInfo::size, "size", "size"},
    {&KPluginInfo::fallback_version, "fallback_version", "fallback_version"},
    {&KPluginInfo::diff_update, "diff_update", nullptr},
    {&KPluginInfo::diff_list, "diff_list", "diff_list"},
};

constexpr qint64 kMaxUrlGrowth = qint64{64} * 1024;

// A forged file of a few pages could multiply its placeholders into gigabytes, so those stay.
void fillIn(QString& url, const QString& placeholder, const QString& value)
{
    if (qint64{url.count(placeholder)} * value.size() <= kMaxUrlGrowth)
        url.replace(placeholder, value);
}

QList<QDomElement> childElements(const QDomElement& parent, const char* tag,
                                 Qt::CaseSensitivity sensitivity = Qt::CaseSensitive)
{
    QList<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName().compare(QLatin1String(tag), sensitivity) == 0)
            children << child;
    }
    return children;
}

QStringList listedFiles(const QDomElement& element)
{
    const QString path = QStringLiteral("path");
    QStringList files;
    for (const QDomElement& content : childElements(element, "content")) {
        for (const QDomElement& file : childElements(content, "file")) {
            if (file.hasAttribute(path))
                files << file.attribute(path);
        }
    }
    return files;
}

// Taken as written: neither trimmed nor decoded.
KPluginInfo defaultsOf(const QDomElement& root)
{
    KPluginInfo defaults;
    for (const Attribute& attribute : kAttributes) {
        if (attribute.defaultName)
            defaults.*attribute.field = root.attribute(QLatin1String(attribute.defaultName));
    }
    return defaults;
}

} // namespace

bool KPluginInfo::isExpired() const
{
    const QDateTime expiry = parsePluginTime(expired);
    return expiry.isValid() && expiry < QDateTime::currentDateTime();
}

bool KPluginInfo::isUsable(const KPluginEnv& env) const
{
    return !name.isEmpty() && !version.isEmpty() && !type.isEmpty() && !host.isEmpty()
           && !isExpired() && env.matchDistribNumber(include_dictnum, exclude_dictnum);
}

void parsePluginAttr(const QDomElement& element, KPluginInfo& record)
{
    for (const Attribute& attribute : kAttributes) {
        const QString name = QLatin1String(attribute.name);
        if (element.hasAttribute(name) || attribute.absent == Absent::Empties)
            record.*attribute.field = element.attribute(name).trimmed();
    }
    // The text ends at the first zero byte.
    if (element.hasAttribute(QStringLiteral("params")))
        record.params = QString::fromUtf8(QByteArray::fromBase64(record.params.toUtf8()));

    fillIn(record.url, QStringLiteral("$plugin_diffversion$"), {});
    fillIn(record.url, QStringLiteral("$plugin_name$"), record.name);
    fillIn(record.url, QStringLiteral("$plugin_version$"), record.version);
    record.files += listedFiles(element);
}

QList<KPluginInfo> _doParseConfig(const QDomElement& root)
{
    static const PerfProxy::KEnvState traceIds("_doParseConfig", "");
    const TraceScope trace(traceIds);

    const KPluginInfo defaults = defaultsOf(root);
    QList<KPluginInfo> records;
    for (const QDomElement& element : childElements(root, "plugin", Qt::CaseInsensitive)) {
        records << defaults;
        parsePluginAttr(element, records.last());
    }
    return records;
}

QDateTime parsePluginTime(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace crux
