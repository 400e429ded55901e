#pragma once

#include "product/plugins/pluginenv.h"

#include "base/xml/boundedreader.h"
#include <QDateTime>
#include <QList>
#include <QStringList>

namespace crux {

/// A plug-in as an entry of a list, or the attribute file of an installed copy, describes it. Each
/// string bears the name of its XML attribute. Many mean something only to the suite's updater.
struct KPluginInfo {
    /// Whether `expired` lies in the past. One that does not parse never does.
    bool isExpired() const;

    /// Whether the record is complete, has not expired and admits the distribution of `env`.
    bool isUsable(const KPluginEnv& env) const;

    QString name;
    QString version;
    QString type;
    QString mode;
    QString host; ///< see `KPluginEnv::matchHost`
    QString url;
    QString url_diff;
    QString desc;
    QString expired; ///< when the plug-in stops being usable
    QString entry;
    QString params;
    QString tag;
    QString include_dictnum; ///< see `KPluginEnv::matchDistribNumber`
    QString exclude_dictnum;
    QString time;    ///< when the files were installed
    QString abandon; ///< any text withdraws an installed copy
    QString location;
    QString download_forbidden;
    QString autorun_forbidden;
    QString hot_upgrade;
    QString check_filelist; ///< see `checkPluginFiles`; takes the place of `files`
    QString p2p_predownload;
    QString predownload;
    QString flow_control;
    QString flow_control_failed_action;
    QString dynamic_url;
    QString last_url;
    QString autorun_delaysecs;
    QString size;
    QString fallback_version; ///< ";"-separated versions to try after `version`
    QString diff_update;
    QString diff_list;
    QStringList files; ///< the "path" of each "file" element in a "content" element
};

/// Fills `record` from the attributes of an element. The five fields from `name` to `host` always
/// take the element's attribute, empty when it is absent; any other field keeps its value then.
void parsePluginAttr(const QXmlStreamAttributes& attributes, KPluginInfo& record);

/// Builds records from the tokens of a plug-in file as a bounded reading of XML hands them over,
/// without a document in between:
///
///     PluginRecordReader entries(env);
///     BoundedXmlReader xml(bytes);
///     while (xml.readNext() && entries.take(xml)) {
///     }
///     if (xml.isComplete())
///         use(entries.records());
///
/// An element that describes a plug-in gives a record of its attributes (see `parsePluginAttr`)
/// and of the "path" of each "file" element in its "content" elements. Equal values of records
/// that follow one another share their text, as lists repeat most of theirs from entry to entry.
class PluginRecordReader
{
public:
    /// The entries of a list meant for `env`: a record for each "plugin" element in the root,
    /// over the defaults that the root gives, once the root has shown that it is such a list.
    explicit PluginRecordReader(const KPluginEnv& env);
    /// The one record of an attribute file: its root, whatever its name.
    PluginRecordReader();

    /// Takes the next token. False when the root shows that the file is not a list for `env`.
    bool take(const BoundedXmlReader& reader);

    const QList<KPluginInfo>& records() const { return m_records; }

private:
    bool startElement(const BoundedXmlReader& reader);
    bool isListFor(const BoundedXmlReader& root) const;
    void startRecord(const QXmlStreamAttributes& attributes);

    const KPluginEnv* m_env = nullptr; ///< null for an attribute file
    int m_recordDepth;                 ///< where records stand; the root is at 1
    int m_depth = 0;
    bool m_inRecord = false;
    bool m_inContent = false;
    KPluginInfo m_defaults;
    QList<KPluginInfo> m_records;
};

/// A local time written "yyyy-MM-dd hh:mm:ss", as `expired` and `time` are; else an invalid one.
QDateTime parsePluginTime(const QString& text);

} // namespace crux
