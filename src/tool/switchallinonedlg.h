#pragma once

#include "tool/modeswitchdlg.h"

#include <memory>

class QButtonGroup;
class Ui_KSwitchAllInOneDlg;

/// Offers the all-in-one window or one window per component, and switches to the chosen mode.
class KSwitchAllInOneDlg : public KModeSwitchDlg
{
    Q_OBJECT

public:
    explicit KSwitchAllInOneDlg(QWidget* parent = nullptr);
    ~KSwitchAllInOneDlg() override;

    /// Makes this the progress window of the switch to the classic interface.
    void showSwitchingToClassic();

    void disableClose() override;

private Q_SLOTS:
    void onSwitchButtonClicked();
    void onLaunchZILClicked() { accept(); }
    void onButtonPressed();
    void onButtonReleased();

private:
    static QString modeName(crux::ComponentMode mode);

    void initStyle();
    void styleTitleBar();
    void styleSelectPage();
    void styleSwitchingPage();
    void styleFinishedPage();
    void init();

    const std::unique_ptr<Ui_KSwitchAllInOneDlg> m_ui;
    QButtonGroup* m_modeGroup;
};
