#pragma once

/// \file
/// Named switches and small settings that the suite's online services leave in a JSON file:
///
///     {"params": [{"funcName": "online_support",
///                  "extras": [{"key": "sharing", "value": true}],
///                  "abTestInfo": {"abList": [{"name": "toolbar", "type": "B"}]}}]}
///
///     bool sharing = false;
///     crux::onlineparams::onlineSupport("sharing", sharing); // true, and so is `sharing`
///
/// The first lookup of a process reads the local file, or the online one when that gives no text.
/// Finding no parameters, it adds one to the user's setting "read_config_fail_count" (no text) or
/// "parse_config_fail_count" (any other reason) below "6.0/zilcloudsvr/OnlineConfig".
///
/// Names are compared exactly. A lookup that finds nothing returns false and leaves `out` as it
/// was. All functions are thread-safe.

#include <crux/export.h>

#include <QString>
#include <QVariant>

namespace crux::onlineparams {

/// The first parameter called `name`, as compact JSON.
CRUX_EXPORT bool getParam(const QString& name, QString& out);

/// The "value" of the first extra with `key`, in any parameter called `name`.
CRUX_EXPORT bool getParam_extra(const QString& name, const QString& key, QVariant& out);

/// The "type" of the first A/B test called `abName`, in any parameter called `name`.
CRUX_EXPORT bool getParam_abtest(const QString& name, const QString& abName, QVariant& out);

/// The extra `key` of the parameter "online_support", or of "online_patent", as a truth value.
///@{
CRUX_EXPORT bool onlineSupport(const QString& key, bool& out);
CRUX_EXPORT bool onlinePatent(const QString& key, bool& out);
///@}

/// "cfg/onlineconfig.data" and "cfg/localconfig.data" in `dirs::rudezoHome()`, existing or not.
///@{
CRUX_EXPORT QString onlineParamPath();
CRUX_EXPORT QString localParamPath();
///@}

} // namespace crux::onlineparams
