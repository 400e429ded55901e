#pragma once

#include <QString>

namespace crux {

/// Whether no file of `fileList` in `dir` was modified more than a second after `time`. Every file
/// fails against a time that does not parse.
///
/// `fileList` is "<none>", or "*.*" for everything, or ";"-separated names, of which missing ones
/// are skipped. A directory stands for all that is below it, except what the updater leaves there:
/// "download.7z" and "__attr.plg". Links are judged by their targets.
bool checkPluginFiles(const QString& dir, const QString& time, const QString& fileList);

} // namespace crux
