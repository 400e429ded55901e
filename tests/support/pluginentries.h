#pragma once

// Plug-in list entries as large as publishers make them, for the tests and the benchmarks alike.

#include <QByteArray>

namespace crux::test {

/// An entry `number` that names every attribute a plug-in may have, some 700 characters, and
/// `extra` more attributes of its own.
inline QByteArray entryOfEveryAttribute(int number, int extra = 0)
{
    QByteArray entry =
        R"(<plugin name="p%1" version="2.0.%1" type="library" mode="normal")"
        R"( host="zil:1.0-;dro" url="https://example.org/$plugin_name$/$plugin_version$.7z")"
        R"( url_diff="https://example.org/diff/$plugin_name$.7z" desc="Plug-in %1")"
        R"( expired="2999-01-01 00:00:00" entry="lib/p%1.so" params="a2V5PXZhbHVl")"
        R"( tag="tools" include_dictnum="1001;1002" exclude_dictnum="7")"
        R"( time="2999-01-01 00:00:00" abandon="" location="pool")"
        R"( download_forbidden="0" autorun_forbidden="0" hot_upgrade="1")"
        R"( check_filelist="lib/p%1.so" p2p_predownload="0" predownload="1")"
        R"( flow_control="0" flow_control_failed_action="retry" dynamic_url="0")"
        R"( last_url="https://example.org/last/p%1.7z" autorun_delaysecs="30")"
        R"( size="1048576" fallback_version="1.9;1.8" diff_update="1")"
        R"( diff_list="1.9;1.8")";
    for (int index = 0; index < extra; ++index)
        entry += " x" + QByteArray::number(index) + "=\"1\"";
    entry += R"(><content><file path="lib/p%1.so"/><file path="data/p%1.dat"/></content>)"
             "</plugin>\n";
    return entry.replace("%1", QByteArray::number(number));
}

} // namespace crux::test
