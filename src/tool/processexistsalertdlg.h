#pragma once

#include "tool/framelessdlg.h"

#include <memory>

class Ui_KProcessExistsAlertDlg;

/// Asks whether the suite may be restarted. Its result is 1 for OK, and otherwise 0.
class KProcessExistsAlertDlg : public KFramelessDlg
{
    Q_OBJECT

public:
    explicit KProcessExistsAlertDlg(QWidget* parent = nullptr);
    ~KProcessExistsAlertDlg() override;

private Q_SLOTS:
    void onCancelButtonClicked() { reject(); }
    void onOKButtonClicked() { accept(); }

private:
    void initStyle();

    const std::unique_ptr<Ui_KProcessExistsAlertDlg> m_ui;
};
