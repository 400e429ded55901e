#pragma once

// How the writer, the spreadsheet and the presentation share windows: the user's stored choice,
// and the work of changing it.

#include "product/windowmode.h"

#include <QThread>

#include <atomic>

namespace crux::tool {

/// Whether each component has windows of its own. With no known mode stored, the product decides.
bool isIndependentComponentMode();

/// Tells the components to quit, so that they come back in the new mode. Waits for none of them.
void restartComponents();

} // namespace crux::tool

/// One switch: it runs the installation's desktop script, whatever comes of that, and then stores
/// the mode.
class KSwitchAllInOneThread : public QThread
{
    Q_OBJECT

public:
    KSwitchAllInOneThread(crux::ComponentMode mode, QObject* parent);
    ~KSwitchAllInOneThread() override;

    /// After `finished()`: whether the mode is on disk. If it is not, a warning has been logged.
    bool succeeded() const { return m_succeeded; }

protected:
    void run() override;

private:
    const crux::ComponentMode m_mode;
    std::atomic<bool> m_succeeded{false};
};
