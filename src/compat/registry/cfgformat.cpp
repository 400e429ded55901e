#include "compat/registry/cfgformat.h"

#include "base/boundeddom.h"
#include "base/wholefile.h"
#include "compat/registry/registrybase.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace crux::cfgformat {
namespace {

constexpr QLatin1String kRootElement("registry", 8);
constexpr QLatin1String kKeyElement("key", 3);
constexpr QLatin1String kIdAttribute("id", 2);
constexpr int kIndentation = 4;

QString below(const QString& prefix, const QString& name)
{
    return prefix.isEmpty() ? name : prefix + u'/' + name;
}

bool ReadXmlKey(const QDomElement& element, const QString& prefix, QSettings::SettingsMap& settings)
{
    // An id may hold slashes, which become levels of their own when the file is written.
    if (prefix.count(u'/') >= kMaxKeyDepth)
        return false;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int index = 0; index < attributes.count(); ++index) {
        const QDomAttr attribute = attributes.item(index).toAttr();
        if (attribute.name() != kIdAttribute)
            settings.insert(below(prefix, attribute.name()), attribute.value());
    }
    for (QDomElement key = element.firstChildElement(kKeyElement); !key.isNull();
         key = key.nextSiblingElement(kKeyElement)) {
        if (!ReadXmlKey(key, below(prefix, key.attribute(kIdAttribute)), settings))
            return false;
    }
    return true;
}

// The settings arrive sorted, so a group that has begun is always its parent's last child.
QDomElement keyElement(QDomElement parent, const QString& name)
{
    QDomElement key = parent.lastChildElement();
    if (key.isNull() || key.attribute(kIdAttribute) != name) {
        key = parent.appendChild(parent.ownerDocument().createElement(kKeyElement)).toElement();
        key.setAttribute(kIdAttribute, name);
    }
    return key;
}

void WriteXmlKey(QDomElement element, const QString& key, const QVariant& value)
{
    QStringList groups = key.split(u'/');
    const QString name = groups.takeLast();
    // A foreign id may start with a slash. An empty id at the top would read back as no group.
    if (key.startsWith(u'/'))
        groups = QStringList(groups.join(u'/'));
    for (const QString& group : qAsConst(groups))
        element = keyElement(element, group);
    element.setAttribute(name, value.toString());
}

bool ReadRegistryXml(QIODevice& device, QSettings::SettingsMap& settings)
{
    const std::optional<QSettings::SettingsMap> found = read(device.readAll());
    if (found)
        settings = *found;
    return found.has_value();
}

bool mayReplace(const QString& path)
{
    const std::optional<QByteArray> xml = readWholeFile(path);
    return xml ? read(*xml).has_value() : !QFile::exists(path);
}

// Qt also writes from the event loop and from destructors, and only this callback sees every
// attempt.
bool WriteRegistryXml(QIODevice& device, const QSettings::SettingsMap& settings)
{
    auto* const file = qobject_cast<QFileDevice*>(&device);
    if (!file || !mayReplace(file->fileName()))
        return false;
    return writeWhole(*file, write(settings));
}

bool isPlainNameCharacter(QChar unit)
{
    return unit == u'_' || (unit.unicode() < 0x80 && unit.isLetterOrNumber());
}

} // namespace

QSettings::Format id()
{
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("cfg"), ReadRegistryXml, WriteRegistryXml, Qt::CaseSensitive);
    return format;
}

std::optional<QSettings::SettingsMap> read(const QByteArray& xml)
{
    QSettings::SettingsMap settings;
    if (xml.isEmpty())
        return settings;
    const std::optional<QDomDocument> document = parseBoundedDom(xml);
    if (!document || document->documentElement().tagName() != kRootElement
        || !ReadXmlKey(document->documentElement(), QString(), settings))
        return std::nullopt;
    return settings;
}

QByteArray write(const QSettings::SettingsMap& settings)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral(R"(version="1.0" encoding="UTF-8")")));
    const QDomElement root = document.appendChild(document.createElement(kRootElement)).toElement();
    for (auto setting = settings.begin(); setting != settings.end(); ++setting)
        WriteXmlKey(root, setting.key(), setting.value());

    QByteArray xml;
    QTextStream stream(&xml);
    document.save(stream, kIndentation, QDomNode::EncodingFromDocument);
    stream.flush();
    return xml;
}

bool canHoldText(QStringView text)
{
    return text.isValidUtf16() && std::all_of(text.begin(), text.end(), [](QChar unit) {
               return unit >= u' ' ? unit < u'\xFFFE'
                                   : unit == u'\t' || unit == u'\n' || unit == u'\r';
           });
}

bool canHoldValueName(const QString& name)
{
    if (name.startsWith(u'_') && std::all_of(name.begin(), name.end(), isPlainNameCharacter))
        return true;
    // What a name may be is what our reading of XML accepts of what Qt's writer makes of it.
    const QSettings::SettingsMap probe{{name, QString()}};
    return canHoldText(name) && read(write(probe)) == probe;
}

} // namespace crux::cfgformat
