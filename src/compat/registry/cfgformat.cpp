#include "compat/registry/cfgformat.h"

#include "base/files/wholefile.h"
#include "base/once.h"
#include "base/xml/boundedreader.h"
#include "compat/registry/registrybase.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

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

void readValues(const QXmlStreamAttributes& attributes, const QString& prefix,
                QSettings::SettingsMap& settings)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.qualifiedName() != kIdAttribute)
            settings.insert(below(prefix, attribute.qualifiedName().toString()),
                            attribute.value().toString());
    }
}

// The values of the root and of its key elements, in the order of the document, so that of two
// values with one key the later counts. Elements of any other name are skipped with all that they
// hold. The tokens are read without a document, whose attributes can be listed only at a cost
// that grows with their number.
std::optional<QSettings::SettingsMap> readSettings(BoundedXmlReader& reader)
{
    QSettings::SettingsMap settings;
    std::vector<QString> keys; // the path of each open element that is read
    int skipped = 0;           // the open elements inside one that is not
    while (reader.readNext()) {
        if (reader.tokenType() == QXmlStreamReader::EndElement) {
            if (skipped > 0)
                --skipped;
            else
                keys.pop_back();
        }
        if (reader.tokenType() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes& attributes = reader.attributes();
        if (keys.empty()) {
            if (reader.name() != kRootElement)
                return std::nullopt;
            keys.emplace_back();
        } else if (skipped > 0 || reader.name() != kKeyElement) {
            ++skipped;
            continue;
        } else {
            keys.push_back(below(keys.back(), attributes.value(kIdAttribute).toString()));
            // An id may hold slashes, which become levels of their own when the file is written.
            if (keys.back().count(u'/') >= kMaxKeyDepth)
                return std::nullopt;
        }
        readValues(attributes, keys.back(), settings);
    }
    return reader.isComplete() ? std::optional(std::move(settings)) : std::nullopt;
}

// A key element as it will be written: its values in the order of their names, and its subkeys in
// the order in which their first settings come.
struct KeyElement {
    QString id;
    std::vector<std::pair<QString, QString>> values;
    std::vector<KeyElement> children;
    std::map<QString, std::size_t> childById;

    KeyElement& child(const QString& childId)
    {
        const auto [position, isNew] = childById.try_emplace(childId, children.size());
        if (isNew)
            children.push_back({childId, {}, {}, {}});
        return children[position->second];
    }
};

// The settings arrive sorted, so each element's values do too.
KeyElement elementTree(const QSettings::SettingsMap& settings)
{
    KeyElement root;
    for (auto setting = settings.begin(); setting != settings.end(); ++setting) {
        QStringList groups = setting.key().split(u'/');
        const QString name = groups.takeLast();
        // A foreign id may start with a slash. An empty id at the top would read back as no group.
        if (setting.key().startsWith(u'/'))
            groups = QStringList(groups.join(u'/'));
        KeyElement* element = &root;
        for (const QString& group : qAsConst(groups))
            element = &element->child(group);
        element->values.emplace_back(name, setting.value().toString());
    }
    return root;
}

// What the reader gives back as it was: line breaks and tabs survive only as references.
void appendEscaped(QString& xml, const QString& text)
{
    for (const QChar unit : text) {
        switch (unit.unicode()) {
        case u'&':
            xml += QLatin1String("&amp;");
            break;
        case u'<':
            xml += QLatin1String("&lt;");
            break;
        case u'>':
            xml += QLatin1String("&gt;");
            break;
        case u'"':
            xml += QLatin1String("&quot;");
            break;
        case u'\t':
            xml += QLatin1String("&#9;");
            break;
        case u'\n':
            xml += QLatin1String("&#10;");
            break;
        case u'\r':
            xml += QLatin1String("&#13;");
            break;
        default:
            xml += unit;
        }
    }
}

void appendAttribute(QString& xml, const QString& name, const QString& value)
{
    xml += u' ';
    xml += name;
    xml += QLatin1String("=\"");
    appendEscaped(xml, value);
    xml += u'"';
}

void appendElement(QString& xml, const KeyElement& element, int depth)
{
    const QString indentation(depth * kIndentation, u' ');
    const QLatin1String tag = depth == 0 ? kRootElement : kKeyElement;
    xml += indentation;
    xml += u'<';
    xml += tag;
    if (depth > 0)
        appendAttribute(xml, kIdAttribute, element.id);
    for (const auto& [name, value] : element.values)
        appendAttribute(xml, name, value);
    if (element.children.empty()) {
        xml += QLatin1String("/>\n");
        return;
    }
    xml += QLatin1String(">\n");
    for (const KeyElement& child : element.children)
        appendElement(xml, child, depth + 1);
    xml += indentation;
    xml += QLatin1String("</");
    xml += tag;
    xml += QLatin1String(">\n");
}

// What this process knows to stand in each file of the format: the bytes that it last read whole,
// and the settings that it last wrote. Qt writes what it read merged with the changes, so a file
// that it could not read, or that has changed since, would lose what it holds if it were replaced.
// Qt also reads a file again before it saves it, if the file has changed since it last looked. The
// test and the reading of our own bytes take no parse, so that a save at exit needs nothing of the
// DOM, and what is parsed is only what someone else wrote.
class KnownFiles
{
public:
    void learnRead(const QString& path, const QByteArray& xml)
    {
        const QByteArray found = digest(xml);
        const std::lock_guard lock(m_mutex);
        m_files[path].read = found;
    }

    void learnWritten(const QString& path, const QByteArray& xml,
                      const QSettings::SettingsMap& settings)
    {
        const QByteArray found = digest(xml);
        const std::lock_guard lock(m_mutex);
        Known& known = m_files[path];
        known.written = found;
        known.writtenSettings = settings;
    }

    void forget(const QString& path)
    {
        const std::lock_guard lock(m_mutex);
        if (const auto known = m_files.find(path); known != m_files.end())
            known->second = {{}, {}, {}, known->second.isAbandoned};
    }

    void abandon(const QString& path)
    {
        const std::lock_guard lock(m_mutex);
        m_files[path].isAbandoned = true;
    }

    bool isAbandoned(const QString& path)
    {
        const std::lock_guard lock(m_mutex);
        const auto known = m_files.find(path);
        return known != m_files.end() && known->second.isAbandoned;
    }

    bool holds(const QString& path, const QByteArray& xml)
    {
        const QByteArray found = digest(xml);
        const std::lock_guard lock(m_mutex);
        const auto known = m_files.find(path);
        return known != m_files.end()
               && (found == known->second.read || found == known->second.written);
    }

    /// The settings that were written as `xml` to `path`, if they were.
    std::optional<QSettings::SettingsMap> written(const QString& path, const QByteArray& xml)
    {
        const QByteArray found = digest(xml);
        const std::lock_guard lock(m_mutex);
        const auto known = m_files.find(path);
        if (known == m_files.end() || found != known->second.written)
            return std::nullopt;
        return known->second.writtenSettings;
    }

private:
    struct Known {
        QByteArray read;
        QByteArray written;
        QSettings::SettingsMap writtenSettings; // shared with Qt's own copy
        bool isAbandoned = false;
    };

    static QByteArray digest(const QByteArray& xml)
    {
        return QCryptographicHash::hash(xml, QCryptographicHash::Sha256);
    }

    std::mutex m_mutex;
    std::map<QString, Known> m_files;
};

// Never destroyed, for the saves at exit.
Once<KnownFiles> s_knownFiles;

QString fileNameOf(QIODevice& device)
{
    const auto* const file = qobject_cast<QFileDevice*>(&device);
    return file ? file->fileName() : QString();
}

bool ReadRegistryXml(QIODevice& device, QSettings::SettingsMap& settings)
{
    const QString path = fileNameOf(device);
    const QByteArray xml = device.readAll();
    if (std::optional<QSettings::SettingsMap> written = s_knownFiles.get().written(path, xml)) {
        settings = std::move(*written);
        return true;
    }
    const std::optional<QSettings::SettingsMap> found = read(xml);
    if (!found) {
        s_knownFiles.get().forget(path);
        return false;
    }
    settings = *found;
    s_knownFiles.get().learnRead(path, xml);
    return true;
}

bool mayReplace(const QString& path)
{
    if (s_knownFiles.get().isAbandoned(path))
        return false;
    const std::optional<QByteArray> xml = readWholeFile(path);
    if (!xml)
        return !QFile::exists(path);
    return xml->isEmpty() || s_knownFiles.get().holds(path, *xml);
}

// Qt also writes from the event loop and from destructors, and only this callback sees every
// attempt.
bool WriteRegistryXml(QIODevice& device, const QSettings::SettingsMap& settings)
{
    auto* const file = qobject_cast<QFileDevice*>(&device);
    if (!file || !mayReplace(file->fileName()))
        return false;
    const QByteArray xml = write(settings);
    if (!writeWhole(*file, xml))
        return false;
    s_knownFiles.get().learnWritten(file->fileName(), xml, settings);
    return true;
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
    if (xml.isEmpty())
        return QSettings::SettingsMap();
    BoundedXmlReader reader(xml);
    return readSettings(reader);
}

QByteArray write(const QSettings::SettingsMap& settings)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    appendElement(xml, elementTree(settings), 0);
    return xml.toUtf8();
}

bool replace(const QString& path, const QSettings::SettingsMap& settings)
{
    const QByteArray xml = write(settings);
    if (!mayReplace(path) || !replaceFile(path, xml))
        return false;
    s_knownFiles.get().learnWritten(path, xml, settings);
    return true;
}

void abandon(const QString& path)
{
    s_knownFiles.get().abandon(path);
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
