#pragma once

#include "tool/framelessdlg.h"

#include <memory>

class Ui_KPrintWarningDlg;

/// Says that too many files were sent to print. Its result is 1 for OK, and otherwise 0.
class KPrintWarningDlg : public KFramelessDlg
{
    Q_OBJECT

public:
    explicit KPrintWarningDlg(QWidget* parent = nullptr);
    ~KPrintWarningDlg() override;

private Q_SLOTS:
    void on_close_pushButton_clicked() { reject(); }
    void on_ok_pushButton_clicked() { accept(); }

private:
    const std::unique_ptr<Ui_KPrintWarningDlg> m_ui;
};
