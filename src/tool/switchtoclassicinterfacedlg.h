/*
 * Declares the dialog that runs the switch to the classic interface and takes its progress window
 * away at the end.
 */
#pragma once

#include "tool/modeswitchdlg.h"

#include <memory>

class KSwitchAllInOneDlg;
class Ui_KSwitchToClassicInterfaceDlg;

/// Explains the classic interface, and switches to it.
class KSwitchToClassicInterfaceDlg : public KModeSwitchDlg
{
    Q_OBJECT

public:
    explicit KSwitchToClassicInterfaceDlg(QWidget* parent = nullptr);
    ~KSwitchToClassicInterfaceDlg() override;

private Q_SLOTS:
    void onSwitchButtonClicked();
    void onSwitchFinished() override;

private:
    void initStyle();

    const std::unique_ptr<Ui_KSwitchToClassicInterfaceDlg> m_ui;
    // Null until the restart is confirmed; owned by this dialog as its child.
    KSwitchAllInOneDlg* m_progress = nullptr;
};
