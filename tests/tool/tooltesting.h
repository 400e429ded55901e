#pragma once

// An installation for the tool to work on, and a user to work it.

#include "support/testing.h"

#include <QDialog>

namespace crux::test {

/// Installs a desktop script and three components that record how they were started. The script
/// then runs the shell command `scriptEnd`.
void installStandIns(const QByteArray& scriptEnd = {});

/// The programs that were started, with their arguments, sorted. Waits until all have ended.
/// Call it once.
QStringList startedPrograms();

/// The keys of the user's settings file, with their values.
QVariantMap storedSettings();

void storeMode(const QString& mode);

/// Calls `xmain` in this process, as a launcher does. `user` runs once its event loop does.
int runTool(const QByteArrayList& arguments, const std::function<void()>& user = {});

/// The dialog of that class that is on the screen. Aborts when there is none.
QDialog* shownDialog(const char* className);

/// Clicks the button of that name with the mouse.
void click(QWidget* dialog, const char* buttonName);

/// Calls `action` from the event loop: within a modal dialog's, if the next step opens one.
void later(const std::function<void()>& action);

/// Starts an X server of 1920 by 1080 on a free display, which ends with this process, and points
/// Qt at it. The server derives the screen's size in millimetres from `dpi`, whole, so Qt sees
/// 96 and 192 DPI as given, but 120.118 for 120.
void startDisplay(int dpi = 96);

} // namespace crux::test
