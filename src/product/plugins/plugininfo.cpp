#include "product/plugins/plugininfo.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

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

constexpr std::size_t kAttributeCount = std::size(kAttributes);

// The element attributes by name, so that an element costs a search of its own attributes alone.
const std::array<const Attribute*, kAttributeCount>& attributesByName()
{
    static const auto sorted = [] {
        std::array<const Attribute*, kAttributeCount> byName;
        std::transform(std::begin(kAttributes), std::end(kAttributes), byName.begin(),
                       [](const Attribute& attribute) { return &attribute; });
        std::sort(byName.begin(), byName.end(), [](const Attribute* left, const Attribute* right) {
            return std::strcmp(left->name, right->name) < 0;
        });
        return byName;
    }();
    return sorted;
}

const Attribute* attributeNamed(QStringView name)
{
    const auto& byName = attributesByName();
    const auto found = std::lower_bound(
        byName.begin(), byName.end(), name, [](const Attribute* attribute, QStringView wanted) {
            return wanted.compare(QLatin1String(attribute->name)) > 0;
        });
    return found != byName.end() && name.compare(QLatin1String((*found)->name)) == 0 ? *found
                                                                                     : nullptr;
}

// Taken as written: neither trimmed nor decoded.
KPluginInfo defaultsOf(const QXmlStreamAttributes& root)
{
    KPluginInfo defaults;
    for (const Attribute& attribute : kAttributes) {
        if (attribute.defaultName)
            defaults.*attribute.field = root.value(QLatin1String(attribute.defaultName)).toString();
    }
    return defaults;
}

// Lists repeat most values from one entry to the next; a record that holds the same text as the
// one before it keeps no copy of its own.
void shareEqualValues(KPluginInfo& record, const KPluginInfo& previous)
{
    for (const Attribute& attribute : kAttributes) {
        QString& value = record.*attribute.field;
        const QString& before = previous.*attribute.field;
        if (!value.isEmpty() && value == before)
            value = before;
    }
}

bool isNamed(const BoundedXmlReader& reader, const char* name,
             Qt::CaseSensitivity sensitivity = Qt::CaseSensitive)
{
    return reader.name().compare(QLatin1String(name), sensitivity) == 0;
}

// Qt's reading of a format costs microseconds, and a lookup may ask for the expiry of each entry
// that it passes. A valid time of exactly the written shape, the only one that publishers write, is
// read here to the same result: a local time, invalid where the clocks skip it.
std::optional<QDateTime> plainTime(const QString& text)
{
    constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != static_cast<int>(kShape.size()))
        return std::nullopt;
    for (int index = 0; index < text.size(); ++index) {
        const QChar unit = text[index];
        const bool fits = kShape[index] == 'd' ? u'0' <= unit && unit <= u'9'
                                               : unit == QLatin1Char(kShape[index]);
        if (!fits)
            return std::nullopt;
    }
    const auto number = [&text](int at, int digits) {
        int value = 0;
        for (int index = at; index < at + digits; ++index)
            value = 10 * value + (text[index].unicode() - u'0');
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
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

void parsePluginAttr(const QXmlStreamAttributes& attributes, KPluginInfo& record)
{
    for (const Attribute& attribute : kAttributes) {
        if (attribute.absent == Absent::Empties)
            (record.*attribute.field).clear();
    }
    for (const QXmlStreamAttribute& given : attributes) {
        if (const Attribute* const attribute = attributeNamed(given.qualifiedName()))
            record.*attribute->field = given.value().trimmed().toString();
    }
    // The text ends at the first zero byte.
    if (attributes.hasAttribute(QLatin1String("params")))
        record.params = QString::fromUtf8(QByteArray::fromBase64(record.params.toUtf8()));

    fillIn(record.url, QStringLiteral("$plugin_diffversion$"), {});
    fillIn(record.url, QStringLiteral("$plugin_name$"), record.name);
    fillIn(record.url, QStringLiteral("$plugin_version$"), record.version);
}

PluginRecordReader::PluginRecordReader(const KPluginEnv& env) : m_env(&env), m_recordDepth(2) {}

PluginRecordReader::PluginRecordReader() : m_recordDepth(1) {}

bool PluginRecordReader::take(const BoundedXmlReader& reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        ++m_depth;
        return startElement(reader);
    case QXmlStreamReader::EndElement:
        // What is below a level is only reached through a new element at that level, which sets
        // the flag of the level afresh.
        --m_depth;
        return true;
    default:
        return true;
    }
}

bool PluginRecordReader::startElement(const BoundedXmlReader& reader)
{
    if (m_env && m_depth == 1) {
        if (!isListFor(reader))
            return false;
        m_defaults = defaultsOf(reader.attributes());
    } else if (m_depth == m_recordDepth) {
        m_inRecord = !m_env || isNamed(reader, "plugin", Qt::CaseInsensitive);
        if (m_inRecord)
            startRecord(reader.attributes());
    } else if (m_inRecord && m_depth == m_recordDepth + 1) {
        m_inContent = isNamed(reader, "content");
    } else if (m_inContent && m_depth == m_recordDepth + 2 && isNamed(reader, "file")) {
        const QXmlStreamAttributes& attributes = reader.attributes();
        if (attributes.hasAttribute(QLatin1String("path")))
            m_records.last().files << attributes.value(QLatin1String("path")).toString();
    }
    return true;
}

bool PluginRecordReader::isListFor(const BoundedXmlReader& root) const
{
    const QXmlStreamAttributes& attributes = root.attributes();
    return isNamed(root, "plugins", Qt::CaseInsensitive)
           && m_env->matchDistribNumber(
               attributes.value(QLatin1String("include_dictnum")).trimmed().toString(),
               attributes.value(QLatin1String("exclude_dictnum")).trimmed().toString());
}

void PluginRecordReader::startRecord(const QXmlStreamAttributes& attributes)
{
    m_records << m_defaults;
    KPluginInfo& record = m_records.last();
    parsePluginAttr(attributes, record);
    if (m_records.size() > 1)
        shareEqualValues(record, m_records[m_records.size() - 2]);
}

QDateTime parsePluginTime(const QString& text)
{
    if (const std::optional<QDateTime> time = plainTime(text))
        return *time;
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace crux
