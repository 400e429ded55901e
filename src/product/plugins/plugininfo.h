#pragma once

#include "product/plugins/pluginenv.h"

#include <QDateTime>
#include <QDomElement>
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

/// Fills `record` from an element. The five fields from `name` to `host` always take the element's
/// attribute, empty when it is absent; any other field keeps its value then.
void parsePluginAttr(const QDomElement& element, KPluginInfo& record);

/// A record for each "plugin" element in the root of a list, over the defaults that the root gives.
QList<KPluginInfo> _doParseConfig(const QDomElement& root);

/// A local time written "yyyy-MM-dd hh:mm:ss", as `expired` and `time` are; else an invalid one.
QDateTime parsePluginTime(const QString& text);

} // namespace crux
