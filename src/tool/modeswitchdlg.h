#pragma once

#include "tool/componentmode.h"
#include "tool/framelessdlg.h"

/// The course of a switch, which both switch dialogs follow: ask, run the worker, restart the
/// components and close.
class KModeSwitchDlg : public KFramelessDlg
{
    Q_OBJECT

public:
    /// The dialog's result when the new mode could not be stored.
    static constexpr int kSwitchFailed = -1;

    explicit KModeSwitchDlg(QWidget* parent);

    bool isSwitching() const { return m_worker != nullptr; }

    /// From now on, Escape and the window manager's close request do nothing.
    virtual void disableClose() { m_closable = false; }

    void reject() override;

protected:
    /// Shows the restart alert. When the user declines, rejects this dialog and returns false.
    bool confirmRestart();

    /// Starts the worker. The dialog closes by itself, and no sooner than the worker has ended.
    void startSwitch(crux::ComponentMode mode, bool restartsComponents);

protected Q_SLOTS:
    virtual void onSwitchFinished();

private:
    KSwitchAllInOneThread* m_worker = nullptr;
    bool m_restartsComponents = false;
    bool m_closable = true;
};
